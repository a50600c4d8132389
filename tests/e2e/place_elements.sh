# Place a rim from the chooser, drag it about with every element tool, delete it; place a
# sticker and a text and see them clipped by the selection.
source "$(dirname "$0")/lib.sh"

# An 800x600 grey photo: it shows at zoom 1, centred, so panel and photo differ by 23.5, 0.5.
photo="$E2E_TMP/grey.png"
convert -size 800x600 xc:'rgb(100,100,100)' "$photo"

start_editor

open_photo "$photo"
away
[ "$(difference)" -eq 0 ] || fail "the grey photo is not shown plain"

# Rims, slot 2: the chooser; the first tile is selected; OK places it.
group MF
place_first
away
read -r w h x y <<<"$(element_box)"
echo "placed: $w x $h at $x,$y"
# A rim is an eighth of the photo's shorter side wide, 75 pixels here, about the panel's
# centre (423.5, 300.5).
[ "$w" -ge 68 ] && [ "$w" -le 78 ] && [ "$h" -ge 68 ] && [ "$h" -le 78 ] || fail "rim size $w x $h"
cx=$((x + w / 2)) cy=$((y + h / 2))
[ "${cx#-}" -ge 415 ] && [ "$cx" -le 432 ] && [ "$cy" -ge 292 ] && [ "$cy" -le 309 ] ||
  fail "rim not centred: $cx,$cy"
w0=$w h0=$h

# Move (slot 5): 100 pixels to the right.
slot 5
panel_drag 430 305 530 305
away
read -r w h x y <<<"$(element_box)"
echo "moved: $w x $h at $x,$y"
[ $((x + w / 2 - cx)) -ge 95 ] && [ $((x + w / 2 - cx)) -le 105 ] || fail "move: $x"
cx=$((x + w / 2))

# Scale (slot 3): 50 pixels right makes it 1.41 times as large, height along; a flick of
# 400 pixels to the left in one move shrinks it no more than one step.
slot 3
panel_drag "$cx" 305 $((cx + 50)) 305
away
read -r w h x y <<<"$(element_box)"
echo "scaled: $w x $h at $x,$y"
[ "$w" -ge $((w0 * 13 / 10)) ] && [ "$w" -le $((w0 * 15 / 10)) ] &&
  [ "$h" -ge $((h0 * 13 / 10)) ] && [ "$h" -le $((h0 * 15 / 10)) ] ||
  fail "scale: $w x $h from $w0 x $h0"
panel_drag "$cx" 305 $((cx - 400)) 305
away
read -r w1 h1 x y <<<"$(element_box)"
echo "flicked: $w1 x $h1 at $x,$y"
[ "$w1" -ge $((w * 6 / 10)) ] && [ "$w1" -le $((w * 8 / 10)) ] || fail "flick: $w1 x $h1 from $w x $h"
panel_drag "$cx" 305 $((cx + 50)) 305
away
read -r w h x y <<<"$(element_box)"
ws=$w hs=$h

# Rotate (slot 4): from right of the centre to below it, a quarter turn. The rim is square,
# so its picture tells the turn: it matches the one before turned clockwise by 90 degrees.
convert "$E2E_TMP/photo.png" -crop "${ws}x${hs}+$((x - 28))+$((y - 5))" +repage "$E2E_TMP/unturned.png"
slot 4
xdotool mousemove $(panel_point $((cx + 40)) 300); sleep 0.3
xdotool mousedown 1; sleep 0.2
xdotool mousemove $(panel_point "$cx" 340); sleep 0.1
xdotool mousemove $(panel_point "$cx" 341); sleep 0.2
xdotool mouseup 1; sleep 0.3
away
read -r w h x y <<<"$(element_box)"
echo "rotated: $w x $h at $x,$y"
[ $((w - hs)) -le 4 ] && [ $((hs - w)) -le 4 ] && [ $((h - ws)) -le 4 ] && [ $((ws - h)) -le 4 ] ||
  fail "rotate: $w x $h from $ws x $hs"
convert "$E2E_TMP/photo.png" -crop "${ws}x${hs}+$((x - 28))+$((y - 5))" +repage "$E2E_TMP/turned.png"
# compare exits 1 when the pictures differ, which is the point here.
rmse() { { compare -metric RMSE "$@" null: 2>&1 || true; } | sed -E 's/.*\((.*)\)/\1/'; }
convert "$E2E_TMP/unturned.png" -rotate 90 "$E2E_TMP/unturned90.png"
turned=$(rmse "$E2E_TMP/unturned90.png" "$E2E_TMP/turned.png")
unturned=$(rmse "$E2E_TMP/unturned.png" "$E2E_TMP/turned.png")
echo "rotation error: turned $turned, unturned $unturned"
awk -v a="$turned" -v b="$unturned" 'BEGIN { exit !(a < b / 2) }' || fail "rotate: picture not turned"

# Corner mode (slot 6): the lower left corner, now at the quad's left, dragged far out.
slot 6
read -r w h x y <<<"$(element_box)"
end_tool
slot 6
# After the quarter turn corner 0 lies at the upper left of the box, 2 pixels inside the
# handle drawn about it.
xdotool mousemove $(panel_point $((x + 2)) $((y + 2))); sleep 0.4
cbox=($w $h $x $y)
panel_drag $((x + 2)) $((y + 2)) $((x - 120)) $((y - 100))
end_tool
read -r w h x y <<<"$(element_box)"
echo "corner: $w x $h at $x,$y"
# In perspective the rim's circle follows the dragged corner only part of the way: it becomes
# an ellipse inside the stretched quad.
[ "$x" -le $((cbox[2] - 30)) ] && [ "$y" -le $((cbox[3] - 25)) ] || fail "corner drag: $x,$y from ${cbox[*]}"

# Opacity (slot 7): dragging down by 150 fades it towards the photo.
d0=$(difference)
slot 7
panel_drag "$cx" 300 "$cx" 450
away
d1=$(difference)
echo "opacity: $d0 -> $d1"
[ "$d1" -lt $((d0 * 75 / 100)) ] && [ "$d1" -gt 0 ] || fail "opacity: $d0 -> $d1"

# Delete (slot 8): a click on it removes it.
slot 8
editor_click $((162 + cx)) $((154 + 300))
away
[ "$(difference)" -eq 0 ] || fail "delete left something: $(difference)"

# A sticker: hidden outside the selection, shown in the selection group.
group MN
slot 2
chooser=$(wait_window '^Catalogue$' 10) || fail "no element chooser for stickers"
window_click "$chooser" 16 228
away
[ "$(difference)" -eq 0 ] || fail "sticker shown outside the selection"
group ZL
away
[ "$(difference)" -gt 0 ] || fail "sticker not shown in the selection group"

# A text: the editor's OK places "abc" in white on the text layer.
group MA
slot 2
napis=$(wait_window '^Text$' 10) || fail "no text editor"
window_click "$napis" 28 116
group ZL
away
photo_shot
white=$(convert "$E2E_TMP/photo.png" -fuzz 3% -fill black +opaque white -format "%[fx:int(mean*100000)]" info:)
echo "white text share: $white"
[ "$white" -gt 100 ] || fail "no white text"

quit_app
echo ok
