#!/usr/bin/env bash
# The set-up that ./run, ./test and ./bench share, on a copy of the scripts with apt, dpkg, cmake and
# ctest stood in for by stubs that note how they were called: which packages each command counts as
# missing and installs, that apt waits for the package lock, what is configured and built, that the
# set-up says a line a stage and keeps the rest in its log, that ./run starts the reader in its
# caller's folder, and that the window loop keeps to its caller's cores.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
bin=$scratch/bin
mkdir -p "$tree/scripts/checks" "$tree/docs/man" "$tree/web/tools" "$bin"
cp "$source_dir"/run "$source_dir"/test "$tree"/
cp "$source_dir"/scripts/{setup.sh,packages.txt,quoted.sh} "$tree/scripts/"
cp "$source_dir"/docs/man/vxlorva.1 "$tree/docs/man/"
printf '#!/bin/bash\necho "web_build.sh $*" >> "%s/calls.txt"\necho "emcc: building the site"\n' "$scratch" \
  > "$tree/web/tools/web_build.sh"
chmod +x "$tree/web/tools/web_build.sh"
cp "$source_dir"/scripts/checks/window_loop.sh "$tree/scripts/checks/"

# dpkg-query answers from status.txt ("PACKAGE STATUS" lines); apt-get and cmake note their arguments.
cat > "$bin/dpkg-query" <<STUB
#!/bin/bash
shift 2
for pkg in "\$@"; do
  line=\$(grep "^\$pkg " "$scratch/status.txt") && echo "\$line" || echo "dpkg-query: no packages found matching \$pkg" >&2
done
STUB
cat > "$bin/apt-get" <<STUB
#!/bin/bash
echo "apt-get \$*" >> "$scratch/calls.txt"
if [[ " \$* " == *" update "* ]] && [[ -f "$scratch/locked" ]]; then
  rm "$scratch/locked"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2
  exit 100
