#!/usr/bin/env bash
# Builds the Debian package of the reader, its data pack and the authors' tools into build/package/
# and shows what lintian says of it. Sets up and builds build/ first, as ./run does.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh package
rm -rf build/package
cpack --config build/CPackConfig.cmake -B build/package >&2
deb=$(ls build/package/*.deb)
lintian --fail-on error "$deb" >&2
echo "$deb"
