#!/usr/bin/env bash
# Installs the missing Debian packages, then configures and builds into build/.
# Sourced by ./run, ./test and ./bench from the checkout's root (./bench sets VXL_SETUP_BUILD=0: it
# builds into build-bench/ only).
set -euo pipefail

vxl_missing_packages() {
  local pkg
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done < scripts/packages.txt
}

vxl_install_packages() {
  local missing
  missing=$(vxl_missing_packages | tr '\n' ' ')
  [[ -z "${missing// /}" ]] && return 0
  local sudo=""
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo="sudo -n"
    else
      echo "These Debian packages are needed and missing: $missing" >&2
      echo "Install them as root (apt-get install $missing), or run this again as root or with sudo." >&2
      exit 1
    fi
  fi
  echo "Installing Debian packages: $missing" >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >&2
}

vxl_build() {
  if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
  fi
  cmake --build build >&2
}

vxl_install_packages
if [[ "${VXL_SETUP_BUILD:-1}" != 0 ]]; then vxl_build; fi
