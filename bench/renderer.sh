#!/usr/bin/env bash
# The world renderer's cost in a window on Mesa's software renderer (LP_NUM_THREADS=2,
# 1280x720 under xvfb-run, vsync off): the first level's view (the truck, the site's
# props, textured ground, the sun and the sky) with the sun's shadows low and high, each
# beside the same view with shadows off. The first 8 s (the level's loading panel, its
# opening views and the first uploads) are left out; the next 10 s are measured (600
# frames or more at the goal's rate). Goal rows: median frame rate, mean frame rate (the
# frames shown over the 10 s: the software renderer draws behind the game's back, so
# frame times alternate short and long and the median flatters) and 99th percentile.
# Usage: bench/renderer.sh [BUILD_DIR]   (bench/run.sh passes $GW_BENCH_BUILD)
set -uo pipefail
build="${1:-${GW_BENCH_BUILD:-build}}"
exe="${GW_WINDOW_EXE:-$build/app/groundworks}"
goal="$build/bench/gw_bench_goal"
script=renderer.sh
# shellcheck source=tools/window_env.sh
source "$(dirname "$0")/tools/window_env.sh"
# The level drawn with these shadows, the first 8 s left out and the next 10 s measured.
level() { measure --warm-up 8 --seconds 18 --scene GamePlay --shadows "$1"; }

status=0
off="$(level off)"
echo "shadows off: $off"
[ -n "$off" ] || echo "renderer.sh: the run with shadows off printed no frame stats" >&2
# Frames shown a second over the measured 10 s.
mean() { local n; n="$(field "$1" frames)"; [ -n "$n" ] && [ "$n" != n/a ] && awk -v n="$n" 'BEGIN { printf "%.1f", n / 10 }'; }
for q in low high; do
  now="$(level "$q")"
  echo "shadows $q: $now"
  [ -n "$now" ] || echo "renderer.sh: the run with shadows $q printed no frame stats" >&2
  if [ "$q" = low ]; then
    row "renderer, a level with shadows low: median frame rate" "$(field "$now" fps)" fps "$(field "$off" fps)" "shadows off" ">= 60 fps" "f >= 60"
    row "renderer, a level with shadows low: mean frame rate" "$(mean "$now")" fps "$(mean "$off")" "shadows off" ">= 60 fps" "f >= 60"
    row "renderer, a level with shadows low: 99th percentile frame" "$(field "$now" p99_ms)" ms "$(field "$off" p99_ms)" "shadows off" "<= 16.7 ms" "f <= 16.7"
  else
    # High is reported beside off; its goal is only to be measured.
    row "renderer, a level with shadows high: median frame rate" "$(field "$now" fps)" fps "$(field "$off" fps)" "shadows off" "reported" "1"
    row "renderer, a level with shadows high: mean frame rate" "$(mean "$now")" fps "$(mean "$off")" "shadows off" "reported" "1"
    row "renderer, a level with shadows high: 99th percentile frame" "$(field "$now" p99_ms)" ms "$(field "$off" p99_ms)" "shadows off" "reported" "1"
  fi
done
exit $status
