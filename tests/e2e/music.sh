# The real program plays its first track through SDL's disk driver; dragging the volume knob to
# the left end silences it; the exit question still ends the program. Without any sound device
# the program starts and ends the same.
source "$(dirname "$0")/lib.sh"

# peak <raw file> [skip bytes]: the largest sample of 16-bit stereo 44.1 kHz sound, 0..1.
peak() {
  tail -c +$(( ${2:-0} + 1 )) "$1" >"$E2E_TMP/part.raw"
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$E2E_TMP/part.raw" -n stat 2>&1 |
    awk '/Maximum amplitude/ {print $3}'
}
loud() { awk -v p="$1" 'BEGIN {exit !(p > 0.05)}'; }

raw="$E2E_TMP/out.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" start_app "$CARSTYLER_APP_DIR/carstyler"
editor=$(wait_window 'CarStyler$')
sleep 2
editor_design_size "$editor"
eval "$(xdotool getwindowgeometry --shell "$editor")"
EDITOR_X=$X EDITOR_Y=$Y
[ -s "$raw" ] || fail "no sound written"
loud "$(peak "$raw")" || fail "the first track is silent: peak $(peak "$raw")"

# The knob starts at the right end (track at 771, knob 29 wide, offset 65); drag it left.
xdotool mousemove $((X + 771 + 65 + 15)) $((Y + 70)); sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove $((X + 771 + 40)) $((Y + 70)); sleep 0.1
xdotool mousemove $((X + 700)) $((Y + 70)); sleep 0.2
xdotool mouseup 1
sleep 0.3
after=$(stat -c %s "$raw")
sleep 1.5
quiet=$(peak "$raw" "$after")
[ "$quiet" = "0.000000" ] || fail "volume 0 still sounds: peak $quiet"

quit_app

# No sound device at all: start-up goes on, the exit question still ends the program.
SDL_AUDIODRIVER=no-such-driver start_app "$CARSTYLER_APP_DIR/carstyler"
editor=$(wait_window 'CarStyler$') || fail "editor did not appear without a sound device"
sleep 1
editor_design_size "$editor"
eval "$(xdotool getwindowgeometry --shell "$editor")"
EDITOR_X=$X EDITOR_Y=$Y
quit_app
echo ok
