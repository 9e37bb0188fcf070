#!/usr/bin/env bash
# Peak memory of a minute of headless gameplay: `groundworks --headless --scene GamePlay
# --seconds 60` under /usr/bin/time (a parent as small as time keeps the figure the game's
# own: Linux carries the peak of the process that starts a program across exec).
# Called by bench/run.sh, which sets GW_BENCH_BUILD and GW_BENCH_GOALS.
set -euo pipefail
build="${GW_BENCH_BUILD:-$PWD/build}"
game="$build/app/groundworks"
tool="$build/bench/gw_bench_goal"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

/usr/bin/time -f '%M' -o "$work/peak" "$game" --headless --scene GamePlay --seconds 60 --data-dir "$work/data" \
  >/dev/null 2>&1
peak=$(awk '{ printf "%.1f", $1 / 1024 }' "$work/peak")
met=$(awk -v p="$peak" 'BEGIN { print (p <= 64) ? 1 : 0 }')
echo "peak memory: $peak MB over 60 s of headless gameplay"
"$tool" --what "peak memory, headless gameplay for 60 s" --figure "$peak" --unit MB \
  --reference 64 --reference-name "the goal" --goal "<= 64 MB" --met "$met"
