#!/usr/bin/env bash
# Soak test: random but valid user actions on the real program for a given time, on an
# X server of its own with a window manager, sampling the editor's resident memory.
#
#   CARSTYLER_APP_DIR=build/bin tests/soak/soak.sh [minutes] [memory csv]
#
# Fails on a crash, a hang (the editor does not answer a click on its quit button within
# 15 s), an error box, or resident memory growing more than SOAK_GROWTH_MB (default 96)
# above the highest sample of the warm-up (the first sixth of the run, at least 2 minutes).
# Not part of ./test.sh: it runs for minutes on purpose.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
minutes=${1:-10}
export CARSTYLER_APP_DIR=${CARSTYLER_APP_DIR:-$here/../../build/bin}
CARSTYLER_APP_DIR=$(cd "$CARSTYLER_APP_DIR" && pwd)
growth_mb=${SOAK_GROWTH_MB:-96}
seed=${SOAK_SEED:-$RANDOM}
RANDOM=$seed
command -v openbox >/dev/null || { echo "openbox is missing: scripts/setup.sh --soak" >&2; exit 2; }
[ -x "$CARSTYLER_APP_DIR/carstyler" ] || { echo "no carstyler in $CARSTYLER_APP_DIR" >&2; exit 2; }
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

# A display of its own with openbox on it; lib.sh's exit trap is extended to stop both.
# The server picks a free display number and writes it to the pipe.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$display_fd" display_number || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=:$display_number
unset XAUTHORITY
openbox >/dev/null 2>&1 &
wm_pid=$!

source "$here/../e2e/lib.sh"
memory_csv=${2:-$E2E_TMP/memory.csv}
trap 'rm -rf "$E2E_TMP"; [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null; kill $wm_pid $xvfb_pid 2>/dev/null || true' EXIT

# A failure keeps what shows it: the screen, the windows open, the editor's output.
keep=${SOAK_KEEP:-/tmp/carstyler-soak-$$}
fail() {
  echo "FAIL: $*" >&2
  mkdir -p "$keep"
  screenshot "$keep/screen.png" 2>/dev/null || true
  xdotool search --onlyvisible --name '.' getwindowname %@ >"$keep/windows.txt" 2>/dev/null || true
  cp "$E2E_TMP/app.log" "$memory_csv" "$keep/" 2>/dev/null || true
  if [ -n "${APP_PID:-}" ] && kill -0 "$APP_PID" 2>/dev/null; then
    answering && echo "the editor still answers" >&2 || echo "the editor does not answer" >&2
  fi
  echo "kept in $keep" >&2
  exit 1
}

