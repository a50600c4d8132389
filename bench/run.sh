#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench) and runs them one after another, each on an
# X server of its own: all of them, or those named. The ratio lines of every benchmark (ours
# beside the anchor tool) are repeated together at the end.
#   bench/run.sh [bench_codecs bench_save ... idle_cpu_and_memory] [-- benchmark options]
# e.g. bench/run.sh bench_photo_open -- --benchmark_repetitions=5
set -euo pipefail
cd "$(dirname "$0")/.."
build=${CARSTYLER_BENCH_BUILD:-build-bench}

names=()
options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; options=("$@"); break ;;
    -h | --help) sed -n '2,6p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done

bash scripts/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARSTYLER_BENCH=ON -DCARSTYLER_TESTS=OFF >/dev/null
script=idle_cpu_and_memory
programs=()
run_script=
if [ ${#names[@]} -eq 0 ]; then
  cmake --build "$build"
  for p in "$build"/bench/bench_*; do [ -x "$p" ] && programs+=("$(basename "$p")"); done
  run_script=1
else
  targets=()
  for n in "${names[@]}"; do
    if [ "$n" = "$script" ]; then run_script=1; else targets+=("$n"); fi
  done
  # The script drives the program itself.
  [ -n "$run_script" ] && targets+=(carstyler stage_data)
  cmake --build "$build" --target "${targets[@]}"
  for n in "${names[@]}"; do [ "$n" = "$script" ] || programs+=("$n"); done
fi

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
export CARSTYLER_APP_DIR="$PWD/$build/bin"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
for p in "${programs[@]}"; do
  echo "== $p"
  bash tests/support/own_display.sh "$build/bench/$p" "${options[@]}" 2>&1 | tee "$logs/$p.log" ||
    { echo "FAIL: $p"; status=1; }
done
if [ -n "$run_script" ]; then
  echo "== $script"
  bash tests/support/own_display.sh bash "bench/$script.sh" 2>&1 | tee "$logs/$script.log" ||
    { echo "FAIL: $script"; status=1; }
fi

echo
echo "== ratios"
for log in "$logs"/*.log; do
  grep -E '^[^ ].*: [0-9.]+x \(' "$log" | sed "s|^|$(basename "$log" .log): |" || true
done
exit "$status"
