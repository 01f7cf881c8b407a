#!/usr/bin/env bash
# The README's two commands, exactly as written, on a fresh Debian 12 machine: a minimal Debian 12
# root made with mmdebstrap from this machine's own apt sources, into which the tree is copied as a
# fresh clone holds it. In that root, from a folder outside the tree and while another apt holds the
# package lock for a while, `../vxlorva/run --headless ...` must wait for the lock, install the
# reader's packages only, build the reader and its data pack only and run the reader in its caller's
# folder; then `./test`, from the tree's root, must install the rest and pass. Nothing is cached
# between runs: every package comes from the mirror, so one missing from scripts/packages.txt fails
# here as it would for a newcomer. It prints how long each command took and how many packages it
# installed, and each command's whole output goes to a log named at the end.
#   tests/scripts/fresh_root_test.sh [--keep] [--run-only] [--root DIR] [--logs DIR]
#     --keep       leave the root in place (it is removed otherwise)
#     --run-only   only the first command (./run), some 5 minutes
#     --root DIR   make the root in DIR (default: a scratch folder under /var/tmp); a DIR that
#                  already holds a root is used as it is
#     --logs DIR   where the commands' logs go (default: a scratch folder, named at the end)
# As root, with the network to the machine's Debian mirrors. The whole check downloads some 700 MB
# and takes about what ./test takes plus the installs (see the maintainer's guide).
# Exit status: 0 all checks pass, 1 a check failed, 2 a usage error.
set -euo pipefail
tool=fresh_root_test.sh
usage() {
  sed -n '2,/^# Exit status/s/^# \{0,1\}//p' "$0"
}
keep=0
run_only=0
root=""
logs=""
while (($# > 0)); do
  case $1 in
    -h | --help) usage && exit 0 ;;
    --keep) keep=1 ;;
    --run-only) run_only=1 ;;
    --root | --logs)
      (($# >= 2)) || { echo "$tool: $1 needs a folder; see $tool --help" >&2 && exit 2; }
      [[ $1 == --root ]] && root=$2 || logs=$2
      shift
      ;;
    --root=*) root=${1#--root=} ;;
    --logs=*) logs=${1#--logs=} ;;
    *) echo "$tool: unknown option $(printf '%q' "$1"); see $tool --help" >&2 && exit 2 ;;
  esac
  shift
done
if [[ $(id -u) -ne 0 ]]; then
  echo "$tool: run it as root (it makes a Debian root and chroots into it)" >&2
  exit 2
fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[[ -n $root ]] || root=$(mktemp -d /var/tmp/vxlorva-root.XXXXXX)
[[ -n $logs ]] || logs=$(mktemp -d /var/tmp/vxlorva-root-logs.XXXXXX)
mkdir -p "$logs"
logs=$(cd "$logs" && pwd)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# The last lines of a log, for a step that failed.
show_tail() {
  echo "--- the last 40 lines of $1:" >&2
  tail -n 40 "$1" >&2
  echo "---" >&2
}

# What the check itself needs on this machine, from the [fresh-root] group of packages.txt.
mapfile -t tools < <(awk '/^\[/ { group = $0; next } group == "[fresh-root]" && /^[a-z]/ { print $1 }' \
  "$source_dir/scripts/packages.txt")
missing=()
for package in "${tools[@]}"; do
  dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
  echo "installing what the check needs: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" \
    > "$logs/check-packages.log" 2>&1 || { show_tail "$logs/check-packages.log" && exit 1; }
fi

# This machine's apt sources, as they are: the lines of sources.list and every enabled file of
# sources.list.d, each handed to mmdebstrap as a file to paste into the root.
sources=()
[[ -s /etc/apt/sources.list ]] && grep -q '^[[:space:]]*deb' /etc/apt/sources.list && sources+=(/etc/apt/sources.list)
for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f $file ]] && sources+=("$file")
done
((${#sources[@]} > 0)) || { echo "$tool: this machine has no apt sources to make the root from" >&2 && exit 1; }

mounted=()
cleanup() {
  local pid point i
  [[ -n "${locker:-}" ]] && kill "$locker" 2>/dev/null || true
  # Whatever the commands left running in the root (a server, a display) ends with it.
  for pid in /proc/[0-9]*; do
    [[ "$(readlink "$pid/root" 2>/dev/null)" == "$root" ]] && kill -9 "${pid#/proc/}" 2>/dev/null || true
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
  if ((keep == 0)); then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT

if [[ ! -f "$root/etc/debian_version" ]]; then
  rmdir "$root" 2>/dev/null || true
  echo "making a minimal Debian 12 root in $root"
  start=$(date +%s)
  mmdebstrap --variant=minbase bookworm "$root" "${sources[@]}" > "$logs/mmdebstrap.log" 2>&1 ||
    { show_tail "$logs/mmdebstrap.log" && exit 1; }
  echo "  made in $(($(date +%s) - start)) s, $(chroot "$root" dpkg-query -W | wc -l) packages"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The certificates this machine adds to the ones Debian trusts (a network that inspects its TLS
# has one): in the root's folder for them, they join its store when ca-certificates installs.
if compgen -G '/usr/local/share/ca-certificates/*' > /dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi

# The root's own /dev, made here so that nothing in it can remove or replace a device of this
# machine's; /proc, /sys and the terminals' devpts as a machine has them.
mount_in_root() {
  local point=$root/$1
  shift
  mkdir -p "$point"
  mount "$@" "$point"
  mounted+=("$point")
}
mount_in_root proc -t proc proc
mount_in_root sys -t sysfs -o ro sysfs
mount_in_root dev -t tmpfs -o mode=755,nosuid tmpfs
for node in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0"; do
  read -r name major minor <<<"$node"
  mknod -m 666 "$root/dev/$name" c "$major" "$minor"
done
mount_in_root dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts
ln -s pts/ptmx "$root/dev/ptmx"
mount_in_root dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs
ln -s /proc/self/fd "$root/dev/fd"
ln -s /proc/self/fd/0 "$root/dev/stdin"
ln -s /proc/self/fd/1 "$root/dev/stdout"
ln -s /proc/self/fd/2 "$root/dev/stderr"

# The tree as a fresh clone holds it (the files git tracks, and new ones not ignored; without git,
# all of it but the build folders), in a user's folder of the root.
rm -rf "$root/home/vxlorva" "$root/home/elsewhere"
mkdir -p "$root/home/vxlorva" "$root/home/elsewhere"
if git -C "$source_dir" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file || -L $file ]] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -C "$root/home/vxlorva" -xf -
else
  tar -C "$source_dir" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$root/home/vxlorva" -xf -
fi

installed_count() { chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' | grep -c '^installed$'; }
# The megabytes the installed packages take, as dpkg counts them.
installed_mb() { chroot "$root" dpkg-query -W -f='${Installed-Size}\n' | awk '{ kb += $1 } END { print int(kb / 1024) }'; }
# Runs COMMAND in the root's FOLDER as a login of root would, its output in LOG; returns its status.
in_root() {
  local folder=$1 log=$2 command=$3
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
    ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS="$NODE_EXTRA_CA_CERTS"} \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd "$1" && eval "$2"' bash "$folder" "$command" < /dev/null > "$log" 2>&1
}

# The first command. Another apt holds the package lock for its first 20 s.
python3 -c '
import fcntl, sys, time
with open(sys.argv[1], "w") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    time.sleep(20)
' "$root/var/lib/dpkg/lock-frontend" &
locker=$!
sleep 1
run_command='../vxlorva/run --headless --keys "shot:menu.png Esc" /P 3'
before=$(installed_count)
before_mb=$(installed_mb)
start=$(date +%s)
status=0
in_root /home/elsewhere "$logs/run.log" "$run_command" || status=$?
seconds=$(($(date +%s) - start))
after=$(installed_count)
printf '%-8s %5d s (20 s of it waiting for the lock), %d packages installed (%d MB), exit %d: %s\n' ./run \
  "$seconds" "$((after - before))" "$(($(installed_mb) - before_mb))" "$status" "$run_command"
if ((status != 0)); then
  fail "./run ended with $status"
  show_tail "$logs/run.log"
fi
[[ -s "$root/home/elsewhere/menu.png" ]] || fail "the screenshot is not in the caller's folder"
for package in $(cd "$source_dir" && scripts/setup.sh --packages reader); do
  chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed ||
    fail "$package was not installed"
done
for package in libgtest-dev emscripten clang xvfb; do
  chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed &&
    fail "$package, which the reader does not need, was installed"
done
[[ -d "$root/home/vxlorva/build/tests" ]] && fail "./run built the tests"
[[ -f "$root/home/vxlorva/build/run/lbm/FONT.LBM" ]] || fail "./run built no data pack"

# Once set up, a window run on a machine without a display says so at once, and a key script
# without --headless is refused.
code=0
in_root /home/elsewhere "$logs/window.log" '../vxlorva/run /P 3' || code=$?
((code == 1)) && grep -q 'no display to open a window on' "$logs/window.log" ||
  fail "a window run without a display: exit $code, $(cat "$logs/window.log")"
code=0
in_root /home/elsewhere "$logs/keys.log" '../vxlorva/run --keys Esc' || code=$?
((code == 2)) || fail "--keys without --headless: exit $code, $(cat "$logs/keys.log")"

# The second command, from the tree's root, on the root that the first one set up.
if ((run_only == 0)); then
  before=$(installed_count)
  before_mb=$(installed_mb)
  start=$(date +%s)
  status=0
  in_root /home/vxlorva "$logs/test.log" ./test || status=$?
  seconds=$(($(date +%s) - start))
  after=$(installed_count)
  printf '%-8s %5d s, %d packages installed (%d MB), exit %d: ./test\n' ./test "$seconds" "$((after - before))" \
    "$(($(installed_mb) - before_mb))" "$status"
  grep -E '^[0-9]+% tests passed' "$logs/test.log" || true
  if ((status != 0)); then
    fail "./test ended with $status"
    show_tail "$logs/test.log"
  fi
fi

echo "logs: $logs"
((failures == 0)) && echo "fresh root: all checks pass"
exit $((failures > 0))