fi
STUB
cat > "$bin/cmake" <<STUB
#!/bin/bash
echo "cmake \$*" >> "$scratch/calls.txt"
[[ -f "$scratch/build-fails" ]] && { echo "c++: error: a broken build"; exit 1; }
if [[ "\$1" == --build ]]; then echo "[1/2] Building CXX object a.o"; echo "[2/2] Linking CXX executable vxlorva"; fi
if [[ "\$1" == -S ]]; then mkdir -p build && touch build/build.ninja && echo "VXL_WHOLE_TREE:BOOL=\${@: -1}" | sed 's/=-DVXL_WHOLE_TREE=/=/' > build/CMakeCache.txt; fi
STUB
cat > "$bin/ctest" <<STUB
#!/bin/bash
awk '/^Cpus_allowed_list:/ { print \$2 }' /proc/self/status > "$scratch/ctest-cores.txt"
STUB
chmod +x "$bin"/*
export PATH="$bin:$PATH"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Every package of the file, installed.
all_installed() { grep -v '^[#[]' "$tree/scripts/packages.txt" | sed 's/$/ installed/' > "$scratch/status.txt"; }
reset() { rm -rf "$tree/build" "$scratch/calls.txt" "$scratch/locked" "$scratch/build-fails"; touch "$scratch/calls.txt"; }
# The packages of apt-get's install calls (not its simulations), in name order.
installs() { grep -v ' install -s ' "$scratch/calls.txt" | sed -n 's/.* install //p' | tr ' ' '\n' | grep -v '^-\|^$' | sort | paste -sd' ' -; }
# scripts/setup.sh COMMAND, sourced in the tree as ./run and ./test source it.
setup() { bash -c 'cd "$1" && source scripts/setup.sh "$2"' bash "$tree" "$1" 2> "$scratch/err.txt"; }

# ./run counts only what is not installed: triggers still to run count as installed, config files
# left behind or a package only unpacked do not; it installs the reader's group alone, waiting
# for the lock, and builds the reader alone.
reset
all_installed
sed -i -e 's/^g++ installed/g++ triggers-pending/' -e 's/^cmake installed/cmake triggers-awaiting/' \
  -e 's/^libsdl2-dev installed/libsdl2-dev config-files/' -e 's/^libx11-dev installed/libx11-dev unpacked/' \
  -e '/^libpng-dev /d' -e 's/^clang installed/clang not-installed/' "$scratch/status.txt"
setup reader || fail "setup reader: exit $?"
[[ "$(installs)" == "libpng-dev libsdl2-dev libx11-dev" ]] || fail "reader installs '$(installs)'"
grep -q 'apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends' "$scratch/calls.txt" ||
  fail "apt-get install does not wait for the lock, or brings what the reader's packages only recommend"
# One line a stage on stderr, the rest in the log, which the last line names.
[[ "$(cat "$scratch/err.txt")" == "./run: updating the package lists
./run: installing 3 Debian packages for libpng-dev libsdl2-dev libx11-dev
./run: configuring build/
./run: building the reader and its data pack (2 steps)
./run: set up in "*" s; the whole log is build/setup.log" ]] || fail "reader says: $(cat "$scratch/err.txt")"
grep -q 'Linking CXX executable vxlorva' "$tree/build/setup.log" || fail "the build's lines are not in the log"
grep -q 'cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXL_WHOLE_TREE=OFF' "$scratch/calls.txt" || fail "reader configures: $(cat "$scratch/calls.txt")"
grep -q 'cmake --build build --target reader' "$scratch/calls.txt" || fail "reader builds: $(cat "$scratch/calls.txt")"

# ./run --web adds the browser build's group, nothing of the tests'.
reset
all_installed
sed -i -e 's/^emscripten installed/emscripten not-installed/' -e 's/^xvfb installed/xvfb not-installed/' "$scratch/status.txt"
setup web || fail "setup web: exit $?"
[[ "$(installs)" == "emscripten" ]] || fail "web installs '$(installs)'"
grep -q 'cmake --build build --target datapack' "$scratch/calls.txt" || fail "web builds: $(cat "$scratch/calls.txt")"
grep -qx 'web_build.sh --site' "$scratch/calls.txt" || fail "web builds no site: $(cat "$scratch/calls.txt")"
grep -q 'emcc: building the site' "$tree/build/setup.log" || fail "the site's build is not in the log"

# ./test widens a tree configured for the reader alone to the whole tree; with everything
# installed it calls no apt at all. An update that finds the lists locked is tried again.
all_installed
: > "$scratch/calls.txt"
setup test || fail "setup test: exit $?"
grep -q 'apt-get' "$scratch/calls.txt" && fail "test called apt with everything installed"
grep -q 'cmake -S . -B build -DVXL_WHOLE_TREE=ON' "$scratch/calls.txt" || fail "test does not widen the tree: $(cat "$scratch/calls.txt")"
grep -qx 'cmake --build build' "$scratch/calls.txt" || fail "test does not build the whole tree"
reset
all_installed
sed -i 's/^sox installed/sox half-configured/' "$scratch/status.txt"
touch "$scratch/locked"
VXL_APT_LOCK_SECONDS=10 setup test || fail "setup test with the lists locked: exit $?"
grep -q 'Waiting for another apt' "$scratch/err.txt" || fail "no word while waiting: $(cat "$scratch/err.txt")"
[[ "$(installs)" == "sox" ]] || fail "test installs '$(installs)'"
grep -q 'no-install-recommends' "$scratch/calls.txt" && fail "the tests' packages come without what they recommend"
[[ $(grep -c ' update' "$scratch/calls.txt") == 2 ]] || fail "the update was not tried again"

# A stage that fails says so, then the log's last lines, and the set-up ends with 1.
reset
all_installed
touch "$scratch/build-fails"
code=0
setup reader || code=$?
((code == 1)) || fail "a failed build: exit $code"
grep -q './run: configuring build/ failed; the last lines of build/setup.log:' "$scratch/err.txt" &&
  grep -q '  c++: error: a broken build' "$scratch/err.txt" || fail "a failed build says: $(cat "$scratch/err.txt")"

# Nothing to install or build: nothing said.
reset
all_installed
mkdir -p "$tree/build" && touch "$tree/build/build.ninja"
printf '#!/bin/bash\necho "ninja: no work to do."\n' > "$bin/cmake-quiet"
(PATH="$scratch/quiet:$PATH" && mkdir -p "$scratch/quiet" && cp "$bin/cmake-quiet" "$scratch/quiet/cmake" &&
  chmod +x "$scratch/quiet/cmake" && setup reader) || fail "an up-to-date set-up: exit $?"
[[ ! -s "$scratch/err.txt" ]] || fail "an up-to-date set-up says: $(cat "$scratch/err.txt")"

# An unknown command is a usage error, as is --packages without one; neither touches the machine.
reset
code=0
setup nothing || code=$?
((code == 2)) || fail "setup nothing: exit $code"
grep -q 'no command "nothing"\|no command nothing' "$scratch/err.txt" || fail "setup nothing says: $(cat "$scratch/err.txt")"
code=0
(cd "$tree" && bash scripts/setup.sh --packages bogus) > /dev/null 2> "$scratch/err.txt" || code=$?
((code == 2)) || fail "setup --packages bogus: exit $code"
[[ ! -s "$scratch/calls.txt" ]] || fail "a usage error touched the machine: $(cat "$scratch/calls.txt")"

# ./run starts the reader in the folder it was called from, with its arguments as given.
reset
all_installed
mkdir -p "$tree/build" "$scratch/elsewhere"
touch "$tree/build/build.ninja"
printf '#!/bin/bash\necho "$PWD|$*"\n' > "$tree/build/vxlorva"
chmod +x "$tree/build/vxlorva"
ran=$(cd "$scratch/elsewhere" && ../tree/run --headless --keys "shot:menu.png Esc" 2>/dev/null) || fail "./run: exit $?"
[[ "$ran" == "$scratch/elsewhere|--headless --keys shot:menu.png Esc" ]] || fail "./run ran '$ran'"

# The window loop keeps to the first two cores it was given, and says which.
cores=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
if taskset -c 1,2 true 2>/dev/null && [[ $(nproc) -ge 3 ]]; then
  taskset -c 1-2 "$tree/scripts/checks/window_loop.sh" 1 "$scratch/nothing" 2> "$scratch/err.txt" || fail "window loop: exit $?"
  [[ "$(cat "$scratch/ctest-cores.txt")" == 1-2 || "$(cat "$scratch/ctest-cores.txt")" == 1,2 ]] ||
    fail "window loop ran ctest on $(cat "$scratch/ctest-cores.txt")"
  grep -q 'core(s) 1,2' "$scratch/err.txt" || fail "window loop says: $(cat "$scratch/err.txt")"
else
  echo "only cores $cores here: the window loop's cores are not checked"
fi

((failures == 0)) && echo "set-up: all cases pass"
exit $((failures > 0))
