#!/usr/bin/env bash
# The game in a window on Mesa's software renderer, as on a machine without a graphics
# card: 1280x720 under xvfb-run, LP_NUM_THREADS=2, vsync off (groundworks --no-vsync
# --frame-stats). The main menu runs for GW_WINDOW_SECONDS (default 10) after its first 7 s
# (the loading cover), the first level for twice that, its first 19 s (the loading screen's
# quick frames, the opening cut-scene, its fade and the first uploads) left out, so that its
# figures are those of the driving view the level is played in; the figures of both
# are those of their frames that drew the 3D view. Each figure
# becomes a goal row: median frame rate and 99th percentile frame beside the same scene
# with --msaa 4 (the 3D scene multisampled, as on a graphics card), and the level's beside
# itself with --aa fxaa (the edge smoothing pass: its cost is reported); start-up to the first
# frame (the median of three starts from the first scene, sound device and all) and peak
# memory beside their bounds. Full-screen ads are switched off (their fill rate is 0) so
# that the figures are the menu's and the level's.
# Usage: bench/window.sh [BUILD_DIR]   (bench/run.sh passes $GW_BENCH_BUILD)
set -uo pipefail
build="${1:-${GW_BENCH_BUILD:-build}}"
exe="${GW_WINDOW_EXE:-$build/app/groundworks}"
goal="$build/bench/gw_bench_goal"
seconds="${GW_WINDOW_SECONDS:-10}"
script=window.sh
# shellcheck source=tools/window_env.sh
source "$(dirname "$0")/tools/window_env.sh"

status=0
peak=0
for scene in MainMenu GamePlay; do
  # The menu after its 6 s loading cover (opaque: nothing 3D is drawn under it), so that the
  # figures are the menu's own, with the site behind it.
  run=(--scene "$scene" --seconds "$(awk -v s="$seconds" 'BEGIN { print s + 7 }')" --warm-up 7)
  # The level from its 19th second: the driving view the player plays in, the truck at its
  # start behind the HUD (before it, the loading screen, the opening cut-scene and its fade).
  [ "$scene" = GamePlay ] && run=(--scene "$scene" --seconds "$(awk -v s="$seconds" 'BEGIN { print 19 + 2 * s }')" --warm-up 19)
  now="$(measure "${run[@]}")"
  old="$(measure "${run[@]}" --msaa 4)"
  [ -n "$now" ] || echo "window.sh: the $scene run printed no frame stats" >&2
  # The figures are those of the frames that drew the 3D view: the menu's loading cover
  # can outlast its warm-up, and the level's loading screen and fades take a fraction of
  # the time; their quick frames would flatter both.
  label="main menu (frames with the 3D view)"
  prefix=scene_
  [ "$scene" = GamePlay ] && label="a level (the first, its driving view)"
  row "window, $label: median frame rate" "$(field "$now" ${prefix}fps)" fps "$(field "$old" ${prefix}fps)" "4x multisampling" \
    ">= 60 fps" "f >= 60"
  row "window, $label: 99th percentile frame" "$(field "$now" ${prefix}p99_ms)" ms "$(field "$old" ${prefix}p99_ms)" \
    "4x multisampling" "<= 16.7 ms" "f <= 16.7"
  if [ "$scene" = GamePlay ]; then
    fxaa="$(measure "${run[@]}" --aa fxaa)"
    row "window, $label, edge smoothing (FXAA): median frame rate" "$(field "$fxaa" scene_fps)" fps \
      "$(field "$now" scene_fps)" "no edge smoothing" "reported" "1"
    row "window, $label, edge smoothing (FXAA): 99th percentile frame" "$(field "$fxaa" scene_p99_ms)" ms \
      "$(field "$now" scene_p99_ms)" "no edge smoothing" "reported" "1"
  fi
  rss="$(field "$now" peak_rss_mb)"
  [ -n "$rss" ] && [ "$rss" != n/a ] && peak=$(awk -v a="$peak" -v b="$rss" 'BEGIN { print (b > a) ? b : a }')
done
starts=""
for i in 1 2 3; do starts+="$(field "$(measure --frames 30)" first_frame_ms)"$'\n'; done
startup="$(grep -v '^$' <<<"$starts" | grep -v n/a | sort -n | sed -n 2p)"
row "window: start-up to the first frame" "$startup" ms 500 "bound" "<= 0.5 s" "f <= r"
row "window: peak memory (the larger of menu and level)" "$peak" MB 256 "bound" "<= 256 MB" "f <= r"
exit $status
