#!/bin/sh
# The bot plays every level of a range with every seed of a range (one
# attempt each, or ATTEMPTS), in parallel, and prints how many runs it completed: a
# figure that compares two builds of the game. Each run is a pure function
# of its level and seed, so one build always gives the same count.
#   tools/bot_sweep.sh GAME_BINARY FIRST_LEVEL LAST_LEVEL SEEDS [JOBS]
# SEEDS is a count: seeds 1 to SEEDS. Lines of the output:
#   level 41: 8/10
#   total: 571/600 (levels 12-60: 460/490)
set -u
if [ $# -lt 4 ]; then
  echo "usage: $0 GAME_BINARY FIRST_LEVEL LAST_LEVEL SEEDS [JOBS]" >&2
  exit 2
fi
game=$1
first=$2
last=$3
seeds=$4
jobs=${5:-$(nproc)}
attempts=${ATTEMPTS:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for level in $(seq "$first" "$last"); do
  for seed in $(seq 1 "$seeds"); do echo "$level $seed"; done
done | xargs -P "$jobs" -L 1 sh -c '
  game=$1 attempts=$2 level=$3 seed=$4
  dir=$(mktemp -d -p "$0")
  if "$game" --headless --autoplay --level "$level" --seed "$seed" --attempts "$attempts" --data-dir "$dir" \
    2>/dev/null | grep -q "\"result\":\"complete\""; then r=1; else r=0; fi
  echo "$level $seed $r" >"$dir.result"
  rm -rf "$dir"' "$work" "$game" "$attempts"

results=$(cat "$work"/*.result)
echo "$results" | awk '{ runs[$1]++; done[$1] += $3 }
  END { for (l in runs) printf "level %d: %d/%d\n", l, done[l], runs[l] }' | sort -n -k2
echo "$results" | awk '{ total++; completed += $3; if ($1 >= 12) { later++; laterDone += $3 } }
  END {
    printf "total: %d/%d", completed, total
    if (later) printf " (levels 12 and up: %d/%d)", laterDone, later
    printf "\n"
  }'
