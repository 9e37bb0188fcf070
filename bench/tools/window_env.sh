# Sourced by the window measurements of bench/ (window.sh, renderer.sh) after they set
# `build`, `exe`, `goal` and `script` (their name, for messages): a scratch folder, one run
# of the game in a window on Mesa's software renderer, reading its frame-stats line, and
# writing goal rows.
if ! command -v xvfb-run >/dev/null; then
  echo "$script: xvfb-run is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Prints the frame-stats line of one run of the game with these options.
measure() {
  local dir
  dir="$(mktemp -d -p "$data")"
  echo '{"ads": {"formats": {"interstitial": {"fillRate": 0}, "rewarded": {"fillRate": 0}}}}' >"$dir/sdk-settings.json"
  LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    "$exe" --data-dir "$dir" --no-vsync --frame-stats "$@" 2>/dev/null | grep '^frame-stats'
}
# The value of `key` in a frame-stats line.
field() { sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<"$1"; }
# Writes a goal row; the last argument is an awk condition on f (figure) and r (reference).
row() {
  local what="$1" figure="$2" unit="$3" reference="$4" name="$5" text="$6" condition="$7"
  if [ -z "$figure" ] || [ "$figure" = n/a ]; then
    "$goal" --what "$what" --not-run --unit "$unit" --reference "${reference:-0}" --reference-name "$name" --goal "$text"
    status=1
    return
  fi
  local met
  met=$(awk -v f="$figure" -v r="$reference" "BEGIN { print ($condition) ? 1 : 0 }")
  "$goal" --what "$what" --figure "$figure" --unit "$unit" --reference "$reference" --reference-name "$name" \
    --goal "$text" --met "$met"
  echo "$what: $figure $unit ($name $reference $unit)"
}

