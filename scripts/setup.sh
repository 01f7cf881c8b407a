#!/usr/bin/env bash
# Installs the missing Debian packages of one command's groups in scripts/packages.txt, then
# configures and builds what that command needs into build/. Sourced from the checkout's root:
#   source scripts/setup.sh reader    ./run: the reader and its data pack (target `reader`)
#   source scripts/setup.sh web       ./run --web: the same packages and the browser build's; the data
#                                     pack and the browser site
#   source scripts/setup.sh bench     ./bench: the packages only (it builds into build-bench/)
#   source scripts/setup.sh package   packaging/package.sh: the whole build tree
#   source scripts/setup.sh test      ./test: every package, the whole build tree
# `scripts/setup.sh --packages COMMAND` only prints the packages of COMMAND's groups, one a line.
# It says one line for each stage it works through (in a terminal the build's progress stays on
# that line); the whole output of apt, dpkg, cmake and the build goes to build/setup.log, which
# the last line names, and when a stage fails the log's last lines follow its line.
set -euo pipefail

# How long apt waits for another apt or dpkg to let go of the package database.
VXL_APT_LOCK_SECONDS=${VXL_APT_LOCK_SECONDS:-600}
VXL_SETUP_LOG=build/setup.log

vxl_setup_usage() {
  cat <<'TEXT'
usage: source scripts/setup.sh COMMAND        (from the checkout's root, as ./run and ./test do)
       scripts/setup.sh COMMAND
       scripts/setup.sh --packages COMMAND
Installs the missing Debian packages of COMMAND's groups in scripts/packages.txt and builds what
COMMAND needs into build/; --packages only prints those packages, one a line. COMMAND is one of:
  reader    what ./run needs: the reader and its data pack
  web       what ./run --web needs: the same and the browser build's packages, the browser site
  bench     what ./bench needs: packages only (it builds into build-bench/)
  package   what packaging/package.sh needs: the whole build tree
  test      what ./test needs: every package, the whole build tree
One line for each stage; the whole log goes to build/setup.log.
Exit status: 0 done, 1 a stage failed, 2 a usage error.
TEXT
}

# The groups of packages.txt that COMMAND installs.
vxl_package_groups() {
  case "$1" in
    reader) echo reader ;;
    web) echo reader web ;;
    bench) echo reader suite bench ;;
    package) echo reader suite package ;;
    test) echo reader web suite package bench test ;;
    *) return 2 ;;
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

# One line of the set-up's, on the caller's standard error (fd 3 is that, while a stage's output
# goes to the log).
vxl_say() { echo "$vxl_who: $*" >&3; }

# Runs WHAT's command with its output in the log; on failure says so with the log's last lines
# and ends the set-up with 1.
vxl_stage() {
  local what=$1
  shift
  vxl_say "$what"
  vxl_stage_quietly "$what" "$@"
}
vxl_stage_quietly() {
  local what=$1
  shift
  echo "=== $what: $*" >> "$VXL_SETUP_LOG"
  "$@" >> "$VXL_SETUP_LOG" 2>&1 || vxl_stage_failed "$what"
}
vxl_stage_failed() {
  vxl_say "$1 failed; the last lines of $VXL_SETUP_LOG:"
  tail -n 30 "$VXL_SETUP_LOG" | sed 's/^/  /' >&3
  vxl_say "the whole log is $VXL_SETUP_LOG"
  exit 1
}

# apt-get, waiting for the package database's lock when another apt or dpkg holds it.
vxl_apt_get() {
  $VXL_SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$VXL_APT_LOCK_SECONDS" "$@"
}

