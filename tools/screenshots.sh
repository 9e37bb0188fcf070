#!/usr/bin/env bash
# Takes the README's pictures of the game: each shot is a run in a 1280x720 window on
# Mesa's software renderer under xvfb-run, the autopilot playing the level, and the
# screen written when the game's clock reaches the shot's second (GW_SCREENSHOT and
# GW_SCREENSHOT_AT; the run ends there). Ads are switched off so that the pictures are
# the game's own. The ground is drawn in full, as on a graphics card (the software
# renderer's default bakes it, softer up close).
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]   (default build, docs/screenshots)
#        SHOTS="truck-level" tools/screenshots.sh     (only those shots)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/screenshots}"
exe="$build/app/groundworks"
if ! command -v xvfb-run >/dev/null; then
  echo "screenshots.sh: xvfb-run is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
[ -x "$exe" ] || { echo "screenshots.sh: no game at $exe (build it first)" >&2; exit 1; }
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# name, the game's options, the second of the shot
shots=(
  "main-menu|--scene MainMenu|9"
  "truck-level|--autoplay --level 0|30"
  "cut-scene|--autoplay --level 2|24.5"
  "excavator|--autoplay --level 9|55"
  "worker-on-foot|--autoplay --level 7|20"
)

status=0
for shot in "${shots[@]}"; do
  IFS='|' read -r name options at <<<"$shot"
  if [ -n "${SHOTS:-}" ] && ! grep -qw -- "$name" <<<"$SHOTS"; then continue; fi
  dir="$(mktemp -d -p "$data")"
  echo '{"ads": {"formats": {"banner": {"fillRate": 0}, "interstitial": {"fillRate": 0}, "appOpen": {"fillRate": 0},
         "rewarded": {"fillRate": 0}, "rewardedInterstitial": {"fillRate": 0}}}}' >"$dir/sdk-settings.json"
  rm -f "$out/$name.png"
  # shellcheck disable=SC2086  # the options are words
  GW_SCREENSHOT="$out/$name.png" GW_SCREENSHOT_AT="$at" LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --data-dir "$dir" --ground full $options >/dev/null 2>&1
  if [ -s "$out/$name.png" ]; then
    echo "screenshots.sh: $out/$name.png (${options}, at ${at} s)"
  else
    echo "screenshots.sh: $name was not written (${options}, at ${at} s)" >&2
    status=1
  fi
done
exit $status
