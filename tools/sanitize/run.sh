#!/bin/sh
# make sanitize: the whole test suite and three headless bot levels on an
# AddressSanitizer + UndefinedBehaviorSanitizer build. Every report goes to
# a file of its own (one per process, the game binaries the tests start
# included) and the run fails unless there are none.
#   tools/sanitize/run.sh BUILD_DIR JOBS
set -u
build=$1
jobs=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
reports=$(cd "$build" && pwd)/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:log_exe_name=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_exe_name=1:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$root/tools/sanitize/gl_driver_leaks.supp:print_suppressions=0"
# Mesa unloads its GL driver and EGL at exit, and LeakSanitizer then cannot
# tell whose memory they still held ("<unknown module>"). Loaded from the
# start, they stay to the end: their memory is reachable, and whatever they
# leak outright is reported under their names, which the suppressions match.
preload=""
for lib in /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libEGL_mesa.so.0; do
  [ -e "$lib" ] && preload="$preload $lib"
done
if [ -n "$preload" ]; then
  export LD_PRELOAD="${preload# }"
  ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi

status=0
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 1200) || status=1

for level in 1 12 40; do
  data=$(mktemp -d)
  "$build/edgegunner" --headless --autoplay --level "$level" --attempts 3 --seed 1 \
    --data-dir "$data" >"$reports/bot-level-$level.out" 2>&1
  code=$?
  rm -rf "$data"
  # 3 is the bot running out of attempts: a play result, not a finding.
  case $code in
    0) echo "bot level $level: complete" ;;
    3) echo "bot level $level: not completed in 3 attempts" ;;
    *) echo "bot level $level: exit code $code"; status=1 ;;
  esac
done

findings=$(find "$reports" -name 'asan.*' -o -name 'ubsan.*' | wc -l)
for f in $(find "$reports" -name 'asan.*' -o -name 'ubsan.*'); do
  echo "==== $f"
  cat "$f"
done
echo "sanitize: $findings findings"
[ "$findings" -eq 0 ] || status=1
exit $status
