#!/usr/bin/env bash
# Soak test: random but valid user actions on the real program for a given time, on an
# X server of its own with a window manager, sampling the editor's resident memory.
#
#   CARSTYLER_APP_DIR=build/bin [SOAK_SEED=n] tests/soak/soak.sh [minutes] [memory csv]
#
# The actions: opening photos (some over 2048 pixels, answering the scale-down question),
# mirror, close, selections (the whole photo among them), spray, fill, eraser, strength,
# brush size and softness (the largest size among them), tint, colours, rims, stickers,
# texts, view, music, undo and redo, saving and printing to a PDF file. SOAK_SEED replays
# a run's actions exactly.
#
# Fails on a crash, a hang (the editor does not answer a click on its quit button within
# 15 s), an error box, or resident memory besides what the undo history holds growing more
# than SOAK_GROWTH_MB (default 96) above its highest sample in the warm-up (the first sixth
# of the run, at least 2 minutes). The history itself may grow to its budget.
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

unsaved_caption=$(lang NiezapisaneZmiany)

# rnd <low> <high>: a number in R. Drawn in this shell, never in a subshell (which would
# draw from a copy of the generator), so a seed replays the same actions at the same spots.
R=0
rnd() { R=$((RANDOM % ($2 - $1 + 1) + $1)); }

