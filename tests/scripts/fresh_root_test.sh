#!/usr/bin/env bash
# The README's first command on a fresh Debian 12 machine, tried in a minimal Debian 12 root made
# with mmdebstrap: ./run, started from a folder outside the tree while another apt holds the
# package lock, must wait for the lock, install the reader's packages only, build the reader and
# its data pack only, and run the reader in its caller's folder. It prints how many packages each
# command of the README would install there and how long ./run took.
#   tests/scripts/fresh_root_test.sh [--keep] [ROOT]     as root; needs the network to Debian's mirror
# Not part of ./test: it downloads some 300 MB and takes minutes. `taskset -c 0,1` before it
# times ./run on two cores. ROOT (default: a scratch folder) is made anew unless it holds a root.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
keep=0
[[ "${1:-}" == --keep ]] && keep=1 && shift
root=${1:-$(mktemp -d /tmp/vxlorva-root.XXXXXX)}

if [[ $(id -u) -ne 0 ]]; then
  echo "fresh_root_test.sh: run it as root (it makes a Debian root and chroots into it)" >&2
  exit 2
fi
if ! command -v mmdebstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq mmdebstrap >&2
fi
if [[ ! -f "$root/etc/debian_version" ]]; then
  rmdir "$root" 2>/dev/null || true
  echo "Making a minimal Debian 12 root in $root" >&2
  mmdebstrap --quiet --variant=minbase bookworm "$root" >&2
fi

mounted=()
cleanup() {
  local point
  for point in "${mounted[@]}"; do umount "$point" 2>/dev/null || true; done
  [[ -n "${locker:-}" ]] && kill "$locker" 2>/dev/null || true
  if ((keep == 0)); then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")

# The tree as a release archive holds it, in a user's folder of the root.
rm -rf "$root/home/vxlorva" "$root/home/elsewhere"
mkdir -p "$root/home/vxlorva" "$root/home/elsewhere"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$root/home/vxlorva" -xf -
chroot "$root" apt-get -qq update >&2

# What each command of the README would install on this machine.
echo "packages each command installs on a minimal Debian 12:"
for command in reader web bench test; do
  mapfile -t wanted < <(scripts/setup.sh --packages "$command")
  recommends=()
  [[ $command == reader || $command == web ]] && recommends=(--no-install-recommends)
  # apt-get says what it would do, then ends with 1 at the question that --assume-no answers.
  summary=$({ chroot "$root" apt-get install --assume-no "${recommends[@]}" "${wanted[@]}" 2>/dev/null || true; } |
    sed -n -e 's/.* \([0-9]*\) newly installed.*/\1 packages/p' -e 's/^Need to get \(.*\) of archives.*/\1 to download/p' \
      -e 's/^After this operation, \(.*\) of additional.*/\1 on disk/p' | paste -sd, -)
  case $command in
    reader) label="./run" ;;
    web) label="./run --web" ;;
    *) label="./$command" ;;
  esac
  printf '  %-12s %s\n' "$label" "$summary"
done

# Another apt holds the package lock for the first 20 s.
python3 -c '
import fcntl, sys, time
with open(sys.argv[1], "w") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    time.sleep(20)
' "$root/var/lib/dpkg/lock-frontend" &
locker=$!
sleep 1

before=$(chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' | grep -c '^installed$')
start=$(date +%s%N)
status=0
chroot "$root" bash -c 'cd /home/elsewhere && ../vxlorva/run --headless --keys "shot:menu.png Esc" /P 3' \
  > "$root/home/run.out" 2> "$root/home/run.err" || status=$?
seconds=$((($(date +%s%N) - start) / 1000000000))
after=$(chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' | grep -c '^installed$')

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
((status == 0)) || fail "./run ended with $status: $(tail -5 "$root/home/run.err")"
printf './run --headless from a fresh root: %d s (20 s of it waiting for the lock), %d packages installed\n' \
  "$seconds" "$((after - before))"
[[ -s "$root/home/elsewhere/menu.png" ]] || fail "the screenshot is not in the caller's folder"
for package in $(scripts/setup.sh --packages reader); do
  chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -q installed ||
    fail "$package was not installed"
done
for package in libgtest-dev emscripten clang xvfb; do
  chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -q installed &&
    fail "$package, which the reader does not need, was installed"
done
[[ -d "$root/home/vxlorva/build/tests" ]] && fail "./run built the tests"
[[ -f "$root/home/vxlorva/build/run/lbm/FONT.LBM" ]] || fail "./run built no data pack"

# Once set up, a window run on a machine without a display says so at once, and a key script
# without --headless is refused.
code=0
chroot "$root" bash -c 'cd /home/elsewhere && ../vxlorva/run /P 3' > /dev/null 2> "$root/home/window.err" || code=$?
((code == 1)) && grep -q 'no display to open a window on' "$root/home/window.err" ||
  fail "a window run without a display: exit $code, $(cat "$root/home/window.err")"
code=0
chroot "$root" bash -c 'cd /home/elsewhere && ../vxlorva/run --keys Esc' > /dev/null 2> "$root/home/keys.err" || code=$?
((code == 2)) || fail "--keys without --headless: exit $code, $(cat "$root/home/keys.err")"

((failures == 0)) && echo "fresh root: all checks pass"
exit $((failures > 0))