lang() { grep -i "^$1 *=" "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//'; }
error_caption=$(lang Blad)
question_caption=$(lang Pytanie)

# Photos the editor opens: the samples and a few made here in odd sizes.
photos=("$CARSTYLER_APP_DIR"/sample/*)
convert -size 2048x1536 plasma:fractal -seed 3 "$E2E_TMP/big.jpg"
convert -size 333x777 gradient:red-blue "$E2E_TMP/tall.png"
convert -size 640x480 xc:'rgb(90,120,150)' "$E2E_TMP/plain.bmp"
photos+=("$E2E_TMP/big.jpg" "$E2E_TMP/tall.png" "$E2E_TMP/plain.bmp")

rnd() { echo $((RANDOM % ($2 - $1 + 1) + $1)); } # rnd <low> <high>
away() { xdotool mousemove $((EDITOR_X + 600)) $((EDITOR_Y + 40)); sleep 0.1; }
slot() {
  local x=(0 0 36 106 36 106 36 106 36 106) y=(0 0 410 410 465 465 523 523 581 581)
  editor_click "${x[$1]}" "${y[$1]}"
}
group() {
  case $1 in
    MZ) editor_click 322 118 ;; ZL) editor_click 382 118 ;; ML) editor_click 446 118 ;;
    MP) editor_click 509 118 ;; MN) editor_click 576 118 ;; MA) editor_click 639 118 ;;
    MF) editor_click 700 118 ;; MB) editor_click 764 118 ;; KN) editor_click 835 118 ;;
  esac
}
end_tool() { xdotool mousemove $(panel_point 60 580); sleep 0.1; xdotool click 3; sleep 0.2; away; }
random_drag() { panel_drag "$(rnd 50 800)" "$(rnd 50 550)" "$(rnd 50 800)" "$(rnd 50 550)"; }
# Closes a tool window by its button at (x, y) in the window, if it is open.
close_window() { # close_window <name> <x> <y>
  local id
  id=$(wait_window "^$1\$" 5) || fail "$1 did not open"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + $2)) $((Y + $3)); sleep 0.2; xdotool click 1; sleep 0.4
}
polygon() {
  local n i
  n=$(rnd 3 6)
  for i in $(seq "$n"); do
    xdotool mousemove $(panel_point "$(rnd 60 780)" "$(rnd 60 540)"); sleep 0.05
    xdotool mousemove_relative 1 0; sleep 0.05; xdotool click 1; sleep 0.15
  done
  xdotool click --repeat 2 --delay 80 1; sleep 0.8
  # The question about closing the outline, when the last click was not a double click.
  local q
  if q=$(wait_window "^$question_caption\$" 1 2>/dev/null); then
    xdotool windowfocus "$q"; sleep 0.2; xdotool key Return; sleep 0.4
  fi
}

# The actions, each leaving the editor with no dialog open. Most need a photo: they open
# one first when none is open, as a user would.
photo_open=0
need_photo() { [ "$photo_open" = 1 ] || act_open; }
# The open dialog comes back with the last name in its field: replace it.
act_open() {
  group MZ; slot 2
  local dialog
  dialog=$(wait_window '^Open$' 20) || fail "no open dialog"
  xdotool windowfocus "$dialog"; sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 10 "${photos[$(rnd 0 $((${#photos[@]} - 1)))]}"
  xdotool key Return
  sleep 1.5
  editor_click 600 40
  photo_open=1
}
act_mirror() { need_photo; group MZ; slot 3; }
act_close() { group KN; slot 5; photo_open=0; }
act_select() { need_photo; group ZL; slot "$(rnd 2 3)"; polygon; end_tool; }
act_spray() { need_photo; group ML; slot 2; polygon; slot 4; random_drag; random_drag; end_tool; }
act_tint() { need_photo; group MP; slot 2; polygon; slot 7; random_drag; end_tool; }
act_rim() {
  need_photo
  group "$( (($(rnd 0 1))) && echo MF || echo MB)"; slot 2
  close_window ElementsChooser 16 228 # OK on the selected picture
  slot "$(rnd 3 6)"; random_drag; end_tool
}
act_sticker() {
  need_photo; group MN; slot 2; close_window ElementsChooser 16 228; slot 3; random_drag; end_tool
}
act_text() {
  need_photo; group MA; slot 2
  local id
  id=$(wait_window '^NapisEditor$' 5) || fail "no text editor"
  xdotool windowfocus "$id"; sleep 0.2
  xdotool key ctrl+a; xdotool type --delay 20 "Soak $RANDOM"; sleep 0.2
  close_window NapisEditor 28 116 # OK
  slot "$(rnd 3 6)"; random_drag; end_tool
}
act_view() { editor_click 36 638; random_drag; editor_click 106 638; random_drag; end_tool; editor_click 171 163; }
act_music() { editor_click $((760 + 41 * $(rnd 0 3))) 43; }
act_save() {
  need_photo; group KN; slot 2
  local save
  save=$(wait_window '^Save$' 20) || fail "no save dialog"
  xdotool windowfocus "$save"; sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 10 "$E2E_TMP/saved$( (($(rnd 0 1))) && echo .jpg || echo .bmp)"
  xdotool key Return
  sleep 2
  rm -f "$E2E_TMP"/saved.*
}
actions=(act_open act_open act_mirror act_close act_select act_select act_spray act_spray act_tint
  act_rim act_rim act_sticker act_text act_view act_view act_music act_save)

# The editor answers when a click on its quit button brings the question within 15 s; No
# keeps it running.
answering() {
  editor_click 1016 8
  local box
  box=$(wait_window "^$question_caption\$" 15) || return 1
  xdotool windowfocus "$box"; sleep 0.2; xdotool key Escape; sleep 0.3
}
# A dialog or tool window an action left open (a click that missed under load) is closed,
# so that the next actions reach the editor; it is logged, not failed.
tidy() {
  local name id
  for name in Open Save ElementsChooser NapisEditor ColorChooser; do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
      echo "  ($1 left $name open: closed)"
      xdotool windowfocus "$id" 2>/dev/null; sleep 0.2; xdotool key Escape; sleep 0.5
    fi
  done
}
check() {
  kill -0 "$APP_PID" 2>/dev/null || fail "the editor ended during $1 (seed $seed)"
  if xdotool search --onlyvisible --name "^$error_caption\$" >/dev/null 2>&1; then
    fail "an error box appeared after $1 (seed $seed)"
  fi
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$APP_PID/status"; }

start_editor
start=$(date +%s)
end=$((start + minutes * 60))
warmup=$((minutes * 10)) # a sixth of the run, in seconds
[ "$warmup" -lt 120 ] && warmup=120
echo "seconds,rss_kb" >"$memory_csv"
warm_peak=0 peak=0 count=0 next_sample=0 next_probe=$((start + 60))
echo "soak: $minutes min, seed $seed, memory samples in $memory_csv"
while [ "$(date +%s)" -lt "$end" ]; do
  action=${actions[$(rnd 0 $((${#actions[@]} - 1)))]}
  $action
  check "$action"
  tidy "$action"
  count=$((count + 1))
  now=$(date +%s)
  echo "$((now - start))s $action"
  if [ "$now" -ge "$next_probe" ]; then
    answering || fail "the editor stopped answering after $action (seed $seed)"
    next_probe=$((now + 60))
  fi
  if [ "$now" -ge "$next_sample" ]; then
    rss=$(rss_kb)
    echo "$((now - start)),$rss" >>"$memory_csv"
    if [ $((now - start)) -le "$warmup" ]; then
      [ "$rss" -gt "$warm_peak" ] && warm_peak=$rss
    else
      [ "$rss" -gt "$peak" ] && peak=$rss
      [ "$rss" -le $((warm_peak + growth_mb * 1024)) ] ||
        fail "memory grew to $((rss / 1024)) MB, warm-up peak $((warm_peak / 1024)) MB (seed $seed)"
    fi
    next_sample=$((now + 10))
  fi
done
answering || fail "the editor stopped answering at the end (seed $seed)"
echo "soak: $count actions; warm-up peak $((warm_peak / 1024)) MB, later peak $((peak / 1024)) MB"
quit_app
echo ok
