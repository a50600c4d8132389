#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests directly, GL, window and
# end-to-end tests each on an Xvfb of its own, two at a time. --sanitize builds with
# AddressSanitizer and UBSan; --unit builds and runs only the unit tests. CARSTYLER_WERROR=ON
# makes warnings errors (CI sets it); CARSTYLER_TEST_JOBS sets how many tests run at once.
# The benchmarks are not built here: bench/run.sh builds and runs them.
set -euo pipefail
cd "$(dirname "$0")"

build=build
config=(-DCMAKE_BUILD_TYPE=Release -DCARSTYLER_SANITIZE=OFF -DCARSTYLER_BENCH=OFF)
target=all
for arg in "$@"; do
  case "$arg" in
    --sanitize) build=build-sanitize; config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARSTYLER_SANITIZE=ON -DCARSTYLER_BENCH=OFF) ;;
    --unit) target=unit_tests ;;
    *) echo "usage: $0 [--sanitize] [--unit]" >&2; exit 2 ;;
  esac
done
config+=(-DCARSTYLER_WERROR="${CARSTYLER_WERROR:-OFF}")

bash scripts/setup.sh
cmake -S . -B "$build" -G Ninja "${config[@]}"
cmake --build "$build" --target "$target"
echo "== built $build in $SECONDS s"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
jobs=${CARSTYLER_TEST_JOBS:-2}
ctest --test-dir "$build" -L unit --output-on-failure -j "$jobs"
[ "$target" = unit_tests ] && exit 0

# The X server, Mesa and fontconfig keep allocations for the whole process; leak checks
# there report the libraries, not us.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# Each test starts its own X server (tests/support/own_display.sh).
ctest --test-dir "$build" -L 'gl|ui|e2e' --output-on-failure -j "$jobs"