# `apt-get update` takes the lock of the package lists, which apt does not wait for: it is tried
# again while another update holds it, with a line to say so.
vxl_apt_update() {
  local tries=$((VXL_APT_LOCK_SECONDS / 5)) output
  while :; do
    if output=$(vxl_apt_get -qq update 2>&1); then
      [[ -n "$output" ]] && echo "$output"
      return 0
    fi
    echo "$output"
    if [[ "$output" != *"Could not get lock"* ]] || ((--tries <= 0)); then return 1; fi
    echo "Waiting for another apt to finish updating the package lists" >&3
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
      vxl_say "these Debian packages are needed and missing: ${missing[*]}"
      vxl_say "install them as root (apt-get install ${missing[*]}), or run this again as root or with sudo"
      exit 1
    fi
  fi
  vxl_stage "updating the package lists" vxl_apt_update
  # How many packages come with them, as apt would install them now.
  local all
  all=$(vxl_apt_get install -s "${recommends[@]}" "${missing[@]}" 2>/dev/null | grep -c '^Inst ') || true
  ((all >= ${#missing[@]})) || all=${#missing[@]}
  vxl_did_something=1
  vxl_stage "installing $all Debian packages for ${missing[*]}" \
    vxl_apt_get install -y -qq "${recommends[@]}" "${missing[@]}"
}

# Builds TARGETS... of the tree in build/, its output in the log. In a terminal the build's
# progress ([done/steps]) stays on the stage's one line; elsewhere the line says how many steps.
# Nothing is said when there is nothing to build.
vxl_build_targets() {
  local what=$1 line said=0 status
  shift
  echo "=== $what: cmake --build build $*" >> "$VXL_SETUP_LOG"
  while IFS= read -r line; do
    printf '%s\n' "$line" >> "$VXL_SETUP_LOG"
    # The build's own steps, not ninja's look at CMake's globs and CMake's re-run before them.
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\ (Re-checking|Re-running) ]] && continue
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    if [[ -t 3 ]]; then
      printf '\r%s: %s [%s/%s]' "$vxl_who" "$what" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&3
      said=1
    elif ((said == 0)); then
      vxl_say "$what (${BASH_REMATCH[2]} steps)"
      said=2
    fi
  done < <(cmake --build build "$@" 2>&1; echo "=== build exit status $?")
  ((said == 1)) && printf '\n' >&3
  status=$(tail -n 1 "$VXL_SETUP_LOG")
  [[ $status == "=== build exit status 0" ]] || vxl_stage_failed "$what"
  ((said > 0)) && vxl_did_something=1
  return 0
}

# Configures build/ (the first time only for what COMMAND builds) and builds COMMAND's targets.
# A tree configured for the reader alone is widened for a command that needs the whole tree; it
# is never narrowed again.
vxl_build() {
  local whole=ON target=() what="building the whole tree"
  [[ "$1" == reader ]] && whole=OFF && target=(--target reader) && what="building the reader and its data pack"
  [[ "$1" == web ]] && whole=OFF && target=(--target datapack) && what="building the data pack"
  if [[ ! -f build/build.ninja ]]; then
    vxl_stage "configuring build/" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DVXL_WHOLE_TREE=$whole"
    vxl_did_something=1
  elif [[ $whole == ON ]] && grep -qx 'VXL_WHOLE_TREE:BOOL=OFF' build/CMakeCache.txt; then
    vxl_stage "configuring build/ for the whole tree" cmake -S . -B build -DVXL_WHOLE_TREE=ON
    vxl_did_something=1
  fi
  vxl_build_targets "$what" "${target[@]}"
  if [[ "$1" == web ]]; then
    vxl_stage "building the browser site into build/web/" web/tools/web_build.sh --site
    vxl_did_something=1
  fi
}

vxl_setup_refuse() {
  echo "scripts/setup.sh: $1; see scripts/setup.sh --help" >&2
  return 2 2>/dev/null || exit 2
}

case "${1:-}" in
  -h | --help)
    vxl_setup_usage
    return 0 2>/dev/null || exit 0
    ;;
  --packages)
    if ! vxl_groups=$(vxl_package_groups "${2:-}"); then
      vxl_setup_refuse "--packages wants a command (reader, web, bench, package, test), not $(source scripts/quoted.sh && vxl_quoted "${2:-}")"
    fi
    (($# <= 2)) || vxl_setup_refuse "--packages takes one command"
    # shellcheck disable=SC2086
    vxl_group_packages $vxl_groups
    return 0 2>/dev/null || exit 0
    ;;
  "") vxl_setup_refuse "no command (reader, web, bench, package, test)" ;;
esac
vxl_setup_command=$1
if ! vxl_groups=$(vxl_package_groups "$vxl_setup_command"); then
  vxl_setup_refuse "no command $(source scripts/quoted.sh && vxl_quoted "$vxl_setup_command") (reader, web, bench, package, test)"
fi
(($# <= 1)) || vxl_setup_refuse "one command at a time"
case $vxl_setup_command in
  reader) vxl_who=./run ;;
  web) vxl_who="./run --web" ;;
  bench) vxl_who=./bench ;;
  package) vxl_who=packaging/package.sh ;;
  *) vxl_who=./$vxl_setup_command ;;
esac
exec 3>&2
mkdir -p build
: > "$VXL_SETUP_LOG"
vxl_did_something=0
vxl_started=$SECONDS
# ./run's packages come without what they only recommend; the tests' with it, as a desktop has them.
if [[ "$vxl_setup_command" == reader || "$vxl_setup_command" == web ]]; then
  # shellcheck disable=SC2086
  VXL_APT_RECOMMENDS=0 vxl_install_packages $vxl_groups
else
  # shellcheck disable=SC2086
  vxl_install_packages $vxl_groups
fi
if [[ "$vxl_setup_command" != bench ]]; then vxl_build "$vxl_setup_command"; fi
if ((vxl_did_something)); then
  vxl_say "set up in $((SECONDS - vxl_started)) s; the whole log is $VXL_SETUP_LOG"
fi
