# Sourced by the measurement scripts of bench/: the game, the goals tool and a scratch
# folder removed on exit. bench/run.sh sets GW_BENCH_BUILD (and GW_BENCH_GOALS).
set -euo pipefail
build="${GW_BENCH_BUILD:-$PWD/build}"
game="$build/app/groundworks"
tool="$build/bench/gw_bench_goal"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
