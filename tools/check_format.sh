#!/bin/sh
# The format check: every line changed since .clang-format came in must be
# as clang-format has it; older lines are left as they are until touched.
#   tools/check_format.sh         check (make test runs it)
#   tools/check_format.sh --fix   format those lines in place (make format)
# The browser backend is left out: its script blocks (EM_ASM) are JavaScript.
cd "$(dirname "$0")/.." || exit 2
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "Format check skipped: not a git checkout"
  exit 0
fi
base=$(git log --diff-filter=A --format=%H -- .clang-format | tail -n 1)
[ -n "$base" ] || base=HEAD
paths="src tests bench tools :(exclude)src/engine/platform/web"
if [ "$1" = "--fix" ]; then
  git clang-format --force --extensions h,cpp "$base" -- $paths
  exit 0
fi
out=$(git clang-format --diff --extensions h,cpp "$base" -- $paths)
case "$out" in
  *"diff --git"*)
    echo "Format: lines changed since $(git rev-parse --short "$base") differ from .clang-format; fix with: make format"
    printf '%s\n' "$out" | head -n 80
    exit 1 ;;
esac
echo "Format: changed lines match .clang-format"
