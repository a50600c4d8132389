# A new rim on a shipped sample photo, at the fitted view, is about as large as the car's own
# rims (about 68 panel pixels here): an eighth of the photo's shorter side, 66 pixels.
source "$(dirname "$0")/lib.sh"

start_editor
open_photo "$CARSTYLER_APP_DIR/sample/red-coupe.jpg"

# The panel as it shows now, 847 x 601 editor pixels at the panel's corner, at any UI_SCALE.
panel_shot() {
  sleep 0.4
  screenshot "$E2E_TMP/shot.png"
  convert "$E2E_TMP/shot.png" -crop $((UI_SCALE * 847))x$((UI_SCALE * 601))+$((EDITOR_X + UI_SCALE * 162))+$((EDITOR_Y + UI_SCALE * 154)) \
    +repage -resize $((100 / UI_SCALE))% "$1"
}
away
panel_shot "$E2E_TMP/before.png"
group MF
place_first
away
panel_still
panel_shot "$E2E_TMP/after.png"

box=$(convert "$E2E_TMP/before.png" "$E2E_TMP/after.png" -compose difference -composite \
  -colorspace gray -threshold 6% -format "%@" info:)
read -r w h x y <<<"$(sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 \3 \4/' <<<"$box")"
echo "new rim: $w x $h at $x,$y"
[ "$w" -ge 58 ] && [ "$w" -le 74 ] && [ "$h" -ge 58 ] && [ "$h" -le 74 ] || fail "rim size $w x $h"
cx=$((x + w / 2)) cy=$((y + h / 2))
[ "$cx" -ge 416 ] && [ "$cx" -le 431 ] && [ "$cy" -ge 293 ] && [ "$cy" -le 308 ] ||
  fail "rim not centred: $cx,$cy"

quit_app
echo ok
