# A phone photo as phones store it: 4000x3000 lying on its side with EXIF orientation 6.
# Opened through the real dialog and answered Yes, it shows upright and fitted.
source "$(dirname "$0")/lib.sh"

# Upright it is 3000x4000: red above, blue below. Stored turned a quarter anticlockwise.
upright="$E2E_TMP/upright.png"
stored="$E2E_TMP/stored.jpg"
photo="$E2E_TMP/phone.jpg"
convert -size 3000x2000 xc:'rgb(255,0,0)' -size 3000x2000 xc:'rgb(0,0,255)' -append "$upright"
convert "$upright" -rotate -90 -quality 90 "$stored"
[ "$(identify -format %wx%h "$stored")" = 4000x3000 ] || fail "fixture not stored on its side"
# An APP1 block with the orientation (6: turn a quarter clockwise to show) after the start marker.
{
  head -c 2 "$stored"
  printf '\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00\x00\x00\x00\x00'
  tail -c +3 "$stored"
} >"$photo"

question=$(grep -i '^Pytanie *=' "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//')

start_editor
panel_still # the empty panel drawn, however busy the machine
background=$(panel_pixel 100 300)
open_photo "$photo"
box=$(wait_window "^$question\$" 10) || fail "no question before shrinking"
focus_window "$box"
xdotool key y # Yes

# Upright 1536x2048 on the 847x601 panel: zoom 601/2048, 450 pixels wide, centred.
shows 423 100 255,0,0 || fail "top is not red (not upright?): $(panel_pixel 423 100)"
near "$(panel_pixel 423 500)" 0,0,255 || fail "bottom is not blue (not upright?): $(panel_pixel 423 500)"
near "$(panel_pixel 205 450)" 0,0,255 20 || fail "photo narrower than fitted: $(panel_pixel 205 450)"
near "$(panel_pixel 640 450)" 0,0,255 20 || fail "photo narrower than fitted: $(panel_pixel 640 450)"
near "$(panel_pixel 100 300)" "$background" 12 || fail "photo wider than fitted (lying on its side?)"
near "$(panel_pixel 190 450)" "$background" 12 || fail "photo not centred: $(panel_pixel 190 450)"
near "$(panel_pixel 658 450)" "$background" 12 || fail "photo not centred: $(panel_pixel 658 450)"

quit_app
echo ok
