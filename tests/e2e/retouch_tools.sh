# Outline the car in the selection group, spray it in the paint group, erase, lower the
# strength, tint a window, all with the mouse on a shipped sample photo.
source "$(dirname "$0")/lib.sh"

start_editor

open_photo "$CARSTYLER_APP_DIR/sample/red-coupe.jpg"

# The panel before any retouching, to compare against.
screenshot "$E2E_TMP/before.png"
before() { pixel "$E2E_TMP/before.png" $((EDITOR_X + 162 + $1)) $((EDITOR_Y + 154 + $2)); }
[ "$(before 300 300)" != "$(before 20 20)" ] || fail "no photo on the panel"

# sprayed <"r,g,b">: the black lacquer (the colour after opening a photo) over that photo pixel,
# on a body whose typical tone is the median grey under the selection below.
[ -x "${LACQUER_COLOUR:-}" ] || fail "LACQUER_COLOUR does not name the lacquer_colour helper"
body_grey=$(convert "$E2E_TMP/before.png" -crop 450x300+$((EDITOR_X + 362))+$((EDITOR_Y + 304)) \
  +repage -depth 8 txt:- | sed -nE 's/^[0-9]+,[0-9]+: *\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p' |
  awk '{ print int(($1 + $2 + $3) / 3) }' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
sprayed() { "$LACQUER_COLOUR" 000000 "$1" "$body_grey"; }
# mix <"r,g,b"> <"r,g,b"> <percent of the first>
mix() {
  local a b
  IFS=, read -r -a a <<<"$1"
  IFS=, read -r -a b <<<"$2"
  echo "$(((a[0] * $3 + b[0] * (100 - $3)) / 100)),$(((a[1] * $3 + b[1] * (100 - $3)) / 100)),$(((a[2] * $3 + b[2] * (100 - $3)) / 100))"
}

# Selection group, slot 3: a rectangle over the car, closed by a double click.
editor_click 382 118
editor_click 106 410
panel_click 200 150
panel_click 650 150
panel_click 650 450
panel_double_click 200 450
veil=$(panel_pixel 400 300)
[ "$veil" != "$(before 400 300)" ] || fail "no selection veil inside the outline"
near "$(panel_pixel 100 300)" "$(before 100 300)" 3 || fail "selection veil outside the outline"

# Paint group: a small brush first (size knob dragged to the left), one dab.
editor_click 446 118
editor_click 36 464 # slot 4: spray gun
xdotool mousemove $((EDITOR_X + 122)) $((EDITOR_Y + 687)) sleep 0.2 mousedown 1 sleep 0.1 \
  mousemove $((EDITOR_X + 40)) $((EDITOR_Y + 687)) sleep 0.1 mouseup 1 sleep 0.3
# Held on one spot: every small move stamps once more, until the coverage is full.
moves=()
for x in 301 300 301 300 301; do moves+=(mousemove $(panel_point $x 400) sleep 0.05); done
xdotool mousemove $(panel_point 300 400) sleep 0.1 mousedown 1 sleep 0.1 "${moves[@]}" mouseup 1 sleep 0.8
near "$(panel_pixel 300 400)" "$(sprayed "$(before 300 400)")" 4 ||
  fail "small dab not sprayed: $(panel_pixel 300 400), photo $(before 300 400)"
near "$(panel_pixel 312 400)" "$(before 312 400)" 3 || fail "small dab too wide"

# Size 65 (knob Left 72, the track's middle), then a stroke across the selection's left edge.
xdotool mousemove $((EDITOR_X + 40)) $((EDITOR_Y + 687)) sleep 0.2 mousedown 1 sleep 0.1 \
  mousemove $((EDITOR_X + 76)) $((EDITOR_Y + 687)) sleep 0.1 mouseup 1 sleep 0.3
moves=()
for x in $(seq 130 10 420); do moves+=(mousemove $(panel_point "$x" 300) sleep 0.03); done
xdotool mousemove $(panel_point 120 300) sleep 0.1 mousedown 1 sleep 0.1 "${moves[@]}" mouseup 1 sleep 0.8
for x in 250 300 380; do
  near "$(panel_pixel $x 300)" "$(sprayed "$(before $x 300)")" 4 ||
    fail "lacquer at $x: $(panel_pixel $x 300), photo $(before $x 300)"
done
# Outside the selection the lacquer is laid but the photo's second pass hides it.
near "$(panel_pixel 150 300)" "$(before 150 300)" 3 || fail "lacquer shows outside the selection"

# Eraser (slot 9): one dab takes the lacquer off again.
editor_click 106 580
panel_click 300 300
# The dab lands where the last move left the pointer: under its centre nothing is left.
near "$(panel_pixel 301 300)" "$(before 301 300)" 4 || fail "eraser left lacquer: $(panel_pixel 301 300)"

# Strength (slot 6): a drag down by 100 pixels lowers the lacquer to 75 %.
editor_click 36 522
panel_drag 700 200 700 300
near "$(panel_pixel 380 300)" "$(mix "$(sprayed "$(before 380 300)")" "$(before 380 300)" 75)" 4 ||
  fail "strength not 75 %: $(panel_pixel 380 300)"

# Tint group, slot 3: a window triangle closed by clicking on its first vertex, Yes.
editor_click 509 118
editor_click 106 410
panel_click 450 200
panel_click 600 200
panel_click 600 280
question=$(grep -i '^Pytanie *=' "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//')
xdotool mousemove $(panel_point 452 202) sleep 0.1 mousemove $(panel_point 453 202) sleep 0.1 click 1
box=$(wait_window "^$question\$" 10) || fail "no close question"
focus_window "$box"
xdotool key Return
wait_gone "^$question\$" 10 || fail "the close question stayed"
sleep 0.5
# Black tint at 70 %.
near "$(panel_pixel 560 215)" "$(mix "$(before 560 215)" "0,0,0" 30)" 4 ||
  fail "window not tinted: $(panel_pixel 560 215), photo $(before 560 215)"
near "$(panel_pixel 560 150)" "$(before 560 150)" 3 || fail "tint outside the window"

quit_app
echo ok
