#!/bin/sh
# make soak: the bot plays LEVELS levels in one headless process and the
# game prints its resident memory every ten levels. Fails if the run ends
# early or memory grows by 8 MiB or more from level 10 to the last.
#   tools/soak.sh GAME_BINARY LEVELS
set -u
game=$1
levels=$2
data=$(mktemp -d)
out=$data/soak.out
"$game" --headless --autoplay --levels "$levels" --attempts 3 --seed 1 --data-dir "$data/game" \
  >"$out" 2>/dev/null
code=$?
# 3 only says some level was passed over; anything else is a failed run.
if [ "$code" -ne 0 ] && [ "$code" -ne 3 ]; then
  echo "soak: the game exited with code $code"
  rm -rf "$data"
  exit 1
fi
awk -v levels="$levels" '
  /"residentBytes"/ {
    match($0, /"levelsPlayed":[0-9]+/); played = substr($0, RSTART + 15, RLENGTH - 15) + 0
    match($0, /"levelsCompleted":[0-9]+/); done = substr($0, RSTART + 18, RLENGTH - 18) + 0
    match($0, /"residentBytes":[0-9]+/); bytes = substr($0, RSTART + 16, RLENGTH - 16) + 0
    printf "soak: %3d levels played (%3d completed), resident %.1f MiB\n", played, done, bytes / 1048576
    if (played == 10) first = bytes
    last = bytes; lastPlayed = played
  }
  END {
    if (lastPlayed != levels || first == "") { print "soak: the run stopped after " lastPlayed " levels"; exit 1 }
    growth = (last - first) / 1048576
    printf "soak: growth from level 10 to %d: %.2f MiB (limit 8)\n", levels, growth
    exit growth < 8 ? 0 : 1
  }' "$out"
status=$?
rm -rf "$data"
exit $status
