#!/usr/bin/env bash
# Peak memory of a long headless session that reopens the first scene 320 times, going to
# the background and back each time (about 360,000 log lines: every opening adds an ad
# manager that stays and answers each return), beside the same session with 10 openings.
# The log's capture is bounded, so the long session should stay near the short one.
# Called by bench/run.sh, which sets GW_BENCH_BUILD and GW_BENCH_GOALS.
source "$(dirname "$0")/tools/script_env.sh"

# Peak resident size in MB of one session of $1 openings.
peak_mb() {
  local script="$work/session-$1.gw"
  for _ in $(seq "$1"); do
    printf 'load Intro\nwait 20\napp background\nframes 2\napp return\nwait 1\n'
  done > "$script"
  rm -rf "$work/data"
  /usr/bin/time -f '%M' -o "$work/peak" "$game" --headless --script "$script" --data-dir "$work/data" 2>/dev/null >/dev/null
  awk '{ printf "%.1f", $1 / 1024 }' "$work/peak"
}

long=$(peak_mb 320)
short=$(peak_mb 10)
met=$(awk -v l="$long" -v s="$short" 'BEGIN { print (l <= 1.5 * s) ? 1 : 0 }')
echo "peak memory: $long MB over 320 openings, $short MB over 10"
"$tool" --what "peak memory of a headless session reopening the first scene 320 times" \
  --figure "$long" --unit MB --reference "$short" --reference-name "the same session, 10 openings" \
  --goal "<= 1.5x the short session" --met "$met"
