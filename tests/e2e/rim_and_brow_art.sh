# A placed rim hides the photo between its spokes; a recoloured brow takes the colour all
# over, not only on its highlight.
source "$(dirname "$0")/lib.sh"

photo="$E2E_TMP/grey.png"
convert -size 800x600 xc:'rgb(100,100,100)' "$photo"

# mean_rgb <panel x> <panel y>: "r,g,b" averaged over 5x3 screen pixels about the point.
mean_rgb() {
  screenshot "$E2E_TMP/mean.png"
  read -r sx sy <<<"$(panel_point "$1" "$2")"
  convert "$E2E_TMP/mean.png" -crop 5x3+$((sx - 2))+$((sy - 1)) +repage -scale 1x1\! \
    -format "%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]" info:
}
spread() { IFS=, read -r r g b <<<"$1"; local hi=$r lo=$r
  for c in $g $b; do [ "$c" -gt "$hi" ] && hi=$c; [ "$c" -lt "$lo" ] && lo=$c; done; echo "$hi $lo"; }

start_editor
open_photo "$photo"
away

# The first rim, five spokes with one pointing up: halfway between two spokes, at 0.6 of its
# radius, the barrel shows instead of the photo's grey.
group MF
place_first
away
read -r w h x y <<<"$(element_box)"
cx=$((x + w / 2)) cy=$((y + h / 2)) r=$((w * 6 / 20))
gap=$(mean_rgb $((cx + r * 59 / 100)) $((cy - r * 81 / 100)))
echo "rim $w x $h, between the spokes: $gap"
read -r hi lo <<<"$(spread "$gap")"
[ "$hi" -le 70 ] || fail "the photo shows through the rim: $gap"

# Delete (slot 8), so the brow's box is its own.
slot 8
editor_click $((162 + cx)) $((154 + cy))
away
[ "$(difference)" -eq 0 ] || fail "the rim was not deleted"

# The first brow is near black; recoloured from the pointer on its middle, it turns a clear
# colour there, which a tinted black would not.
editor_click 764 118 # brows
place_first
away
read -r w h x y <<<"$(element_box)"
cx=$((x + w / 2)) cy=$((y + h / 2))
before=$(mean_rgb "$cx" "$cy")
read -r hi lo <<<"$(spread "$before")"
echo "brow $w x $h, its middle: $before"
[ "$hi" -le 80 ] || fail "the brow is not dark: $before"
slot 7 # recolour
xdotool mousemove $(panel_point "$cx" "$cy"); sleep 0.5
xdotool click 1; sleep 0.5
chooser=$(wait_window '^Colour$' 10) || fail "no colour chooser"
window_click "$chooser" 275 60 # the hue bar
window_click "$chooser" 230 30 # a bright, saturated corner of the field
window_click "$chooser" 16 274 # OK
away
after=$(mean_rgb "$cx" "$cy")
read -r hi lo <<<"$(spread "$after")"
echo "recoloured: $after"
[ "$hi" -ge 100 ] && [ $((hi - lo)) -ge 60 ] || fail "the brow did not take the colour: $after"

quit_app
echo "rim and brow art: ok"
