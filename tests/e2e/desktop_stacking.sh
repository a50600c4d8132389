# Under a window manager no click buries a window: the editor stays above the backdrop, tool
# windows above the editor, and the disabled editor's panel takes no input. Minimise and
# restore act on the whole program.
source "$(dirname "$0")/lib.sh"

photo="$E2E_TMP/grey.png"
convert -size 800x600 xc:'rgb(100,100,100)' "$photo"

start_editor
editor_id=$(wait_window 'CarStyler$')
back_id=$(xdotool search --name '^CarStyler background$' | head -1)

# transient_for <window>: the window id its WM_TRANSIENT_FOR names, in decimal.
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR | awk '/window id/ {print $NF}' | xargs printf '%d\n'; }
[ "$(transient_for "$editor_id")" = "$back_id" ] || fail "the editor is not kept above the backdrop"

# The editor's own background shows at one of its points: nothing covers it.
editor_on_top() {
  screenshot "$E2E_TMP/top.png"
  [ "$(pixel "$E2E_TMP/top.png" $((EDITOR_X + 300)) $((EDITOR_Y + 20)))" = \
    "$(pixel "$CARSTYLER_ARTWORK_DIR/res/RES_EDITMAIN_BACK.bmp" 300 20)" ]
}
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

xdotool mousemove 5 5; sleep 0.2; xdotool click 1; sleep 0.5
editor_on_top || fail "a click on the backdrop buried the editor"

# The first click after the open dialog reaches the editor: no popup is left over.
open_photo "$photo"
editor_click 700 118 # rims
editor_click 36 410  # slot 2: the element chooser
chooser=$(wait_window '^Catalogue$' 10) || fail "no element chooser after opening a photo"
[ "$(transient_for "$chooser")" = "$editor_id" ] || fail "the chooser is not kept above the editor"

# window_shot <window> <file>: the window's area of the screen.
window_shot() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  screenshot "$E2E_TMP/screen.png"
  convert "$E2E_TMP/screen.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$2"
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
tools_shot() {
  screenshot "$E2E_TMP/screen.png"
  convert "$E2E_TMP/screen.png" -crop "144x240+$EDITOR_X+$((EDITOR_Y + 380))" +repage "$1"
}

# A click on the disabled editor leaves the tool window on top, and a right click on the
# panel (which ends any tool) changes nothing while it is open.
window_shot "$chooser" "$E2E_TMP/chooser-before.png"
tools_shot "$E2E_TMP/tools-before.png"
editor_click 600 40
xdotool mousemove $(panel_point 400 300); sleep 0.2; xdotool click 3; sleep 0.5
window_shot "$chooser" "$E2E_TMP/chooser-after.png"
same_picture "$E2E_TMP/chooser-before.png" "$E2E_TMP/chooser-after.png" ||
  fail "a click on the editor covered the element chooser"
tools_shot "$E2E_TMP/tools-after.png"
same_picture "$E2E_TMP/tools-before.png" "$E2E_TMP/tools-after.png" ||
  fail "the panel took a click while the chooser was open"

# Still usable: a tile and OK place a rim and close it.
eval "$(xdotool getwindowgeometry --shell "$chooser")"
xdotool mousemove $((X + 56)) $((Y + 56)); sleep 0.2; xdotool click 1; sleep 0.3
xdotool mousemove $((X + 16)) $((Y + 228)); sleep 0.2; xdotool click 1; sleep 0.5
xdotool search --onlyvisible --name '^Catalogue$' >/dev/null 2>&1 && fail "chooser still open"

# The colour chooser (paint group, slot 7) the same way.
editor_click 446 118
editor_click 106 523
colours=$(wait_window '^Colour$' 10) || { screenshot /tmp/fail.png; fail "no colour chooser"; }
[ "$(transient_for "$colours")" = "$editor_id" ] || fail "the colour chooser is not kept above"
window_shot "$colours" "$E2E_TMP/colours-before.png"
editor_click 600 40
xdotool mousemove 5 5; sleep 0.2; xdotool click 1; sleep 0.5
window_shot "$colours" "$E2E_TMP/colours-after.png"
same_picture "$E2E_TMP/colours-before.png" "$E2E_TMP/colours-after.png" ||
  fail "a click on the editor or the backdrop covered the colour chooser"
eval "$(xdotool getwindowgeometry --shell "$colours")"
xdotool mousemove $((X + 59)) $((Y + 274)); sleep 0.2; xdotool click 1; sleep 0.5 # CANCEL
xdotool search --onlyvisible --name '^Colour$' >/dev/null 2>&1 && fail "colour chooser still open"

# Minimise (X1) hides both windows; restoring the backdrop brings the editor back above it.
editor_click 999 8
sleep 0.5
viewable "$editor_id" && fail "the editor is still shown after minimising"
viewable "$back_id" && fail "the backdrop is still shown after minimising"
xdotool windowactivate "$back_id" 2>/dev/null || true
sleep 1
viewable "$back_id" || fail "the backdrop did not come back"
viewable "$editor_id" || fail "the editor did not come back with the backdrop"
editor_on_top || fail "the restored backdrop covers the editor"

quit_app
echo ok
