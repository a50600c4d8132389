#!/usr/bin/env bash
# The core library builds without Qt Widgets and GL: no file outside a gui/ folder, and no
# unit test, may include a header from one.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/unit/*.cpp' 'tests/unit/*.h' | grep -v '/gui/' |
  xargs grep -ln '#include "[a-z]*/gui/' || true)
if [ -n "$bad" ]; then
  echo "core files including window or GL headers:" >&2
  echo "$bad" >&2
  exit 1
fi
echo "layout: core files include no gui/ header"
