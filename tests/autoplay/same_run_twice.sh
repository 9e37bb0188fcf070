#!/bin/sh
# same_run_twice.sh GAME DATA LEVEL: the autopilot plays LEVEL twice on fresh data folders;
# the two runs' report lines must match.
game=$1 data=$2 level=$3
for run in 1 2; do
    rm -rf "$data-$run"
    "$game" --headless --autoplay --level "$level" --data-dir "$data-$run" 2>/dev/null | grep 'autoplay: level' > "$data-$run.txt" || exit 1
done
cmp "$data-1.txt" "$data-2.txt" && cat "$data-1.txt"
