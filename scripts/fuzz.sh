#!/usr/bin/env bash
# make fuzz: builds the libFuzzer targets under fuzz/ with clang, ASan and UBSan (installing
# clang from Debian when it is missing), then runs each for FUZZ_SECONDS (default 120) from
# its corpus. New inputs go to build-fuzz/corpus/<target>; a crash is written to
# build-fuzz/crashes/ and stops the run (copy it into fuzz/corpus/<target>/ once mended).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-120}
jobs=${JOBS:-4}
bash scripts/install-deps.sh clang libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
mkdir -p build-fuzz/crashes
summary=()
for dir in fuzz/corpus/*/; do
  target=$(basename "$dir")
  work=build-fuzz/corpus/$target
  mkdir -p "$work"
  echo "== fuzz_$target for $seconds s"
  log=build-fuzz/fuzz_$target.log
  ./build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/crashes/$target-" -print_final_stats=1 "$work" "$dir" 2>&1 | tee "$log" | grep -E '^#[0-9]+ +(pulse|DONE)|ERROR|SUMMARY' || true
  status=${PIPESTATUS[0]}
  runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || echo 0)
  summary+=("fuzz_$target: $runs executions in $seconds s, exit $status")
  [ "$status" -eq 0 ] || { printf '%s\n' "${summary[@]}"; echo "fuzz: fuzz_$target found a fault; see $log and build-fuzz/crashes/" >&2; exit 1; }
done
printf '%s\n' "${summary[@]}"
