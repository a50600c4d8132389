# Helpers for driving the real executable under Xvfb with xdotool.
set -euo pipefail

E2E_TMP=$(mktemp -d)
trap 'rm -rf "$E2E_TMP"; [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true' EXIT

# start_app <executable>: starts it in the background, sets APP_PID.
start_app() {
  "$1" >"$E2E_TMP/app.log" 2>&1 &
  APP_PID=$!
}

# wait_window <name regex> [seconds]: prints the first visible window id with that name.
wait_window() {
  local name=$1 limit=${2:-20} id
  for _ in $(seq $((limit * 5))); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.2
  done
  echo "no window named $name" >&2
  return 1
}

screenshot() { import -window root "$1"; }

# pixel <image> <x> <y>: prints "r,g,b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# wait_exit [seconds]: waits for the app to end; sets EXIT_STATUS ("killed" after the limit).
wait_exit() {
  local limit=${1:-10}
  ( sleep "$limit"; kill -9 "$APP_PID" 2>/dev/null ) &
  local watchdog=$!
  EXIT_STATUS=0
  wait "$APP_PID" || EXIT_STATUS=$?
  if kill "$watchdog" 2>/dev/null; then wait "$watchdog" 2>/dev/null || true; else EXIT_STATUS=killed; fi
  APP_PID=
}

fail() { echo "FAIL: $*" >&2; cat "$E2E_TMP/app.log" >&2 || true; exit 1; }
