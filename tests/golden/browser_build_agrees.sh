#!/bin/sh
# The browser build's code, run by node, simulates bit for bit as the native
# build does: its golden determinism run ends on kGolden, a run the native
# game records plays back there to the same end, and the run it records
# itself is the native one byte for byte (and plays back natively).
# Skipped (exit 77, the reason printed) when there is no browser build.
#   tests/golden/browser_build_agrees.sh WEB_BUILD NATIVE_GAME
web_build=$1 native=$2
if [ -f "$web_build/SKIPPED" ]; then cat "$web_build/SKIPPED"; exit 77; fi
for f in golden_hash.js edgegunner_node.js; do
  if [ ! -f "$web_build/$f" ]; then echo "Skipped: no $f in $web_build (make web)"; exit 77; fi
done
node "$web_build/golden_hash.js" 2>/dev/null || { echo "the browser build's golden run did not end on kGolden"; exit 1; }

scratch=$(mktemp -d) && trap 'rm -rf "$scratch"' EXIT
play="--headless --autoplay --level 3 --seed 7 --attempts 1 --frames 1800"
# shellcheck disable=SC2086
"$native" $play --record "$scratch/native.run" --data-dir "$scratch/native" >/dev/null 2>&1 ||
  { echo "the native game could not record a run"; exit 1; }
# The game under node sees the host's files under /host.
node "$web_build/edgegunner_node.js" --headless --replay "/host$scratch/native.run" >"$scratch/replay.log" 2>&1 ||
  { cat "$scratch/replay.log"; echo "a run recorded natively does not play back in the browser build"; exit 1; }
mkdir "$scratch/browser"
# shellcheck disable=SC2086
node "$web_build/edgegunner_node.js" $play --record "/host$scratch/browser.run" --data-dir "/host$scratch/browser" \
  >/dev/null 2>&1 || { echo "the browser build could not record a run"; exit 1; }
cmp "$scratch/native.run" "$scratch/browser.run" || { echo "the two builds recorded different runs"; exit 1; }
"$native" --headless --replay "$scratch/browser.run" >/dev/null 2>&1 ||
  { echo "a run recorded in the browser build does not play back natively"; exit 1; }
echo "the browser build simulates as the native one: same golden hash, same run, both ways"
