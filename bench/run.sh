#!/usr/bin/env bash
# Runs every benchmark and prints the goals table: the benchmark program first, then
# each measurement script beside this file (bench/*.sh but this one), which add their
# own rows. Usage: bench/run.sh [BUILD_DIR] [benchmark options...]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build}"
shift || true
export GW_BENCH_GOALS="$PWD/$build/bench/goals.jsonl"
export GW_BENCH_BUILD="$PWD/$build"
rm -f "$GW_BENCH_GOALS"

status=0
"$build/bench/groundworks_bench" "$@" || status=1
for script in "$here"/*.sh; do
  [ "$(basename "$script")" = run.sh ] && continue
  echo "== $(basename "$script")"
  bash "$script" || status=1
done

echo
echo "Goals ($(uname -m), $(nproc) cores, $(date -u +%Y-%m-%d)):"
echo
"$build/bench/gw_bench_table" "$GW_BENCH_GOALS" || status=1
exit $status
