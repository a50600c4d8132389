# Helpers for driving the real executable under Xvfb with xdotool.
set -euo pipefail

E2E_TMP=$(mktemp -d)
trap 'rm -rf "$E2E_TMP"; [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true' EXIT

# start_app <executable> [arguments]: starts it in the background, sets APP_PID.
start_app() {
  "$@" >"$E2E_TMP/app.log" 2>&1 &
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

# near <"r,g,b"> <"r,g,b"> [tolerance]: true when every channel is within the tolerance.
near() {
  local tol=${3:-6} a b
  IFS=, read -r -a a <<<"$1"
  IFS=, read -r -a b <<<"$2"
  for i in 0 1 2; do
    local d=$((a[i] - b[i]))
    [ "${d#-}" -le "$tol" ] || return 1
  done
}

# Positions of the editor's controls on screen, once EDITOR_X/EDITOR_Y are known.
editor_click() { xdotool mousemove $((EDITOR_X + $1)) $((EDITOR_Y + $2)); sleep 0.2; xdotool click 1; sleep 0.3; }
panel_point() { echo $((EDITOR_X + 162 + $1)) $((EDITOR_Y + 154 + $2)); }
# panel_drag x0 y0 x1 y1: a drag with the left button on the drawing panel.
panel_drag() {
  xdotool mousemove $(panel_point "$1" "$2"); sleep 0.2
  xdotool mousedown 1; sleep 0.2
  xdotool mousemove $(panel_point "$3" "$4"); sleep 0.2
  xdotool mouseup 1; sleep 0.6
}
# panel_pixel x y: the colour on screen at a panel point, after the next frames.
panel_pixel() {
  screenshot "$E2E_TMP/panel.png"
  pixel "$E2E_TMP/panel.png" $((EDITOR_X + 162 + $1)) $((EDITOR_Y + 154 + $2))
}

# quit_app: X2, then Yes on the exit question; fails unless the program ends with status 0.
quit_app() {
  local question
  question=$(grep -i '^Pytanie *=' "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//')
  editor_click 1016 8
  local box
  box=$(wait_window "^$question\$" 10) || fail "no exit question"
  xdotool windowfocus "$box"; sleep 0.3
  xdotool key Return
  wait_exit 10
  [ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS"
}

# start_editor [arguments]: starts the program, waits for the editor and sets EDITOR_X/EDITOR_Y.
start_editor() {
  start_app "$CARSTYLER_APP_DIR/carstyler" "$@"
  local editor
  editor=$(wait_window '^MainEditor$') || fail "editor did not appear"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$editor")"
  EDITOR_X=$X EDITOR_Y=$Y
}

# open_photo <path>: photo group, slot 2, the path typed into the open dialog.
open_photo() {
  editor_click 36 410
  local dialog
  dialog=$(wait_window '^Open$' 10) || fail "no open dialog"
  xdotool windowfocus "$dialog"; sleep 0.3
  xdotool type --delay 10 "$1"
  xdotool key Return
  sleep 1.5
}
