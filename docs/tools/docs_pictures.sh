#!/usr/bin/env bash
# Draws every picture under docs/ from the current build, with the program's own code on its own
# data pack: run it after a change to the data pack or to what the screens draw, and commit the
# pictures. The suite fails when a picture in docs/ differs from what the build draws
# (tests/scripts/docs_pictures_test.sh).
# Usage: docs/tools/docs_pictures.sh [OUTPUT-FOLDER] [BUILD-FOLDER]   (default docs/ and build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-docs}")
build=$(realpath "${2:-build}")
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

reader() { (cd "$build/run" && "$build/vxlorva" --headless --keys "$1" /P 3); }

# The title screen, the subject index of the first volume with its pulse half a second in, and an
# entry of that volume two pages down in the article viewer.
reader "shot:$out/title-screen.png Esc"
reader "Enter Down Down Down wait:200 shot:$out/subject-index.png Down Down Down Down Down Down Down Down
        Enter PgDn PgDn shot:$out/article-viewer.png Esc Esc Esc"
# The character set drawn with the program's text output.
"$build/tools/vxl-font-specimen" "$build/run" "$out/font-specimen.png" >/dev/null
# The topic menu over title picture 1, and pictures 5 and 17 at twice their size.
"$build/tools/vxl-title-preview" "$build/run" "$scratch/preview" 2 >/dev/null
cp "$scratch/preview/1-menu.png" "$out/title-picture-1-menu.png"
"$build/tools/vxl-title-pictures" "$scratch/lbm" --png "$scratch/png" 2 >/dev/null
cp "$scratch/png/5.png" "$out/title-picture-5.png"
cp "$scratch/png/17.png" "$out/title-picture-17.png"
echo "docs pictures drawn into $out" >&2
