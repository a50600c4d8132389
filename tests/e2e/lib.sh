# Helpers for driving the real executable under Xvfb with xdotool.
set -euo pipefail

E2E_TMP=$(mktemp -d)
# Recovery copies and remembered settings of a run stay in its own folder.
export XDG_STATE_HOME="$E2E_TMP/state" XDG_CONFIG_HOME="$E2E_TMP/config"
# Never fails: under set -e a failing kill would end the trap before the rest is cleaned up.
cleanup() {
  if [ -n "${APP_PID:-}" ]; then kill "$APP_PID" 2>/dev/null || true; fi
  if [ -n "${WM_PID:-}" ]; then kill "$WM_PID" 2>/dev/null || true; fi
  rm -rf "$E2E_TMP"
  return 0
}
trap cleanup EXIT

# A real desktop has a window manager: stacking, focus, minimise and restore depend on it.
# openbox is started on the test display unless a live one is already there.
wm_running() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
  [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME >/dev/null 2>&1
}
start_wm() {
  wm_running && return 0
  openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 50); do
    wm_running && return 0
    sleep 0.1
  done
  echo "openbox did not start" >&2
  cat "$E2E_TMP/wm.log" >&2
  return 1
}
[ -n "${CARSTYLER_E2E_NO_WM:-}" ] || start_wm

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

