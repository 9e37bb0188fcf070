#!/bin/sh
# replay_matches.sh GAME DATA: records the autopilot on level index 4, replays it (the
# hashes must match), then replays it without the first press of the throttle (it must
# say at which game second it parts from the recording).
game=$1 data=$2
rm -rf "$data"-*
"$game" --autoplay --level 4 --record "$data.rec" --data-dir "$data-record" >/dev/null 2>&1 || { echo "recording failed"; exit 1; }
"$game" --replay "$data.rec" --data-dir "$data-replay" 2>/dev/null | grep '^replay:' || exit 1
awk 'BEGIN { cut = 0 } / key W 1$/ && !cut { cut = 1; next } { print }' "$data.rec" > "$data-cut.rec"
"$game" --replay "$data-cut.rec" --data-dir "$data-replay-cut" 2>/dev/null | grep '^replay:'

