#!/usr/bin/env bash
# The maintainer's guide's layout section names every folder of the sources, the tools and the tests, so that a
# folder added or moved shows there too: each folder just below src/, tools/ and tests/ must be named
# in backquotes, and each one below that too, or else the folder it is in. The folders are listed
# from the tree itself (empty ones left out), not through git.
set -euo pipefail
source_dir=$1
layout=$(sed -n '/^## Layout$/,/^## /p' "$source_dir/docs/maintainers-guide.md")
missing=0
while IFS= read -r folder; do
  parent=$(dirname "$folder")
  [[ "$parent" == */* ]] || parent=$folder
  if ! grep -qF "\`$folder/\`" <<<"$layout" && ! grep -qF "\`$parent/\`" <<<"$layout"; then
    echo "the maintainer's guide's layout section does not name $folder/" >&2
    missing=1
  fi
done < <(cd "$source_dir" && find src tools tests -mindepth 1 -maxdepth 2 -type d ! -empty | sort)
exit "$missing"
