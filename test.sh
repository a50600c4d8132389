#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests directly, GL, window and
# end-to-end tests under Xvfb. --sanitize builds with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")"

build=build
config=(-DCMAKE_BUILD_TYPE=Release -DCARSTYLER_SANITIZE=OFF)
for arg in "$@"; do
  case "$arg" in
    --sanitize) build=build-sanitize; config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARSTYLER_SANITIZE=ON) ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh
cmake -S . -B "$build" -G Ninja "${config[@]}"
cmake --build "$build"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
ctest --test-dir "$build" -L unit --output-on-failure

# The X server, Mesa and fontconfig keep allocations for the whole process; leak checks
# there report the libraries, not us.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# -noreset: the server would otherwise restart whenever its last client leaves, refusing
# a program that connects at that moment.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build" -L 'gl|ui|e2e' --output-on-failure
