#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (default 30 s) with ASan and
# UBSan; fails on the first crash, leak or hang, leaving the input in build-fuzz/artifacts.
#   tests/fuzz/run.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
images=${CARSTYLER_TESTDATA:-../shared/testdata/images}
build=build-fuzz
cxx=$(command -v clang++-14 || command -v clang++)
cc=$(command -v clang-14 || command -v clang)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARSTYLER_FUZZ=ON \
  -DCARSTYLER_TESTS=OFF -DCARSTYLER_BENCH=OFF -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
targets=(fuzz_decode_jpeg fuzz_decode_png fuzz_decode_bmp fuzz_ini fuzz_catalogue fuzz_project)
cmake --build "$build" --target "${targets[@]}"

# Seeds are read where they lie; what the fuzzer finds goes to a corpus folder of its own.
seeds() {
  case $1 in
    fuzz_decode_jpeg) echo "$images/jpeg" build/bin/sample ;;
    fuzz_decode_png) echo "$images/pngsuite" ;;
    fuzz_decode_bmp) echo "$images/bmpsuite" ;;
    fuzz_ini) echo tests/fuzz/seeds/ini ;;
    fuzz_catalogue) echo tests/fuzz/seeds/catalogue ;;
    fuzz_project) echo tests/fuzz/seeds/project ;;
  esac
}
[ -d "$images" ] || echo "note: $images is missing; the decoders start from an empty corpus"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
# fuzz <target>: one target for the time given, its log in build-fuzz/<target>.log.
fuzz() {
  local t=$1 corpus="$build/corpus/$1" dirs=() d
  mkdir -p "$corpus"
  for d in $(seeds "$t"); do [ -d "$d" ] && dirs+=("$d"); done
  "$build/fuzz/$t" "$corpus" "${dirs[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t-" 2>"$build/$t.log"
}
# The targets run CARSTYLER_FUZZ_JOBS at a time (default 2, one a core), each for the full time.
jobs=${CARSTYLER_FUZZ_JOBS:-2}
running=()
collect() {
  local t
  for t in "${running[@]}"; do
    wait "${pid[$t]}" || {
      tail -60 "$build/$t.log"
      echo "FAIL: $t found a crash: $(ls "$build/artifacts/$t-"* 2>/dev/null)"
      kill "${pid[@]}" 2>/dev/null
      exit 1
    }
    echo "== $t for ${seconds}s"
    grep -E "^stat::number_of_executed_units|^Done" "$build/$t.log" | tr '\n' ' '; echo
  done
  running=()
}
declare -A pid
for t in "${targets[@]}"; do
  fuzz "$t" &
  pid[$t]=$!
  running+=("$t")
  if [ ${#running[@]} -ge "$jobs" ]; then collect; fi
done
collect
echo "fuzzing: no crash"