# wait_gone <name regex> [seconds]: waits until no visible window has that name.
wait_gone() {
  local end=$((SECONDS + ${2:-10}))
  while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# wait_for <seconds> <command> [arguments]: runs the command every 0.2 s until it succeeds;
# fails when it has not by then. A condition instead of a sleep long enough for a busy machine.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# The test build's xprobe reads the screen straight from the X server, many times faster than
# the image tools, which matters when a script polls; without it the image tools do the work.
XPROBE=${CARSTYLER_BINARY_DIR:+$CARSTYLER_BINARY_DIR/tests/xprobe}
[ -n "$XPROBE" ] && [ -x "$XPROBE" ] || XPROBE=

# screenshot <file.png>: the whole screen.
# focus_window <window id>: gives the window the keyboard focus and waits (up to 5 s) until
# the X server says it has it, so that the keys that follow go there on a busy machine too.
focus_window() {
  local end=$((SECONDS + 5))
  xdotool windowfocus "$1" 2>/dev/null || true
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.1
    xdotool windowfocus "$1" 2>/dev/null || true
  done
  sleep 0.1
}

screenshot() {
  if [ -n "$XPROBE" ]; then "$XPROBE" shot "$1"; else import -window root "$1"; fi
}

# pixel <image> <x> <y>: prints "r,g,b".
pixel() {
  if [ -n "$XPROBE" ] && [[ $1 == *.png ]]; then
    "$XPROBE" filepixel "$1" "$2" "$3"
  else
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
  fi
}

# wait_exit [seconds]: waits for the app to end; sets EXIT_STATUS ("killed" after the limit).
# The watchdog's own sleep is ended with it, and its output goes nowhere: a sleep left behind
# would hold ctest's output pipe open until the limit.
wait_exit() {
  local limit=${1:-10}
  (
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep "$limit" &
    sleeper=$!
    wait "$sleeper"
    kill -9 "$APP_PID" 2>/dev/null
    exit 1
  ) >/dev/null 2>&1 &
  local watchdog=$!
  EXIT_STATUS=0
  wait "$APP_PID" || EXIT_STATUS=$?
  if kill -0 "$watchdog" 2>/dev/null; then
    kill "$watchdog" 2>/dev/null
    wait "$watchdog" 2>/dev/null || true
  else
    wait "$watchdog" 2>/dev/null || EXIT_STATUS=killed
  fi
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

# Positions of the editor's controls on screen, once EDITOR_X/EDITOR_Y are known. Offsets are
# the editor's own (logical) pixels; the screen has UI_SCALE device pixels for each.
UI_SCALE=${QT_SCALE_FACTOR:-1}
# Each gesture is one xdotool process: its commands (mousemove, mousedown, click, sleep ...)
# are chained, since starting a process per step costs more than the step on a busy machine.
editor_click() {
  xdotool mousemove $((EDITOR_X + UI_SCALE * $1)) $((EDITOR_Y + UI_SCALE * $2)) sleep 0.2 click 1 sleep 0.3
}
panel_point() { echo $((EDITOR_X + UI_SCALE * (162 + $1))) $((EDITOR_Y + UI_SCALE * (154 + $2))); }
# panel_drag x0 y0 x1 y1: a drag with the left button on the drawing panel.
panel_drag() {
  xdotool mousemove $(panel_point "$1" "$2") sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $(panel_point "$3" "$4") sleep 0.2 mouseup 1 sleep 0.6
}
# The polygon's moving vertex follows the previous pointer event: arrive, nudge, click.
panel_click() {
  xdotool mousemove $(panel_point "$1" "$2") sleep 0.1 mousemove $(panel_point $(($1 + 1)) "$2") sleep 0.1 \
    click 1 sleep 0.3
}
panel_double_click() {
  xdotool mousemove $(panel_point "$1" "$2") sleep 0.1 mousemove $(panel_point $(($1 + 1)) "$2") sleep 0.1 \
    click --repeat 2 --delay 80 1 sleep 1
}
# panel_stroke <y> <x0> <x1> <step> [pause]: the left button held along a row of the panel,
# one move every step pixels with a pause (seconds, default 0.01) after each, in one process.
panel_stroke() {
  local y=$1 x moves=()
  for x in $(seq "$2" "$4" "$3"); do moves+=(mousemove $(panel_point "$x" "$y") sleep "${5:-0.01}"); done
  xdotool mousemove $(panel_point "$2" "$y") sleep 0.05 mousedown 1 "${moves[@]}" mouseup 1
}
# panel_pixel x y: the colour on screen at a panel point, after the next frames (once the
# point and its surroundings have stayed the same for a moment, at most 2 s).
panel_pixel() {
  if [ -n "$XPROBE" ]; then
    local at
    read -r -a at <<<"$(panel_point "$1" "$2")"
    sleep 0.15
    "$XPROBE" still $((at[0] - 4)) $((at[1] - 4)) 9 9 150 2 || true
    "$XPROBE" pixel "${at[0]}" "${at[1]}"
  else
    screenshot "$E2E_TMP/panel.png"
    pixel "$E2E_TMP/panel.png" $(panel_point "$1" "$2")
  fi
}

# Helpers for a photo of plain grey 100 shown at zoom 1 (an 800x600 photo: panel and photo
# differ by 23.5, 0.5).
# The photo part of the panel (a margin kept from its edges) after the next frames.
photo_shot() {
  sleep 0.4
  screenshot "$E2E_TMP/shot.png"
  # Cut in screen pixels, kept in the editor's: one sample per editor pixel at any scale.
  convert "$E2E_TMP/shot.png" \
    -crop $((UI_SCALE * 790))x$((UI_SCALE * 590))+$((EDITOR_X + UI_SCALE * 190))+$((EDITOR_Y + UI_SCALE * 159)) \
    +repage -sample '790x590!' "$E2E_TMP/photo.png"
}
# Bounding box "w h x y" (panel coordinates) of everything that is not the grey photo.
element_box() {
  photo_shot
  convert "$E2E_TMP/photo.png" -fuzz 3% -format "%@" info: |
    sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 \3 \4/' |
    awk '{ print $1, $2, $3 + 28, $4 + 5 }'
}
# Mean difference from the grey photo, in thousandths.
difference() {
  photo_shot
  convert "$E2E_TMP/photo.png" \( +clone -fill 'rgb(100,100,100)' -colorize 100 \) \
    -compose difference -composite -colorspace gray -format "%[fx:int(mean*1000+0.5)]" info:
}
# Pointer off the panel, so that no pick outline shows.
away() { xdotool mousemove $((EDITOR_X + 600)) $((EDITOR_Y + 40)) sleep 0.2; }
# Right click on the panel ends the tool.
end_tool() {
  xdotool mousemove $(panel_point 60 580) sleep 0.2 click 3 sleep 0.2 \
    mousemove $((EDITOR_X + 600)) $((EDITOR_Y + 40)) sleep 0.2
}
slot() { # slot <n>
  local x=(0 0 36 106 36 106 36 106 36 106) y=(0 0 410 410 465 465 523 523 581 581)
  editor_click "${x[$1]}" $((${y[$1]} - EDITOR_RISE))
}
# fill_slot: the paint group's Fill, left of its smart area above the group title.
fill_slot() { editor_click 36 $((315 - EDITOR_RISE)); }
group() { # group <caption>
  case $1 in MF) editor_click 700 118 ;; MN) editor_click 576 118 ;; MA) editor_click 639 118 ;;
    ZL) editor_click 382 118 ;; ML) editor_click 446 118 ;; MZ) editor_click 322 118 ;; esac
}
# window_click <window id> x y
window_click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + UI_SCALE * $2)) $((Y + UI_SCALE * $3)) sleep 0.2 click 1 sleep 0.4
}

