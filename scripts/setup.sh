#!/usr/bin/env bash
# Installs the missing Debian packages of one command's groups in scripts/packages.txt, then
# configures and builds what that command needs into build/. Sourced from the checkout's root:
#   source scripts/setup.sh reader    ./run: the reader and its data pack (target `reader`)
#   source scripts/setup.sh web       ./run --web: the same packages and the browser build's; the data pack
#   source scripts/setup.sh bench     ./bench: the packages only (it builds into build-bench/)
#   source scripts/setup.sh package   packaging/package.sh: the whole build tree
#   source scripts/setup.sh test      ./test: every package, the whole build tree
# `scripts/setup.sh --packages COMMAND` only prints the packages of COMMAND's groups, one a line.
set -euo pipefail

# How long apt waits for another apt or dpkg to let go of the package database.
VXL_APT_LOCK_SECONDS=${VXL_APT_LOCK_SECONDS:-600}

# The groups of packages.txt that COMMAND installs.
vxl_package_groups() {
  case "$1" in
    reader) echo reader ;;
    web) echo reader web ;;
    bench) echo reader suite bench ;;
    package) echo reader suite package ;;
    test) echo reader web suite package bench test ;;
    *)
      echo "scripts/setup.sh: no command $1 (reader, web, bench, package, test)" >&2
      return 2
      ;;
  esac
}

# The packages of GROUPS..., each once, in the order of the file.
vxl_group_packages() {
  local line group="" wanted=" $* "
  while IFS= read -r line; do
    line=${line%%#*}
    line=${line//[[:space:]]/}
    [[ -z "$line" ]] && continue
    if [[ "$line" == \[*\] ]]; then
      group=${line:1:-1}
    elif [[ "$wanted" == *" $group "* ]]; then
      echo "$line"
    fi
  done < scripts/packages.txt | awk '!seen[$0]++'
}

# Of the packages given, those that are not installed. A package whose triggers are still to run
# (triggers-pending, triggers-awaiting) is installed and configured; anything else (not installed,
# only unpacked, half-configured, config files left) is missing.
vxl_missing_packages() {
  local installed
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null |
    awk '$2 == "installed" || $2 == "triggers-pending" || $2 == "triggers-awaiting" { print $1 }') || true
  local pkg
  for pkg in "$@"; do
    grep -qxF "$pkg" <<<"$installed" || echo "$pkg"
  done
}

# apt-get, waiting for the package database's lock when another apt or dpkg holds it.
vxl_apt_get() {
  $VXL_SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$VXL_APT_LOCK_SECONDS" "$@"
}

# `apt-get update` takes the lock of the package lists, which apt does not wait for: it is tried
# again while another update holds it.
vxl_apt_update() {
  local tries=$((VXL_APT_LOCK_SECONDS / 5)) output
  while :; do
    if output=$(vxl_apt_get -qq update 2>&1); then
      [[ -n "$output" ]] && echo "$output" >&2
      return 0
    fi
    if [[ "$output" != *"Could not get lock"* ]] || ((--tries <= 0)); then
      echo "$output" >&2
      return 1
    fi
    echo "Waiting for another apt to finish updating the package lists" >&2
    sleep 5
  done
}

# Installs the missing packages of GROUPS...; with VXL_APT_RECOMMENDS=0 without the packages they
# only recommend (the reader needs none of them).
vxl_install_packages() {
  local -a packages missing recommends=()
  [[ "${VXL_APT_RECOMMENDS:-1}" == 0 ]] && recommends=(--no-install-recommends)
  mapfile -t packages < <(vxl_group_packages "$@")
  mapfile -t missing < <(vxl_missing_packages "${packages[@]}")
  ((${#missing[@]} == 0)) && return 0
  VXL_SUDO=""
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      VXL_SUDO="sudo -n"
    else
      echo "These Debian packages are needed and missing: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}), or run this again as root or with sudo." >&2
      exit 1
    fi
  fi
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}" >&2
  vxl_apt_update
  vxl_apt_get install -y -qq "${recommends[@]}" "${missing[@]}" >&2
}

# Configures build/ (the first time only for what COMMAND builds) and builds COMMAND's targets.
# A tree configured for the reader alone is widened for a command that needs the whole tree; it
# is never narrowed again.
vxl_build() {
  local whole=ON target=()
  [[ "$1" == reader ]] && whole=OFF && target=(--target reader)
  [[ "$1" == web ]] && whole=OFF && target=(--target datapack)
  if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DVXL_WHOLE_TREE=$whole" >&2
  elif [[ $whole == ON ]] && grep -qx 'VXL_WHOLE_TREE:BOOL=OFF' build/CMakeCache.txt; then
    cmake -S . -B build -DVXL_WHOLE_TREE=ON >&2
  fi
  cmake --build build "${target[@]}" >&2
}

if [[ "${1:-}" == --packages ]]; then
  # shellcheck disable=SC2046
  vxl_group_packages $(vxl_package_groups "${2:-}")
  return 0 2>/dev/null || exit 0
fi
vxl_setup_command=${1:-test}
vxl_groups=$(vxl_package_groups "$vxl_setup_command")
# ./run's packages come without what they only recommend; the tests' with it, as a desktop has them.
if [[ "$vxl_setup_command" == reader || "$vxl_setup_command" == web ]]; then
  # shellcheck disable=SC2086
  VXL_APT_RECOMMENDS=0 vxl_install_packages $vxl_groups
else
  # shellcheck disable=SC2086
  vxl_install_packages $vxl_groups
fi
if [[ "$vxl_setup_command" != bench ]]; then vxl_build "$vxl_setup_command"; fi
