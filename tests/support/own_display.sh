#!/usr/bin/env bash
# own_display.sh <command> [arguments]: runs the command on an X server of its own, so that
# window, GL and end-to-end tests can run side by side without seeing each other's windows,
# pointer or focus. CARSTYLER_SCREEN sets the screen (default 1280x1024x24).
set -euo pipefail

dir=$(mktemp -d)
xvfb=
finish() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
  return 0
}
trap finish EXIT
trap 'exit 143' TERM INT

# -displayfd: the server picks a free display and names it once it accepts clients; no two
# servers race for a number. -noreset: the server would otherwise restart whenever its last
# client leaves, refusing a program that connects at that moment.
Xvfb -displayfd 3 -screen 0 "${CARSTYLER_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
  3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  grep -q '^[0-9]' "$dir/display" 2>/dev/null && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
number=$(head -1 "$dir/display" 2>/dev/null || true)
if [ -z "$number" ]; then
  echo "own_display: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
unset XAUTHORITY

status=0
"$@" || status=$?
exit "$status"
