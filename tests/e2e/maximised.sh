# The editor as it starts on a 1920x1080 desktop, maximised: a photo fitted on the large
# panel, the wheel zooms about the pointer and Fit shows the whole photo again, an outline
# with a wrong corner taken back by Backspace is lacquered, Ctrl+E saves the picture and the
# hint line says where it went.
# Every position comes from the window's size, as the editor lays itself out.
set -euo pipefail

# A screen of our own at 1920x1080 (the suite's display is smaller).
if [ -z "${CARSTYLER_FULL_HD_DISPLAY:-}" ]; then
  exec env CARSTYLER_SCREEN=1920x1080x24 CARSTYLER_FULL_HD_DISPLAY=1 \
    bash "$(dirname "$0")/../support/own_display.sh" bash "$0" "$@"
fi

export CARSTYLER_E2E_FULL_SCREEN=1 # keep the window as it starts
source "$(dirname "$0")/lib.sh"

# A grey 2000x1000 photo with a red 40x40 square centred on photo point (1000, 400). It is
# wider than the panel's shape, so it fits the panel's width and fills it at any larger zoom.
photo="$E2E_TMP/marked.png"
convert -size 2000x1000 xc:'rgb(100,100,100)' -fill 'rgb(255,0,0)' \
  -draw 'rectangle 980,380 1019,419' "$photo"
red=255,0,0 grey=100,100,100

# Started with the photo named on the command line, as a file manager opens it: the first
# frames come before the window manager maximises the window, and the panel must still show
# the whole fitted photo once it has.
start_editor "" "$photo"
[ "$EDITOR_W $EDITOR_H" = "1920 1080" ] || fail "the editor is ${EDITOR_W}x$EDITOR_H, not maximised"
echo "panel ${PANEL_W}x$PANEL_H"

# at <photo x> <photo y>: the panel point showing it once the photo is fitted: the whole photo,
# centred, as large as the panel allows.
at() {
  awk -v w="$PANEL_W" -v h="$PANEL_H" -v x="$1" -v y="$2" 'BEGIN {
    z = w / 2000 < h / 1000 ? w / 2000 : h / 1000
    printf "%d %d\n", (w - 2000 * z) / 2 + x * z, (h - 1000 * z) / 2 + y * z }'
}

panel_still
shows $(at 1000 400) $red || fail "the square is not where the fitted view puts it"
shows $(at 1000 440) $grey || fail "below the square: $(panel_pixel $(at 1000 440))"
shows $(at 1040 400) $grey || fail "right of the square: $(panel_pixel $(at 1040 400))"
shows $(at 40 600) $grey || fail "the photo's left edge: $(panel_pixel $(at 40 600))"
shows $(at 1960 960) $grey || fail "the photo's far corner: $(panel_pixel $(at 1960 960))"

# The hint line's place in the title bar, before anything was saved.
hint_area() {
  screenshot "$E2E_TMP/screen.png"
  convert "$E2E_TMP/screen.png" -crop $((UI_SCALE * 262))x$((UI_SCALE * 56))+$((EDITOR_X + UI_SCALE * 290))+$((EDITOR_Y + UI_SCALE * 20)) +repage "$1"
}
hint_area "$E2E_TMP/hint-before.png"

# Three notches up with the pointer on the square: it grows about the pointer and stays
# under it. Fitted, the square is 35 panel pixels wide; 20 pixels from its middle is grey
# before the wheel and red after.
read -r sx sy <<<"$(at 1000 400)"
xdotool mousemove $(panel_point "$sx" "$sy") sleep 0.3 click 4 sleep 0.2 click 4 sleep 0.2 click 4
panel_still
for d in "0 0" "20 0" "-20 0" "0 20" "0 -20"; do
  read -r dx dy <<<"$d"
  near "$(panel_pixel $((sx + dx)) $((sy + dy)))" $red 6 ||
    fail "after the wheel, panel $((sx + dx)),$((sy + dy)) shows $(panel_pixel $((sx + dx)) $((sy + dy)))"
done

# Fit, under 1:1: the whole photo again.
editor_click 171 190
away
panel_still
shows $(at 1000 400) $red || fail "Fit: the square moved"
shows $(at 1000 440) $grey || fail "Fit: the zoom did not go back"

# An outline around the photo's middle with one wrong corner out to the right, taken back,
# then Fill (the paint group's slot above its title).
group ZL
slot 3
panel_click $(at 400 300)
panel_click $(at 1200 300)
panel_click $(at 1500 600) # wrong
xdotool key BackSpace
sleep 0.3
panel_click $(at 1200 900)
panel_double_click $(at 400 900)
group ML
fill_slot
away

# Saved into a folder of its own, so the hint's path is told apart from the photo's.
saved="$E2E_TMP/out/styled.png"
mkdir -p "$E2E_TMP/out"
xdotool key ctrl+e
save_in_dialog "$saved"
[ "$(identify -format '%m %wx%h' "$saved")" = "PNG 2000x1000" ] ||
  fail "saved $(identify -format '%m %wx%h' "$saved")"
inside=$(pixel "$saved" 800 600)
outside=$(pixel "$saved" 200 600)
near "$inside" $grey 10 && fail "no lacquer inside the outline: $inside"
near "$outside" $grey 4 || fail "lacquer outside the outline: $outside"
wrong=$(pixel "$saved" 1300 600)
near "$wrong" $grey 4 || fail "lacquer where the wrong corner was: $wrong"

# The hint line came up in its place with its accent edge, and says where the file went.
hint_area "$E2E_TMP/hint-after.png"
changed=$(compare -metric AE "$E2E_TMP/hint-before.png" "$E2E_TMP/hint-after.png" null: 2>&1 || true)
[ "${changed%% *}" -gt $((1500 * UI_SCALE * UI_SCALE)) ] || fail "no hint after saving: $changed pixels changed"
near "$(pixel "$E2E_TMP/hint-after.png" $((UI_SCALE * 1)) $((UI_SCALE * 28)))" 255,154,30 30 ||
  fail "the hint's edge shows $(pixel "$E2E_TMP/hint-after.png" $((UI_SCALE * 1)) $((UI_SCALE * 28)))"

# Read back by OCR: light text on the dark header, enlarged and inverted. OCR may misread a
# letter of the temporary folder's random name, or a slash, so the whole line must match
# closely and end in the folder and file names.
convert "$E2E_TMP/hint-after.png" -crop +$((UI_SCALE * 6))+0 +repage -colorspace Gray \
  -scale $((300 / UI_SCALE))% -negate "$E2E_TMP/hint-ocr.png"
said=$(tesseract "$E2E_TMP/hint-ocr.png" - --psm 6 2>/dev/null | tr -d ' \n')
expected=$(sed -n 's/^PodpowiedzZapisano=//p' "$CARSTYLER_APP_DIR/lang.ini" | sed "s|%1|$saved|" | tr -d ' \n')
echo "hint read: $said"
python3 - "$said" "$expected" <<'PY' || fail "the hint says \"$said\", not \"$expected\""
import difflib, re, sys
said, expected = sys.argv[1], sys.argv[2]
sys.exit(0 if re.search(r"out.?styled\.png$", said)
         and difflib.SequenceMatcher(None, said, expected).ratio() >= 0.85 else 1)
PY

quit_app
echo PASS
