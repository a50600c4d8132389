# Respray the sample coupe's door black, blue and white through the real program and save each
# picture: the door keeps the photo's light and shade, and its average is the chosen colour.
# LACQUER_PICTURES names a folder to keep the saved pictures in (they are deleted otherwise).
source "$(dirname "$0")/lib.sh"

out=${LACQUER_PICTURES:-$E2E_TMP}
mkdir -p "$out"

start_editor
open_photo "$CARSTYLER_APP_DIR/sample/red-coupe.jpg"
editor_click 600 40
sleep 0.5

# The 1600x1000 photo is fitted into the panel at zoom 847/1600, 36 pixels from the top.
# The front door lies at photo (600..935, 600..800); its inside is measured.
door="280x160+620+625"

# lab <picture>: mean L*, a*, b* and the spread (standard deviation) of L* over the door.
lab() {
  convert "$1" -crop "$door" +repage -colorspace Lab -format \
    "%[fx:100*mean.r] %[fx:255*mean.g-127.5] %[fx:255*mean.b-127.5] %[fx:100*standard_deviation.r]" info:
}
# lab_of <"r,g,b">: L*, a*, b* of one colour.
lab_of() {
  convert -size 1x1 "xc:rgb($1)" -colorspace Lab -format "%[fx:100*r] %[fx:255*g-127.5] %[fx:255*b-127.5]" info:
}

# Selection group, slot 3: an outline just outside the door, closed by a double click.
editor_click 382 118
editor_click 106 410
panel_click 316 351
panel_click 496 351
panel_click 496 461
panel_double_click 316 461

save_picture "$out/coupe-photo.jpg"
read -r photo_L photo_a photo_b photo_spread <<<"$(lab "$out/coupe-photo.jpg")"

# spray_door: the spray gun over the whole door, row by row, three times over.
spray_door() {
  editor_click 446 118
  editor_click 36 464
  for _ in 1 2; do
    for y in ${SPRAY_ROWS:-340 356 372 388 404 420 436 452 468}; do panel_stroke "$y" 300 512 8; done
  done
  sleep 0.5
}
# choose <hue bar row> <field x> <field y>: the lacquer colour from the colour chooser.
choose() {
  editor_click 446 118
  editor_click 106 522
  local chooser
  chooser=$(wait_window "^Colour$" 10) || { screenshot "$out/failed.png"; fail "no colour chooser"; }
  # Without a window manager the chooser can come up under the editor.
  xdotool windowraise "$chooser" sleep 0.5
  window_click "$chooser" 259 $((7 + $1))
  window_click "$chooser" $((8 + $2)) $((8 + $3))
  window_click "$chooser" 16 274
  sleep 0.5
}

# check <name> <chosen "r,g,b"> <least share of the photo's spread> <largest colour difference>
check() {
  save_picture "$out/coupe-$1.jpg"
  local L a b spread cL ca cb
  read -r L a b spread <<<"$(lab "$out/coupe-$1.jpg")"
  read -r cL ca cb <<<"$(lab_of "$2")"
  local kept dE
  kept=$(awk -v s="$spread" -v p="$photo_spread" 'BEGIN { print s / p }')
  dE=$(awk -v L="$L" -v a="$a" -v b="$b" -v cL="$cL" -v ca="$ca" -v cb="$cb" \
    'BEGIN { print sqrt((L - cL)^2 + (a - ca)^2 + (b - cb)^2) }')
  printf '%-6s door L* %5.1f a* %6.1f b* %6.1f  L* spread %5.2f (photo %5.2f, kept %4.2f)  mean dE to %s: %5.1f\n' \
    "$1" "$L" "$a" "$b" "$spread" "$photo_spread" "$kept" "$2" "$dE"
  awk -v k="$kept" -v t="$3" 'BEGIN { exit !(k >= t) }' || fail "$1 kept only $kept of the door's spread"
  awk -v d="$dE" -v t="$4" 'BEGIN { exit !(d <= t) }' || fail "$1 door is $dE from the chosen colour"
}

# The photo's door has an L* spread of about 7. Black and white keep the shading at a reduced
# and raised contrast, blue at about its own; the door lies a little below the mid-tone the
# colour is laid at, so its mean sits darker than the chosen colour.
printf 'photo  door L* %5.1f a* %6.1f b* %6.1f  L* spread %5.2f\n' "$photo_L" "$photo_a" "$photo_b" "$photo_spread"
spray_door # black, the colour after opening a photo
check black 0,0,0 0.6 15
choose 80 240 0 # the blue hue, full saturation and brightness
spray_door
check blue 0,0,255 0.8 30
choose 80 0 0 # the field's top left corner: white
spray_door
check white 255,255,255 0.6 25

quit_app
echo ok
