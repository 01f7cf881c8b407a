#!/usr/bin/env bash
# ./test's scripts run from a plain copy of the tree, as a release archive holds it: no .git, and
# no git on the machine. clang-tidy is stood in for by a stub that notes the files it was given.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tree" "$scratch/bin"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$scratch/tree" -xf -

cat > "$scratch/bin/git" <<'STUB'
#!/bin/sh
echo "git was called: $*" >&2
exit 99
STUB
cat > "$scratch/bin/clang-tidy" <<STUB
#!/bin/sh
for argument in "\$@"; do echo "\$argument"; done >> "$scratch/tidy.log"
STUB
chmod +x "$scratch/bin/git" "$scratch/bin/clang-tidy"

cd "$scratch/tree"
PATH="$scratch/bin:$PATH" scripts/checks/clang_tidy.sh
PATH="$scratch/bin:$PATH" scripts/checks/format_check.sh

status=0
while IFS= read -r source; do
  if ! grep -qxF "$source" "$scratch/tidy.log"; then
    echo "clang-tidy was not given $source" >&2
    status=1
  fi
done < <(find src tools tests fuzz benchmarks -type f -name '*.cpp')
# None of ./test's steps may call git.
if grep -nE '(^|[;&|(`$]|then|do)[[:space:]]*git[[:space:]]' test run scripts/*.sh; then
  echo "a script of ./test calls git" >&2
  status=1
fi
exit $status
