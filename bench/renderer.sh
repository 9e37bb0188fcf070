#!/usr/bin/env bash
# The world renderer's cost in a window on Mesa's software renderer (LP_NUM_THREADS=2,
# 1280x720 under xvfb-run, vsync off): a site's view (bench/fixtures/RendererBench: the
# truck and the excavator in front of the camera, site props around them, the level's
# textured ground and road, sun, sky and haze) with the sun's shadows low and high, each
# beside the same view with shadows off. The first 2 s (the uploads and the shaders'
# first use) are left out; the next 10 s are measured (the frames that drew the 3D view).
# Goal rows: median frame rate, mean frame rate (the frames over the seconds they took)
# and 99th percentile.
# Usage: bench/renderer.sh [BUILD_DIR]   (bench/run.sh passes $GW_BENCH_BUILD)
set -uo pipefail
build="${1:-${GW_BENCH_BUILD:-build}}"
exe="${GW_WINDOW_EXE:-$build/app/groundworks}"
goal="$build/bench/gw_bench_goal"
script=renderer.sh
# shellcheck source=tools/window_env.sh
source "$(dirname "$0")/tools/window_env.sh"
# The game's models and materials with the view's scene beside them, in a scratch folder.
assets="$(mktemp -d -p "$data")"
cp -r "$(dirname "$0")/../Resources" "$assets/"
mkdir "$assets/Scenes"
cp "$(dirname "$0")/fixtures/RendererBench.scene.json" "$assets/Scenes/"
echo '{ "firstScene": "RendererBench" }' >"$assets/Scenes/build.json"
# The view drawn with these shadows, the first 2 s left out and the next 10 s measured.
level() { measure --assets "$assets" --warm-up 2 --seconds 12 --shadows "$1"; }

status=0
off="$(level off)"
echo "shadows off: $off"
[ -n "$off" ] || echo "renderer.sh: the run with shadows off printed no frame stats" >&2
# The 3D view's frames a second: their count over the time they took.
mean() { local m; m="$(field "$1" scene_mean_ms)"; [ -n "$m" ] && [ "$m" != n/a ] && awk -v m="$m" 'BEGIN { printf "%.1f", 1000 / m }'; }
for q in low high; do
  now="$(level "$q")"
  echo "shadows $q: $now"
  [ -n "$now" ] || echo "renderer.sh: the run with shadows $q printed no frame stats" >&2
  if [ "$q" = low ]; then
    row "renderer, a site view with shadows low: median frame rate" "$(field "$now" scene_fps)" fps "$(field "$off" scene_fps)" "shadows off" ">= 60 fps" "f >= 60"
    row "renderer, a site view with shadows low: mean frame rate" "$(mean "$now")" fps "$(mean "$off")" "shadows off" ">= 60 fps" "f >= 60"
    row "renderer, a site view with shadows low: 99th percentile frame" "$(field "$now" scene_p99_ms)" ms "$(field "$off" scene_p99_ms)" "shadows off" "<= 16.7 ms" "f <= 16.7"
  else
    # High is reported beside off; its goal is only to be measured.
    row "renderer, a site view with shadows high: median frame rate" "$(field "$now" scene_fps)" fps "$(field "$off" scene_fps)" "shadows off" "reported" "1"
    row "renderer, a site view with shadows high: mean frame rate" "$(mean "$now")" fps "$(mean "$off")" "shadows off" "reported" "1"
    row "renderer, a site view with shadows high: 99th percentile frame" "$(field "$now" scene_p99_ms)" ms "$(field "$off" scene_p99_ms)" "shadows off" "reported" "1"
  fi
done
exit $status
