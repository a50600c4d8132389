# The red sample coupe selected with one drag of the smart tool, through the real program. The
# selection is read back exactly from the project file (its selection layer) and measured
# against the body mask the content generator draws: one drag covers the body; a right stroke
# across the front wheel takes the wheel out; undo brings the selection of the drag back.
source "$(dirname "$0")/lib.sh"

mask="$CARSTYLER_BINARY_DIR/content/masks/red-coupe.png"
[ -s "$mask" ] || fail "no body mask at $mask"
project="$E2E_TMP/smart.ora"

start_editor
open_photo "$CARSTYLER_APP_DIR/sample/red-coupe.jpg"
away

# The 1600x1000 photo is fitted into the 847x601 panel: zoom 847/1600, 36 pixels from the top.
to_panel() { awk -v x="$1" -v y="$2" 'BEGIN { z = 847 / 1600; printf "%d %d", x * z + 0.5, 36 + y * z + 0.5 }'; }

# selection: saves the project (the first time under its name) and leaves its selection
# layer's coverage as a grey picture in selection.png.
selection() {
  local before=0
  [ -f "$project" ] && before=$(stat -c %Y%N "$project")
  xdotool key ctrl+s
  if [ "$before" = 0 ]; then
    local save
    save=$(wait_window '^Save project$' 10) || fail "no dialog asking for the project's name"
    xdotool windowfocus "$save"; sleep 0.3
    xdotool type --delay 10 "$project"
    xdotool key Return
  fi
  for _ in $(seq 100); do
    [ -s "$project" ] && [ "$(stat -c %Y%N "$project")" != "$before" ] && break
    sleep 0.2
  done
  sleep 0.5
  rm -rf "$E2E_TMP/unzipped"
  unzip -q -o "$project" carstyler/layers/selection.png -d "$E2E_TMP/unzipped" ||
    fail "no selection layer in the project"
  convert "$E2E_TMP/unzipped/carstyler/layers/selection.png" -alpha extract "$E2E_TMP/selection.png"
}
# iou: the selected pixels (coverage of at least a half) against the body mask, in thousandths.
iou() {
  local both either
  both=$(convert "$E2E_TMP/selection.png" "$mask" -threshold 50% -compose multiply -composite \
    -format "%[fx:int(mean*w*h+0.5)]" info:)
  either=$(convert "$E2E_TMP/selection.png" "$mask" -threshold 50% -compose lighten -composite \
    -format "%[fx:int(mean*w*h+0.5)]" info:)
  echo $((1000 * both / either))
}
# hub_selected: whether most of the front wheel's hub is selected.
hub_selected() {
  [ "$(convert "$E2E_TMP/selection.png" -crop 40x40+364+760 +repage -threshold 50% \
    -format "%[fx:int(mean*100)]" info:)" -ge 50 ]
}

# The body's bounds from its mask, grown by 5 %: the rectangle a user drags around the car.
read -r bw bh bx by <<<"$(convert "$mask" -threshold 50% -format "%@" info: |
  sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 \3 \4/')"
read -r x0 y0 <<<"$(to_panel $((bx - bw / 20)) $((by - bh / 20)))"
read -r x1 y1 <<<"$(to_panel $((bx + bw + bw / 20)) $((by + bh + bh / 20)))"

editor_click 382 118 # selection group
slot 6               # the smart tool
panel_drag "$x0" "$y0" "$x1" "$y1"
sleep 1
panel_still
selection
drag=$(iou)
echo "one drag: IoU with the body $drag/1000"
[ "$drag" -ge 850 ] || fail "one drag covers the body only $drag/1000"
hub_selected || fail "the front wheel's hub is not selected after the drag"

# A right stroke across the front wheel's hub: "this does not belong".
read -r wx0 wy <<<"$(to_panel 330 780)"
read -r wx1 _ <<<"$(to_panel 440 780)"
xdotool mousemove $(panel_point "$wx0" "$wy"); sleep 0.2
xdotool mousedown 3; sleep 0.2
for x in $(seq "$wx0" 6 "$wx1"); do xdotool mousemove $(panel_point "$x" "$wy"); sleep 0.03; done
xdotool mouseup 3
sleep 1
panel_still
selection
hub_selected && fail "the wheel stayed selected after the right stroke"
echo "and a right stroke on the wheel: IoU with the body $(iou)/1000"

xdotool key ctrl+z
sleep 0.5
selection
hub_selected || fail "undoing the stroke did not bring the wheel back"
[ "$(iou)" = "$drag" ] || fail "undo gave another selection than the drag's: $(iou)/1000"

quit_app
echo ok
