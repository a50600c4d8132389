#!/usr/bin/env bash
# Idle CPU and resident memory of the real program with a 2048x2048 photo and 20 placed rims,
# nothing moving: CPU time from /proc/<pid>/stat over a quiet period, VmRSS at its end.
# Run under Xvfb with CARSTYLER_APP_DIR set (as the end-to-end tests are), e.g.
#   CARSTYLER_APP_DIR=build/bin xvfb-run -a -s "-screen 0 1280x1024x24" bench/idle_cpu_and_memory.sh [seconds]
# The open dialog stays alive after the open and watches every folder on the typed path: a
# photo under the shared /tmp, where compilers and tests come and go, keeps it busy with
# their files. The photo's folder lies in a quiet place (the build folder) instead.
quiet_dir=${IDLE_TMPDIR:-$(cd "$(dirname "$0")/.." && pwd)/build-idle}
mkdir -p "$quiet_dir"
export TMPDIR="$quiet_dir"
source "$(dirname "$0")/../tests/e2e/lib.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
quiet=${1:-20}

photo="$E2E_TMP/photo.jpg"
convert -size 2048x2048 gradient:'rgb(40,80,160)-rgb(200,120,60)' -attenuate 0.3 +noise Gaussian \
  -quality 90 "$photo"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$APP_PID/stat"; }
rss_mb() { awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$APP_PID/status"; }
# idle_cpu <label>: CPU share of one core over the quiet period, and memory, printed.
idle_cpu() {
  xdotool mousemove $((EDITOR_X + 600)) $((EDITOR_Y + 40)); sleep 2
  local t0 t1
  t0=$(cpu_ticks); sleep "$quiet"; t1=$(cpu_ticks)
  awk -v d=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v s="$quiet" -v l="$1" -v m="$(rss_mb)" \
    'BEGIN { printf "%-28s idle CPU %5.2f %% of a core over %d s, resident %d MB\n", l, 100 * d / hz / s, s, m }'
}

start_editor
idle_cpu "no photo"
open_photo "$photo"
idle_cpu "2048x2048 photo"

# Rims; the first click after the open dialog only brings the editor back to the front.
editor_click 700 118
editor_click 700 118
for _ in $(seq 20); do
  editor_click 36 410 # slot 2: the element chooser
  chooser=$(wait_window '^Catalogue$' 10) || fail "no element chooser"
  eval "$(xdotool getwindowgeometry --shell "$chooser")"
  xdotool mousemove $((X + 56)) $((Y + 56)); sleep 0.2; xdotool click 1; sleep 0.3
  xdotool mousemove $((X + 16)) $((Y + 228)); sleep 0.2; xdotool click 1; sleep 0.5
done
# After an edit the editor writes its recovery copy once (within about 35 s, then seconds of
# PNG encoding on a thread): that is not idling, so the quiet period starts after it.
sleep 45
idle_cpu "photo + 20 rims"

# A selection over the middle of the photo: in the Selection group its veil pulses.
group ZL
slot 3
panel_click 200 150
panel_click 600 150
panel_click 600 450
panel_double_click 200 450
sleep 45
idle_cpu "pulsing selection veil"

# Most of the photo selected (580 x 580 panel pixels, as a car body on a larger screen).
panel_click 130 10
panel_click 710 10
panel_click 710 590
panel_double_click 130 590
sleep 45
idle_cpu "veil over most of the photo"
quit_app