# Photos the editor opens: the samples and a few made here in odd sizes, two of them over
# 2048 pixels (the scale-down question). Seeded, so that a run's pictures are its own.
photos=("$CARSTYLER_APP_DIR"/sample/*)
convert -seed 3 -size 2048x1536 plasma:fractal "$E2E_TMP/big.jpg"
convert -seed 4 -size 3000x2000 plasma:fractal "$E2E_TMP/wide.jpg"
convert -size 1200x2600 gradient:navy-orange "$E2E_TMP/high.png"
convert -size 333x777 gradient:red-blue "$E2E_TMP/tall.png"
convert -size 640x480 xc:'rgb(90,120,150)' "$E2E_TMP/plain.bmp"
photos+=("$E2E_TMP/big.jpg" "$E2E_TMP/wide.jpg" "$E2E_TMP/high.png" "$E2E_TMP/tall.png"
  "$E2E_TMP/plain.bmp")

away() { xdotool mousemove $((EDITOR_X + 600)) $((EDITOR_Y + 40)); sleep 0.1; }
# A click on the title area between the undo buttons: the editor takes the keys.
focus_editor() { editor_click 598 40; }
slot() {
  local x=(0 0 36 106 36 106 36 106 36 106 36) y=(0 0 410 410 465 465 523 523 581 581 299)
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
random_drag() {
  local x0 y0 x1 y1
  rnd 50 800; x0=$R; rnd 50 550; y0=$R; rnd 50 800; x1=$R; rnd 50 550; y1=$R
  panel_drag "$x0" "$y0" "$x1" "$y1"
}
# Closes a tool window by its button at (x, y) in the window, if it is open.
close_window() { # close_window <name> <x> <y>
  local id
  id=$(wait_window "^$1\$" 5) || fail "$1 did not open"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + $2)) $((Y + $3)); sleep 0.2; xdotool click 1; sleep 0.4
}
# window_drag <id> x0 y0 x1 y1: a drag with the left button inside a window.
window_drag() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)); sleep 0.1; xdotool mousedown 1; sleep 0.1
  xdotool mousemove $((X + $4)) $((Y + $5)); sleep 0.1; xdotool mouseup 1; sleep 0.2
}
# The question about closing the outline, when the last click was not a double click.
close_question() {
  local q
  if q=$(wait_window "^$question_caption\$" 1 2>/dev/null); then
    xdotool windowfocus "$q"; sleep 0.2; xdotool key Return; sleep 0.4
  fi
}
polygon() {
  local n i x y
  rnd 3 6; n=$R
  for i in $(seq "$n"); do
    rnd 60 780; x=$R; rnd 60 540; y=$R
    xdotool mousemove $(panel_point "$x" "$y"); sleep 0.05
    xdotool mousemove_relative 1 0; sleep 0.05; xdotool click 1; sleep 0.15
  done
  xdotool click --repeat 2 --delay 80 1; sleep 0.8
  close_question
}
# An outline along the panel's edges: the whole photo when it is shown whole.
whole_polygon() {
  panel_click 1 1
  panel_click 845 1
  panel_click 845 599
  panel_double_click 1 599
  close_question
}
# slider <y> <x>: the lacquer group's track at height y (size 687, softness 729), pressed
# beside x and dragged to it (its left end is 0, its right end 141).
slider() {
  local from=$(($2 < 70 ? $2 + 30 : $2 - 30))
  xdotool mousemove $((EDITOR_X + UI_SCALE * from)) $((EDITOR_Y + UI_SCALE * $1)); sleep 0.1
  xdotool mousedown 1; sleep 0.1
  xdotool mousemove $((EDITOR_X + UI_SCALE * $2)) $((EDITOR_Y + UI_SCALE * $1)); sleep 0.1
  xdotool mouseup 1; sleep 0.2
}

# Answers what opening or closing asks, for a few seconds: unsaved work is dropped ("Don't
# save"), the scale-down question gets Yes or now and then No. Sets photo_open.
answer_questions() { # answer_questions <photo open after a Yes: 0|1>
  local shrink id name i quiet=0
  rnd 0 3; shrink=$R # drawn whatever comes, so that the sequence does not hang on timing
  for i in $(seq 12); do
    sleep 0.4
    id=$(xdotool search --onlyvisible --name "^($unsaved_caption|$question_caption)\$" 2>/dev/null |
      head -1 || true)
    if [ -z "$id" ]; then
      quiet=$((quiet + 1))
      [ "$quiet" -ge 3 ] && break
      continue
    fi
    quiet=0
    name=$(xdotool getwindowname "$id" 2>/dev/null || true)
    xdotool windowfocus "$id" 2>/dev/null; sleep 0.2
    if [ "$name" = "$unsaved_caption" ]; then
      xdotool key Tab; sleep 0.2; xdotool key space
    elif [ "$shrink" -gt 0 ]; then
      xdotool key Return # Yes: scaled down and opened
    else
      xdotool key Escape # No: the photo shown before stays
      echo "  (scale-down refused)"
      return 0
    fi
    sleep 0.4
  done
  photo_open=$1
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
  rnd 0 $((${#photos[@]} - 1))
  xdotool type --delay 10 "${photos[$R]}"
  xdotool key Return
  sleep 0.5
  answer_questions 1
  focus_editor
}
act_mirror() { need_photo; group MZ; slot 3; }
act_close() { group KN; slot 5; answer_questions 0; }
act_select() { need_photo; group ZL; rnd 2 3; slot "$R"; polygon; end_tool; }
# The whole photo selected, and now and then painted all over at once.
act_select_whole() {
  need_photo; group ZL; slot 2; whole_polygon; end_tool
  rnd 0 1
  if [ "$R" = 1 ]; then group ML; slot 10; fi
}
act_spray() { need_photo; group ML; slot 2; polygon; slot 4; random_drag; random_drag; end_tool; }
act_fill() { need_photo; group ML; slot 10; }
act_erase() { need_photo; group ML; slot 9; random_drag; end_tool; }
act_strength() {
  local y0 y1
  need_photo; group ML; slot 6; rnd 50 550; y0=$R; rnd 50 550; y1=$R
  panel_drag 700 "$y0" 700 "$y1"; end_tool
}
# Brush size, the largest and the smallest among them, and softness; then a stroke.
act_brush() {
  local x
  need_photo; group ML
  rnd 0 3
  case $R in 0) x=141 ;; 1) x=0 ;; *) rnd 0 141; x=$R ;; esac
  slider 687 "$x"
  rnd 0 141; slider 729 "$R"
  slot 4; random_drag; end_tool
}
act_tint() { need_photo; group MP; slot 2; polygon; slot 7; random_drag; end_tool; }
# The paint's or the tint's colour: a hue, a point of the field, OK.
act_colour() {
  local id hue fx fy
  need_photo
  rnd 0 1
  if [ "$R" = 1 ]; then group ML; slot 7; else group MP; slot 4; fi
  id=$(wait_window '^Colour$' 5) || fail "no colour chooser"
  rnd 10 245; hue=$R; rnd 10 230; fx=$R; rnd 10 230; fy=$R
  window_drag "$id" 275 $((hue - 3)) 275 "$hue"
  window_drag "$id" "$fx" $((fy - 3)) "$fx" "$fy"
  close_window Colour 16 274 # OK
}
act_rim() {
  need_photo
  rnd 0 1
  if [ "$R" = 1 ]; then group MF; else group MB; fi
  slot 2
  close_window Catalogue 16 228 # OK on the selected picture
  rnd 3 6; slot "$R"; random_drag; end_tool
}
act_sticker() {
  need_photo; group MN; slot 2; close_window Catalogue 16 228; slot 3; random_drag; end_tool
}
act_text() {
  need_photo; group MA; slot 2
  local id
  id=$(wait_window '^Text$' 5) || fail "no text editor"
  xdotool windowfocus "$id"; sleep 0.2
  xdotool key ctrl+a; xdotool type --delay 20 "Soak $RANDOM"; sleep 0.2
  close_window Text 28 116 # OK
  rnd 3 6; slot "$R"; random_drag; end_tool
}
act_view() { editor_click 36 638; random_drag; editor_click 106 638; random_drag; end_tool; editor_click 171 163; }
act_music() { rnd 0 3; editor_click $((760 + 41 * R)) 43; }
# Undo and redo, by key and by button, a few steps at a time.
act_undo() {
  local n i
  focus_editor; rnd 1 6; n=$R
  for i in $(seq "$n"); do
    rnd 0 1
    if [ "$R" = 1 ]; then xdotool key ctrl+z; sleep 0.3; else editor_click 577 43; fi
  done
}
act_redo() {
  local n i
  focus_editor; rnd 1 4; n=$R
  for i in $(seq "$n"); do
    rnd 0 2
    case $R in
      0) xdotool key ctrl+y; sleep 0.3 ;; 1) xdotool key ctrl+shift+z; sleep 0.3 ;;
      *) editor_click 618 43 ;;
    esac
  done
}
act_save() {
  local ext
  need_photo; group KN; slot 2
  local save
  save=$(wait_window '^Save$' 20) || fail "no save dialog"
  xdotool windowfocus "$save"; sleep 0.3
  xdotool key ctrl+a
  rnd 0 1
  if [ "$R" = 1 ]; then ext=jpg; else ext=bmp; fi
  xdotool type --delay 10 "$E2E_TMP/saved.$ext"
  xdotool key Return
  sleep 2
  rm -f "$E2E_TMP"/saved.*
}
# Printing to a PDF file, the printer a display without printers offers.
act_print() {
  need_photo; group KN; slot 3
  local id
  id=$(wait_window '^Print$' 20) || fail "no print dialog"
  xdotool windowfocus "$id"; sleep 0.3
  xdotool key alt+f; sleep 0.2; xdotool key ctrl+a
  xdotool type --delay 10 "$E2E_TMP/printed.pdf"; sleep 0.2
  xdotool key Return
  local i
  for i in $(seq 40); do
    [ -s "$E2E_TMP/printed.pdf" ] && break
    sleep 0.5
  done
  [ -s "$E2E_TMP/printed.pdf" ] || fail "printing wrote no PDF (seed $seed)"
  rm -f "$E2E_TMP/printed.pdf"
}
# Opening and closing start a fresh history; the other actions let it grow towards its budget.
actions=(act_open act_mirror act_close act_select act_select act_select_whole act_spray
  act_spray act_fill act_erase act_strength act_brush act_brush act_tint act_colour act_rim act_rim
  act_sticker act_text act_view act_music act_undo act_undo act_redo act_save act_print)

# The editor answers when a click on its quit button brings the question within 15 s; No
# keeps it running.
answering() {
  editor_click 1016 8
  local box
  box=$(wait_window "^($question_caption|$unsaved_caption)\$" 15) || return 1
  xdotool windowfocus "$box"; sleep 0.2; xdotool key Escape; sleep 0.3
}
# A dialog or tool window an action left open (a click that missed under load) is closed,
# so that the next actions reach the editor; it is logged, not failed.
tidy() {
  local name id
  for name in Open Save Print Catalogue Text Colour "$question_caption" \
    "$unsaved_caption"; do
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
# What the undo history holds, as the editor last reported it (see CARSTYLER_REPORT_HISTORY).
history_kb() {
  local line
  line=$(grep -a '^history-bytes ' "$E2E_TMP/app.log" | tail -1 || true)
  line=${line#history-bytes }
  echo $((${line:-0} / 1024))
}

# The editor reports its history's bytes on stderr at every change of the history.
export CARSTYLER_REPORT_HISTORY=1
start_editor
start=$(date +%s)
end=$((start + minutes * 60))
warmup=$((minutes * 10)) # a sixth of the run, in seconds
[ "$warmup" -lt 120 ] && warmup=120
echo "seconds,rss_kb,history_kb,rest_kb" >"$memory_csv"
warm_peak=0 peak=0 rss_peak=0 history_peak=0 count=0 next_sample=0 next_probe=$((start + 60))
echo "soak: $minutes min, seed $seed (SOAK_SEED=$seed replays it), memory samples in $memory_csv"
while [ "$(date +%s)" -lt "$end" ]; do
  rnd 0 $((${#actions[@]} - 1))
  action=${actions[$R]}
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
    # The history may grow to its budget by design; what a leak would show is the rest.
    rss=$(rss_kb)
    history=$(history_kb)
    rest=$((rss - history))
    echo "$((now - start)),$rss,$history,$rest" >>"$memory_csv"
    [ "$rss" -gt "$rss_peak" ] && rss_peak=$rss
    [ "$history" -gt "$history_peak" ] && history_peak=$history
    if [ $((now - start)) -le "$warmup" ]; then
      [ "$rest" -gt "$warm_peak" ] && warm_peak=$rest
    else
      [ "$rest" -gt "$peak" ] && peak=$rest
      [ "$rest" -le $((warm_peak + growth_mb * 1024)) ] ||
        fail "memory besides the history grew to $((rest / 1024)) MB (resident $((rss / 1024)) MB, history $((history / 1024)) MB), warm-up peak $((warm_peak / 1024)) MB (seed $seed)"
    fi
    next_sample=$((now + 10))
  fi
done
answering || fail "the editor stopped answering at the end (seed $seed)"
echo "soak: $count actions; resident memory besides the history: warm-up peak" \
  "$((warm_peak / 1024)) MB, later peak $((peak / 1024)) MB; resident peak $((rss_peak / 1024))" \
  "MB, history peak $((history_peak / 1024)) MB"
quit_app
echo ok
