#!/usr/bin/env bash
# The pictures under docs/ are what the current build draws: docs/tools/docs_pictures.sh draws them
# afresh into a scratch folder, and each must match the one in docs/ pixel for pixel; a picture
# in docs/ that the script does not draw fails too.
set -euo pipefail
source_dir=$1
build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$source_dir/docs/tools/docs_pictures.sh" "$scratch" "$build_dir" 2>/dev/null

status=0
for kept in "$source_dir"/docs/*.png; do
  name=$(basename "$kept")
  drawn="$scratch/$name"
  if [[ ! -f "$drawn" ]]; then
    echo "docs/$name is not drawn by docs/tools/docs_pictures.sh" >&2
    status=1
  elif ! cmp -s "$kept" "$drawn"; then
    # Bytes may differ with the PNG writer's library; the pixels may not.
    differing=$(compare -metric AE "$kept" "$drawn" null: 2>&1 || true)
    if [[ "$differing" != "0" ]]; then
      echo "docs/$name is stale: $differing pixels differ from what the build draws; run docs/tools/docs_pictures.sh" >&2
      status=1
    fi
  fi
done
for drawn in "$scratch"/*.png; do
  [[ -f "$source_dir/docs/$(basename "$drawn")" ]] || { echo "docs/$(basename "$drawn") is missing" >&2; status=1; }
done
exit $status
