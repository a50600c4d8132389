# The spray with no body selection: a hint in the title bar, no pixel changed. The brush
# outline around the pointer: its radius on screen is the size times the zoom, measured
# from the screenshot. Crops and distances are in the editor's pixels at any UI_SCALE.
source "$(dirname "$0")/lib.sh"

# A 1600x1200 grey photo with two dark bands 200 pixels apart about its middle: it opens
# fitted at zoom 601/1200, and the bands' distance on screen tells the zoom (also at 1:1,
# which keeps the middle in view).
photo="$E2E_TMP/grey.png"
convert -size 1600x1200 xc:'rgb(100,100,100)' -fill black -draw 'rectangle 700,0 703,1199' \
  -draw 'rectangle 900,0 903,1199' "$photo"

start_editor
open_photo "$photo"
away
# panel_shot <file>: the drawing panel as it shows now.
panel_shot() {
  sleep 0.4
  screenshot "$E2E_TMP/full.png"
  convert "$E2E_TMP/full.png" -crop $((UI_SCALE * 847))x$((UI_SCALE * 601))+$((EDITOR_X + UI_SCALE * 162))+$((EDITOR_Y + UI_SCALE * 154)) \
    +repage "$1"
}
panel_shot "$E2E_TMP/panel-before.png"

# hint_area <file>: the title bar's free part, where the hint line shows.
hint_area() {
  screenshot "$E2E_TMP/full.png"
  convert "$E2E_TMP/full.png" -crop $((UI_SCALE * 262))x$((UI_SCALE * 56))+$((EDITOR_X + UI_SCALE * 290))+$((EDITOR_Y + UI_SCALE * 20)) \
    +repage "$1"
}
hint_area "$E2E_TMP/hint-before.png"

# Paint group, spray gun, one press and a short stroke in the middle of the photo.
group ML
slot 4
panel_drag 380 300 460 320
hint_area "$E2E_TMP/hint-after.png"
changed=$(compare -metric AE "$E2E_TMP/hint-before.png" "$E2E_TMP/hint-after.png" null: 2>&1 || true)
echo "hint area: $changed pixels changed"
[ "${changed%% *}" -gt $((500 * UI_SCALE * UI_SCALE)) ] || fail "no hint after spraying without a selection"
away
panel_shot "$E2E_TMP/panel-after.png"
changed=$(compare -metric AE "$E2E_TMP/panel-before.png" "$E2E_TMP/panel-after.png" null: 2>&1 || true)
[ "${changed%% *}" = "0" ] || fail "spraying without a selection changed $changed panel pixels"

# row <panel y>: the screen row across the panel as "r,g,b" lines, one per panel x.
row() {
  screenshot "$E2E_TMP/row.png"
  convert "$E2E_TMP/row.png" -crop $((UI_SCALE * 847))x1+$((EDITOR_X + UI_SCALE * 162))+$((EDITOR_Y + UI_SCALE * (154 + $1))) +repage \
    -depth 8 txt:- | awk -F'[()]' 'NR > 1 { gsub(/ /, "", $2); print $2 }'
}
# outline_radius <panel x> <panel y>: with the pointer there, how far to the right the light
# ring lies.
outline_radius() {
  xdotool mousemove $(panel_point $(($1 - 1)) "$2") sleep 0.1 mousemove $(panel_point "$1" "$2") sleep 0.5
  row "$2" | awk -F, -v x0=$((UI_SCALE * $1)) -v k="$UI_SCALE" \
    'NR - 1 > x0 && $1 > 200 && $2 > 200 && $3 > 200 { print int((NR - 1 - x0) / k); exit }'
}
# shown_zoom: the bands' distance on screen over their 200 photo pixels, in thousandths.
shown_zoom() {
  row 300 | awk -F, -v k="$UI_SCALE" '{ dark = $1 < 20 } dark && grey { at[n++] = NR }
    { grey = $1 >= 95 && $1 <= 105 } END { if (n == 2) printf "%d", (at[1] - at[0]) * 1000 / (200 * k) }'
}
# size_knob <track x>: a drag on the size track from its left end to x.
size_knob() {
  xdotool mousemove $((EDITOR_X + UI_SCALE * 40)) $((EDITOR_Y + UI_SCALE * 687)) sleep 0.2 mousedown 1 sleep 0.1 \
    mousemove $((EDITOR_X + UI_SCALE * $1)) $((EDITOR_Y + UI_SCALE * 687)) sleep 0.1 mouseup 1 sleep 0.3
}
# expect_radius <photo radius> <zoom in thousandths> <measured>
expect_radius() {
  local want=$(($1 * $2 / 1000))
  echo "size $1 at zoom $2/1000: ring at $3, expected $want"
  [ -n "$3" ] && [ $(($3 - want)) -ge -2 ] && [ $(($3 - want)) -le 2 ] ||
    fail "outline radius ${3:-none} for size $1 at zoom $2/1000, expected $want"
}

# Knob Left 49 is size 17, Left 95 size 144 (the track's squared scale).
zoom=$(shown_zoom)
echo "fitted zoom: $zoom/1000"
[ "$zoom" -ge 490 ] && [ "$zoom" -le 510 ] || fail "the photo is not fitted at zoom 0.5: $zoom"
size_knob 53
expect_radius 17 "$zoom" "$(outline_radius 600 300)"
size_knob 99
expect_radius 144 "$zoom" "$(outline_radius 600 300)"

# At 1:1 (about the panel's centre) the ring doubles with the photo.
editor_click 171 163
away
zoom=$(shown_zoom)
echo "zoom after 1:1: $zoom/1000"
[ "$zoom" -ge 990 ] && [ "$zoom" -le 1010 ] || fail "1:1 did not show the photo at zoom 1: $zoom"
expect_radius 144 "$zoom" "$(outline_radius 500 300)"

# The eraser shows it too; off the panel it goes.
slot 9
expect_radius 144 "$zoom" "$(outline_radius 500 300)"
away
[ -z "$(row 300 | awk -F, '$1 > 200 && $2 > 200 && $3 > 200')" ] || fail "outline left behind off the panel"

quit_app
echo ok
