#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with clang++ (coverage, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each from its seed corpus for a bounded
# time. Exits non-zero when a target finds a crash, a sanitizer report, a
# failed property, a hang or a leak; the input that did it is kept under
# build-fuzz/findings/. Installs missing Debian packages first when run as
# root (see scripts/need.sh).
#
#   scripts/fuzz.sh [seconds per target, default 15]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-15}
dir=build-fuzz
targets="update_line header config number route_lookup store_record held_stores wpadmin_repair"

. scripts/build_env.sh
scripts/need.sh fuzz
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DWP_FUZZ=ON -DWP_TESTS=OFF -DWP_BENCH=OFF >/dev/null
build_targets=""
for target in $targets; do build_targets="$build_targets ${target}_fuzz"; done
# shellcheck disable=SC2086
cmake --build "$dir" -j "$(nproc)" --target $build_targets

mkdir -p "$dir/findings"
failed=""
for target in $targets; do
  # New inputs go to a scratch corpus, so the seeds in the tree stay as they are.
  work="$dir/corpus/$target"
  mkdir -p "$work"
  echo "== $target: $seconds s"
  if ! "$dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$dir/findings/$target-" \
      "$work" "fuzz/corpus/$target" >"$dir/findings/$target.log" 2>&1; then
    failed="$failed $target"
    grep -E "property failed|ERROR:|SUMMARY|Test unit written" "$dir/findings/$target.log" || true
  fi
  grep -E "stat::number_of_executed_units" "$dir/findings/$target.log" || true
done

if [ -n "$failed" ]; then
  echo "fuzzing found problems in:$failed (logs and inputs in $dir/findings/)"
  exit 1
fi
echo "fuzzing found nothing"
