# A 200% desktop: the panel draws the photo over its whole fitted area at device resolution,
# the mouse lands where it is pointed, and the saved picture is the photo's own pixels.
if [ -z "${CARSTYLER_HIDPI_DISPLAY:-}" ]; then
  exec env CARSTYLER_SCREEN=2560x2048x24 CARSTYLER_HIDPI_DISPLAY=1 QT_SCALE_FACTOR=2 \
    bash "$(dirname "$0")/../support/own_display.sh" bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

# An 800x600 photo in four coloured quarters: it opens at zoom 1, centred on the panel.
photo="$E2E_TMP/quarters.png"
convert \( -size 400x300 xc:'rgb(200,40,40)' xc:'rgb(40,200,40)' +append \) \
  \( -size 400x300 xc:'rgb(40,40,200)' xc:'rgb(220,220,220)' +append \) -append "$photo"

start_editor
open_photo "$photo"
screenshot "$E2E_TMP/before.png"
at() { pixel "$1" $(panel_point "$2" "$3"); }
for point in "224 150 200,40,40" "624 150 40,200,40" "224 450 40,40,200" "624 450 220,220,220"; do
  read -r x y colour <<<"$point"
  [ "$(at "$E2E_TMP/before.png" "$x" "$y")" = "$colour" ] ||
    fail "panel point $x,$y shows $(at "$E2E_TMP/before.png" "$x" "$y"), expected $colour"
done

# Save as BMP: the picture is the photo, pixel for pixel, as at scale 1.
save_picture "$E2E_TMP/saved.bmp"
[ "$(compare -metric AE "$photo" "$E2E_TMP/saved.bmp" null: 2>&1)" = "0" ] ||
  fail "the picture saved at scale 2 differs from the photo"

# A rectangle outlined with the mouse: the selection veil starts at its edges.
editor_click 382 118
editor_click 106 410
panel_click 200 150
panel_click 600 150
panel_click 600 450
panel_double_click 200 450
# The veil shows once the frames after the double click are drawn.
veiled() {
  screenshot "$E2E_TMP/after.png"
  [ "$(at "$E2E_TMP/after.png" 210 300)" != "$(at "$E2E_TMP/before.png" 210 300)" ]
}
wait_for 10 veiled || true
for point in "210 300" "590 300" "400 160" "400 440"; do
  read -r x y <<<"$point"
  [ "$(at "$E2E_TMP/after.png" "$x" "$y")" != "$(at "$E2E_TMP/before.png" "$x" "$y")" ] ||
    fail "no veil inside the outline at $x,$y"
done
for point in "190 300" "610 300" "400 140" "400 460"; do
  read -r x y <<<"$point"
  near "$(at "$E2E_TMP/after.png" "$x" "$y")" "$(at "$E2E_TMP/before.png" "$x" "$y")" 3 ||
    fail "veil outside the outline at $x,$y"
done

quit_app
echo ok
