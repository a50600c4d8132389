# A user's habits on a 1920x1080 desktop: the wheel zooms about the pointer, Fit shows the
# whole photo again, a wrong corner of an outline is taken back with Backspace, and Ctrl+E
# saves the picture.
set -euo pipefail

# A screen of our own at 1920x1080 (the suite's display is smaller).
if [ -z "${CARSTYLER_FULL_HD_DISPLAY:-}" ]; then
  exec env CARSTYLER_SCREEN=1920x1080x24 CARSTYLER_FULL_HD_DISPLAY=1 \
    bash "$(dirname "$0")/../support/own_display.sh" bash "$0" "$@"
fi

source "$(dirname "$0")/lib.sh"
[ "$(xdotool getdisplaygeometry)" = "1920 1080" ] || fail "screen is $(xdotool getdisplaygeometry)"

# A grey 1600x1200 photo with a red 40x40 square centred on photo point (1000, 400). Fitted,
# the zoom is 601/1200 and the photo starts 22.85 panel pixels from the left: the square's
# centre shows at panel (524, 200) and is 20 panel pixels wide.
photo="$E2E_TMP/marked.png"
convert -size 1600x1200 xc:'rgb(100,100,100)' -fill 'rgb(255,0,0)' \
  -draw 'rectangle 980,380 1019,419' "$photo"
red=255,0,0 grey=100,100,100

start_editor
open_photo "$photo"
shows 524 200 $red || fail "the square is not where the fitted view puts it"
shows 538 200 $grey || fail "beside the square: $(panel_pixel 538 200)"

# Three notches up with the pointer on the square: zoom 0.8, the square under the pointer
# grows around it (to 32 panel pixels) and stays there.
xdotool mousemove $(panel_point 524 200); sleep 0.3
xdotool click 4; sleep 0.2; xdotool click 4; sleep 0.2; xdotool click 4
panel_still
for at in "524 200" "538 200" "510 200" "524 214" "524 186"; do
  near "$(panel_pixel $at)" $red 6 || fail "after the wheel, panel $at shows $(panel_pixel $at)"
done

# Fit, under 1:1: the whole photo again.
editor_click 171 190
away
panel_still
shows 524 200 $red || fail "Fit: the square moved"
shows 538 200 $grey || fail "Fit: the zoom did not go back"

# An outline around most of the photo with one wrong corner out to the right, taken back.
group ZL
slot 3
panel_click 100 100
panel_click 700 100
panel_click 760 560 # wrong
xdotool key BackSpace; sleep 0.3
panel_click 700 500
panel_double_click 100 500

# Fill (the paint group's tenth slot, at the top of its column) lacquers the whole body
# selection: the wrong corner's triangle (x 700..723 at y 300) stays bare.
group ML
fill_slot
away

# Ctrl+E saves the picture where the dialog is told.
xdotool key ctrl+e
save_in_dialog "$E2E_TMP/styled.png"
[ "$(identify -format '%m %wx%h' "$E2E_TMP/styled.png")" = "PNG 1600x1200" ] ||
  fail "saved $(identify -format '%m %wx%h' "$E2E_TMP/styled.png")"
# Panel (650, 300) is photo (1252, 599), inside; panel (712, 300) is photo (1376, 599).
inside=$(pixel "$E2E_TMP/styled.png" 1252 599)
outside=$(pixel "$E2E_TMP/styled.png" 1376 599)
near "$inside" $grey 10 && fail "no lacquer inside the outline: $inside"
near "$outside" $grey 4 || fail "lacquer where the wrong corner was: $outside"

quit_app
echo PASS
