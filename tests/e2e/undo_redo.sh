# Undo and redo with the keyboard: a spray stroke and a rim's corner drag go back exactly and
# come again.
source "$(dirname "$0")/lib.sh"

photo="$E2E_TMP/grey.png"
convert -size 800x600 xc:'rgb(100,100,100)' "$photo"
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
# shot <name>: the photo part of the panel, pointer away.
shot() { away; photo_shot; cp "$E2E_TMP/photo.png" "$E2E_TMP/$1.png"; }

start_editor
open_photo "$photo"

# A selection to spray into, then one stroke with the default black lacquer.
group ZL
slot 3
panel_click 200 150
panel_click 600 150
panel_click 600 450
panel_double_click 200 450
group ML
slot 4
shot before-stroke
panel_drag 300 300 500 300
shot stroke
same_picture "$E2E_TMP/before-stroke.png" "$E2E_TMP/stroke.png" && fail "the stroke left no paint"

xdotool key ctrl+z
shot undone
same_picture "$E2E_TMP/before-stroke.png" "$E2E_TMP/undone.png" || fail "Ctrl+Z left the stroke"
xdotool key ctrl+shift+z
shot redone
same_picture "$E2E_TMP/stroke.png" "$E2E_TMP/redone.png" || fail "Ctrl+Shift+Z did not bring it back"
xdotool key ctrl+z
shot undone-again
same_picture "$E2E_TMP/before-stroke.png" "$E2E_TMP/undone-again.png" || fail "second Ctrl+Z"
xdotool key ctrl+y
shot redone-again
same_picture "$E2E_TMP/stroke.png" "$E2E_TMP/redone-again.png" || fail "Ctrl+Y did not redo"
# The two buttons left of the player do the same.
editor_click 577 43
shot undone-by-button
same_picture "$E2E_TMP/before-stroke.png" "$E2E_TMP/undone-by-button.png" || fail "the undo button"
editor_click 618 43
shot redone-by-button
same_picture "$E2E_TMP/stroke.png" "$E2E_TMP/redone-by-button.png" || fail "the redo button"

# A rim from the chooser (the stroke undone first, so only the rim differs from the photo),
# its lower left corner dragged out, then undone.
xdotool key ctrl+z
group MF
place_first
slot 6
read -r w h x y <<<"$(element_box)"
end_tool
shot rim-placed
slot 6
xdotool mousemove $(panel_point $((x + 2)) $((y + h - 3))); sleep 0.4
panel_drag $((x + 2)) $((y + h - 3)) $((x - 100)) $((y + h + 60))
end_tool
shot rim-dragged
same_picture "$E2E_TMP/rim-placed.png" "$E2E_TMP/rim-dragged.png" && fail "the corner drag did nothing"
xdotool key ctrl+z
shot rim-undone
same_picture "$E2E_TMP/rim-placed.png" "$E2E_TMP/rim-undone.png" || fail "Ctrl+Z left the rim out of place"

quit_app
echo ok
