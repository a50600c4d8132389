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
# OpenCV stays behind the smart selection's interface: only segment/ includes it.
cv=$(git ls-files -- 'src/*.cpp' 'src/*.h' | grep -v '^src/segment/' | xargs grep -ln '#include <opencv2/' || true)
if [ -n "$cv" ]; then
  echo "files outside src/segment including OpenCV:" >&2
  echo "$cv" >&2
  exit 1
fi
echo "layout: core files include no gui/ header"
