#!/usr/bin/env bash
# Installs what is missing, builds CarStyler (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target carstyler
exec build/bin/carstyler "$@"
