#!/bin/sh
# The browser tests as one ctest test: skipped (exit 77, the reason printed)
# when there is no web build to test or `make` said why it made none.
#   tests/web/run.sh WEB_BUILD NATIVE_GAME
web_build=$1
here=$(cd "$(dirname "$0")" && pwd)
if [ -f "$web_build/SKIPPED" ]; then cat "$web_build/SKIPPED"; exit 77; fi
if [ ! -f "$web_build/edgegunner.js" ]; then echo "Browser tests skipped: no web build in $web_build (make web)"; exit 77; fi
if [ ! -d "$here/node_modules/puppeteer-core" ]; then echo "Browser tests skipped: puppeteer-core is not installed (make web-test-deps)"; exit 77; fi
cd "$here" && WEB_BUILD="$web_build" EG_NATIVE_GAME="$2" exec node --test --test-concurrency=1
