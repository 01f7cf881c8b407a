#!/usr/bin/env bash
# Every link of the README and the guides in docs/ to a file of the tree (a guide, a picture) leads
# to one, so that a document or a picture moved or renamed shows here; links to the web and to a
# place in the same document are left alone.
set -euo pipefail
source_dir=$1
missing=0
for document in "$source_dir"/README.md "$source_dir"/docs/*.md; do
  while IFS= read -r target; do
    target=${target%%#*}
    [[ -z "$target" || "$target" == *://* || "$target" == mailto:* ]] && continue
    if [[ ! -e "$(dirname "$document")/$target" ]]; then
      echo "${document#"$source_dir"/} links to $target, which is not there" >&2
      missing=1
    fi
  done < <(grep -oE '\]\([^) ]+\)' "$document" | sed -E 's/^\]\((.*)\)$/\1/')
done
exit "$missing"