# place_first: slot 2 opens the element chooser; its first tile and OK place that picture.
place_first() {
  slot 2
  local chooser
  chooser=$(wait_window '^Catalogue$' 10) || fail "no element chooser"
  window_click "$chooser" 56 56
  window_click "$chooser" 16 228
  wait_gone '^Catalogue$' 5 || fail "chooser still open"
}

# shows <x> <y> <"r,g,b"> [tolerance]: waits up to 10 s for the panel point to show the colour.
shows_now() { near "$(panel_pixel "$1" "$2")" "$3" "${4:-6}"; }
shows() { wait_for 10 shows_now "$@"; }

# quit_app: X2, then Yes on the exit question, or "Don't save" when edited work asks to be
# saved first; fails unless the program ends with status 0.
quit_app() {
  local question unsaved box
  question=$(grep -i '^Pytanie *=' "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//')
  unsaved=$(grep -i '^NiezapisaneZmiany *=' "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//')
  editor_click $((1016 + EDITOR_DX)) 8
  box=$(wait_window "^($question|$unsaved)\$" 10) || fail "no exit question"
  focus_window "$box"
  if [ "$(xdotool getwindowname "$box")" = "$unsaved" ]; then
    # Save has the focus; the next button is "Don't save".
    xdotool key Tab sleep 0.2 key space
  else
    xdotool key Return
  fi
  wait_exit 10
  [ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS"
}

# discard_changes: when closing or opening asks to save the edited work, answers "Don't
# save" (Save has the focus; the next button is "Don't save").
discard_changes() {
  local unsaved box
  unsaved=$(grep -i '^NiezapisaneZmiany *=' "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//')
  box=$(wait_window "^$unsaved\$" 5) || fail "no question about the unsaved changes"
  focus_window "$box"
  xdotool key Tab sleep 0.2 key space sleep 0.5
}

# start_editor [executable [arguments]]: starts the program, waits for the editor, sets
# EDITOR_X/EDITOR_Y.
start_editor() {
  start_app "${1:-$CARSTYLER_APP_DIR/carstyler}" "${@:2}"
  local editor
  editor=$(wait_window 'CarStyler$' 60) || fail "editor did not appear"
  sleep 1
  [ -n "${CARSTYLER_E2E_FULL_SCREEN:-}" ] || editor_design_size "$editor"
  eval "$(xdotool getwindowgeometry --shell "$editor")"
  EDITOR_X=$X EDITOR_Y=$Y
  editor_layout $((WIDTH / UI_SCALE)) $((HEIGHT / UI_SCALE))
}

# editor_layout <width> <height>: where the editor's controls are in a window of that size
# (its own pixels), as the program lays them out: the header's right end follows the right
# edge (EDITOR_DX), the panel takes the rest (PANEL_W x PANEL_H), and a window shorter than
# 768 lifts the tool column by whole 12-pixel periods, at most 168 (EDITOR_RISE).
editor_layout() {
  EDITOR_W=$1 EDITOR_H=$2
  EDITOR_DX=$((EDITOR_W > 1024 ? EDITOR_W - 1024 : 0))
  local short=$((768 - (EDITOR_H > 600 ? EDITOR_H : 600)))
  EDITOR_RISE=$((short > 0 ? (short + 11) / 12 * 12 : 0))
  PANEL_W=$((EDITOR_DX + 847)) PANEL_H=$(((EDITOR_H > 600 ? EDITOR_H : 600) - 167))
}
editor_layout 1024 768

# editor_design_size <window>: the editor starts maximised; the scripts' coordinates are those
# of its 1024x768 design, centred on the screen. A double click on the header restores it.
editor_design_size() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$WIDTH" = $((UI_SCALE * 1024)) ] && [ "$HEIGHT" = $((UI_SCALE * 768)) ] && return 0
  xdotool mousemove $((X + UI_SCALE * 250)) $((Y + UI_SCALE * 6)); sleep 0.2
  xdotool click --repeat 2 --delay 80 1
  for _ in $(seq 25); do
    sleep 0.2
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$WIDTH" = $((UI_SCALE * 1024)) ] && [ "$HEIGHT" = $((UI_SCALE * 768)) ] && break
  done
  sleep 0.5
}

# save_in_dialog <file>: the name typed into the save dialog that is opening; waits until the
# picture is written (it is put in place whole) and the dialog has gone.
save_in_dialog() {
  local save
  save=$(wait_window '^Save$' 10) || fail "no save dialog"
  focus_window "$save"
  xdotool key ctrl+a type --delay 10 "$1"
  xdotool key Return
  wait_for 30 test -s "$1" || fail "$1 was not written"
  wait_gone '^Save$' 10 || fail "the save dialog stayed"
  sleep 1
}

# save_picture <file>: the Finish group's Save (slot 2), the name typed into its dialog.
save_picture() {
  editor_click 835 118
  slot 2
  save_in_dialog "$1"
}

# open_photo <path>: photo group, slot 2, the path typed into the open dialog.
open_photo() {
  slot 2
  local dialog
  dialog=$(wait_window '^Open$' 10) || fail "no open dialog"
  focus_window "$dialog"
  xdotool type --delay 10 "$1"
  xdotool key Return
  wait_gone '^Open$' 10 || true
  panel_still
}

# panel_still: waits until two screenshots of the panel a moment apart are the same, so that
# a busy machine has drawn the frames that follow an action.
panel_still() {
  if [ -n "$XPROBE" ]; then
    sleep 0.3
    "$XPROBE" still $(panel_point 0 0) $((UI_SCALE * PANEL_W)) $((UI_SCALE * PANEL_H)) 300 12 || true
    return 0
  fi
  local size="$((UI_SCALE * PANEL_W))x$((UI_SCALE * PANEL_H))" at
  at=$(panel_point 0 0 | tr ' ' '+')
  sleep 0.3
  screenshot "$E2E_TMP/still-a.png"
  for _ in $(seq 20); do
    sleep 0.3
    screenshot "$E2E_TMP/still-b.png"
    [ "$(compare -metric AE "$E2E_TMP/still-a.png[${size}+${at}]" \
      "$E2E_TMP/still-b.png[${size}+${at}]" null: 2>&1)" = "0" ] && return 0
    mv "$E2E_TMP/still-b.png" "$E2E_TMP/still-a.png"
  done
  return 0
}
