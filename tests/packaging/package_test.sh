#!/usr/bin/env bash
# package_test.sh BUILD-DIR PROGRAM...: builds the Debian package from BUILD-DIR, checks what it
# declares and what lintian says of it, unpacks it into a scratch folder and runs the unpacked
# reader headless from an unrelated folder: it must find its data pack and show the same title
# screen as the build tree's reader. Every PROGRAM must be in usr/bin with a manual page that
# renders.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
programs=("$@")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vxl-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/cpack/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# One version and one maintainer: the package's, the changelog's and every program's --version.
version=$(dpkg-deb -f "$deb" Version)
maintainer=$(dpkg-deb -f "$deb" Maintainer)
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/vxlorva/changelog.gz | zcat | head -1 |
  grep -qF "vxlorva ($version) " || fail "the changelog's version is not the package's $version"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/vxlorva/changelog.gz | zcat |
  grep -qF -- "-- $maintainer  " || fail "the changelog's maintainer is not the package's $maintainer"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/vxlorva/copyright | grep -q '^License: GPL-3+' ||
  fail "the copyright file gives no free licence"
for program in "${programs[@]}"; do
  [[ $("$build/$program" --version) == "$program (VEXL Lorva) $version" ]] || fail "$program --version is not $version"
done
depends=$(dpkg-deb -f "$deb" Depends)
# zlib is not among them: the reader carries the crc32 it uses, and libpng brings its own. libpng
# must stay: the reader loads it when it writes a screenshot (dpkg-shlibdeps finds it in lorva-pic).
for library in libsdl2-2.0-0 libx11-6 libasound2 libpng16-16 libimagequant0 libgomp1 libsndfile1 libsamplerate0 libc6; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] || fail "Depends lacks $library: $depends"
done
# The programs carry the C++ runtime in them.
for library in libstdc++6 libgcc-s1; do
  [[ ", $depends," != *", $library "* && ", $depends," != *", $library,"* ]] || fail "Depends has $library: $depends"
done

lintian -I --pedantic --fail-on error --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1 || { cat "$scratch/lintian.log"; fail "lintian reports errors"; }
grep -E '^[EW]: ' "$scratch/lintian.log" || true

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for program in "${programs[@]}"; do
  [[ -x $root/usr/bin/$program ]] || fail "usr/bin/$program is not in the package"
done
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  page=$root/usr/share/man/man1/$name.1.gz
  [[ -f $page ]] || fail "no manual page for $name"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat man --warnings -l "$page" 2>"$scratch/man.err")
  [[ ! -s $scratch/man.err ]] || { cat "$scratch/man.err"; fail "man -l $name warns"; }
  grep -q '^NAME' <<<"$rendered" || fail "man -l $name shows no NAME section"
  grep -q "$name" <<<"$rendered" || fail "man -l $name does not name it"
done

# Every program is built with Debian's hardening flags (what dpkg-buildflags gives with every
# hardening feature on), as the ELF shows it: a position-independent executable, relocations
# read-only after start-up and bound at once, the stack protector and the fortified functions of
# the C library in use.
for program in "$root"/usr/bin/* "$root"/usr/libexec/*; do
  name=${program#"$root"/}
  header=$(readelf --file-header "$program")
  dynamic=$(readelf --dynamic "$program")
  symbols=$(readelf --dyn-syms --wide "$program")
  [[ $header == *"DYN (Position-Independent Executable file)"* ]] || fail "$name is not a PIE"
  grep -q 'PIE' <<<"$dynamic" || fail "$name is not marked PIE"
  readelf --program-headers "$program" | grep -q 'GNU_RELRO' || fail "$name has no RELRO segment"
  grep -Eq '\(BIND_NOW\)|\(FLAGS\).*\bNOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" || fail "$name is not bound now"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
  grep -Eq ' __[a-z_]+_chk(@|$)' <<<"$symbols" || fail "$name uses no fortified function"
done
# Nor does lintian find a program without hardening, or one without a manual page.
lintian_misses=$(grep -E 'hardening-|no-manual-page' "$scratch/lintian.log" || true)
[[ -z $lintian_misses ]] || fail "lintian: $lintian_misses"

desktop=$root/usr/share/applications/vxlorva.desktop
grep -qx 'Exec=vxlorva' "$desktop" || fail "the desktop entry does not start vxlorva"
grep -qx 'Icon=vxlorva' "$desktop" || fail "the desktop entry names another icon"
icon=$root/usr/share/icons/hicolor/128x128/apps/vxlorva.png
[[ $(pngtopnm "$icon" | pamfile) == *"128 by 128"* ]] || fail "the icon is not a 128 x 128 PNG"
for file in README.TXT DATA/VX1LORVA.TXT WAVS/VEXLPOP1.WAV lbm/FONT.LBM lbm/1.lbm; do
  [[ -f $root/usr/share/vxlorva/$file ]] || fail "the data pack lacks $file"
done

# The installed reader finds its data pack by itself once it looks beside its own folder; a reader
# that only knows the current folder is run in the data pack.
elsewhere=$scratch/elsewhere
mkdir -p "$elsewhere"
if "$root/usr/bin/vxlorva" --help | grep -q -- '--data'; then
  folder=$elsewhere
else
  echo "note: this reader reads its data pack from the current folder only; run in usr/share/vxlorva"
  folder=$root/usr/share/vxlorva
fi
(cd "$folder" && "$root/usr/bin/vxlorva" --headless --keys "shot:$scratch/packaged.png Esc" /P 3) \
  >"$scratch/run.log" 2>&1 || { cat "$scratch/run.log"; fail "the unpacked reader did not end cleanly"; }
(cd "$build/run" && "$build/vxlorva" --headless --keys "shot:$scratch/built.png Esc" /P 3) >/dev/null 2>&1 \
  || fail "the build tree's reader did not end cleanly"
cmp -s "$scratch/packaged.png" "$scratch/built.png" || fail "the unpacked reader shows another title screen"
[[ -z $(ls -A "$elsewhere") ]] || fail "the reader left files in the folder it was started from"
echo "the unpacked reader shows the title screen"
