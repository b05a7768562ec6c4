#!/bin/sh
# The format check: every C++ file must be as clang-format has it.
#   tools/check_format.sh         check (make test runs it)
#   tools/check_format.sh --fix   format in place (make format)
# The browser backend is left out: its script blocks (EM_ASM) are JavaScript.
cd "$(dirname "$0")/.." || exit 2
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "Format check skipped: not a git checkout"
  exit 0
fi
files=$(git ls-files 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'tools/*.h' 'tools/*.cpp' |
  grep -v '^src/engine/platform/web/')
if [ "$1" = "--fix" ]; then
  clang-format -i $files
  exit 0
fi
if ! clang-format --dry-run -Werror $files 2>/tmp/eg_format.$$; then
  echo "Format: these lines differ from .clang-format; fix with: make format"
  head -n 80 /tmp/eg_format.$$
  rm -f /tmp/eg_format.$$
  exit 1
fi
rm -f /tmp/eg_format.$$
echo "Format: every file matches .clang-format"
