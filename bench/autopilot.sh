#!/usr/bin/env bash
# The autopilot over the whole game headless (the menus and all ten levels) on one core:
# seconds of play per second of wall time. Called by bench/run.sh, which sets
# GW_BENCH_BUILD and GW_BENCH_GOALS.
source "$(dirname "$0")/tools/script_env.sh"

pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
"${pin[@]}" "$game" --headless --autoplay --data-dir "$work/data" 2>/dev/null > "$work/run.txt" || {
  cat "$work/run.txt"
  echo "the autopilot did not complete the game"
  exit 1
}
# "autoplay: 735.1 game seconds in 1.06 s of wall time (696x)"
read -r played wall < <(sed -n 's/^autoplay: \([0-9.]*\) game seconds in \([0-9.]*\) s of wall time.*/\1 \2/p' "$work/run.txt")
ratio=$(awk -v p="$played" -v w="$wall" 'BEGIN { printf "%.0f", p / w }')
met=$(awk -v r="$ratio" 'BEGIN { print (r >= 200) ? 1 : 0 }')
echo "autopilot: $played s of play in $wall s of wall time, ${ratio}x"
"$tool" --what "the autopilot over the whole game headless on one core, seconds of play per wall second" \
  --figure "$ratio" --unit x --reference 1 --reference-name "real time" \
  --goal ">= 200x real time" --met "$met"
