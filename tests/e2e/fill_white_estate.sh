# The white sample estate's front door resprayed black and then deep blue with the fill tool,
# one click each, through the real program: the door's median tone shows the chosen colour
# and its light and shade stay (at least 0.6 of the photo's lightness spread).
# The pictures are saved as bitmaps, exactly as shown. LACQUER_PICTURES names a folder to keep
# them in (they are deleted otherwise).
source "$(dirname "$0")/lib.sh"

out=${LACQUER_PICTURES:-$E2E_TMP}
mkdir -p "$out"

start_editor
open_photo "$CARSTYLER_APP_DIR/sample/white-estate.png"
editor_click 600 40
sleep 0.5

# The 1200x800 photo is fitted into the panel at zoom 847/1200, 18 pixels from the top. The
# front door lies at photo (455..685, 392..590); its inside is measured.
door="180x150+480+420"

# lab_stats <picture>: L*, a*, b* of the door's median tone (the median a* and b* of the
# pixels within 1 of the median L*) and the spread (standard deviation) of L* over the door.
lab_stats() {
  convert "$1" -crop "$door" +repage -colorspace Lab -depth 16 txt:- |
    sed -nE 's/.*cielab\(([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\).*/\1 \2 \3/p' >"$E2E_TMP/lab.txt"
  local L
  L=$(cut -d' ' -f1 "$E2E_TMP/lab.txt" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  median_of() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  local a b
  a=$(awk -v L="$L" '$1 >= L - 1 && $1 <= L + 1 { print $2 }' "$E2E_TMP/lab.txt" | median_of)
  b=$(awk -v L="$L" '$1 >= L - 1 && $1 <= L + 1 { print $3 }' "$E2E_TMP/lab.txt" | median_of)
  awk -v L="$L" -v a="$a" -v b="$b" '{ s += $1; q += $1 * $1; n++ }
    END { m = s / n; print L, a, b, sqrt(q / n - m * m) }' "$E2E_TMP/lab.txt"
}
# lab_of <"r,g,b">: L*, a*, b* of one colour.
lab_of() {
  convert -size 1x1 "xc:rgb($1)" -colorspace Lab -depth 16 txt:- |
    sed -nE 's/.*cielab\(([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\).*/\1 \2 \3/p'
}

# Selection group, slot 3: an outline just inside the door, closed by a double click.
editor_click 382 118
editor_click 106 410
panel_click 328 299
panel_click 480 299
panel_click 480 433
panel_double_click 328 433

save_picture "$out/estate-photo.bmp"
read -r photo_L photo_a photo_b photo_spread <<<"$(lab_stats "$out/estate-photo.bmp")"
printf 'photo  door median tone L* %5.1f a* %6.1f b* %6.1f  L* spread %5.2f\n' \
  "$photo_L" "$photo_a" "$photo_b" "$photo_spread"

# fill: paint group, the fill button above the title (slot 10).
fill() {
  editor_click 446 118
  fill_slot
  sleep 0.5
}
# choose <hue bar row> <field x> <field y>: the lacquer colour from the colour chooser.
choose() {
  editor_click 446 118
  editor_click 106 522
  local chooser
  chooser=$(wait_window "^Colour$" 10) || { screenshot "$out/failed.png"; fail "no colour chooser"; }
  xdotool windowraise "$chooser" sleep 0.5
  window_click "$chooser" 259 $((7 + $1))
  window_click "$chooser" $((8 + $2)) $((8 + $3))
  window_click "$chooser" 16 274
  sleep 0.5
}

# check <name> <chosen "r,g,b">: the door's median within 5 of the colour, its spread kept.
check() {
  save_picture "$out/estate-$1.bmp"
  local L a b spread cL ca cb kept dE
  read -r L a b spread <<<"$(lab_stats "$out/estate-$1.bmp")"
  read -r cL ca cb <<<"$(lab_of "$2")"
  kept=$(awk -v s="$spread" -v p="$photo_spread" 'BEGIN { print s / p }')
  dE=$(awk -v L="$L" -v a="$a" -v b="$b" -v cL="$cL" -v ca="$ca" -v cb="$cb" \
    'BEGIN { print sqrt((L - cL)^2 + (a - ca)^2 + (b - cb)^2) }')
  printf '%-6s door median tone L* %5.1f a* %6.1f b* %6.1f  L* spread %5.2f (kept %4.2f)  dE to %s: %4.1f\n' \
    "$1" "$L" "$a" "$b" "$spread" "$kept" "$2" "$dE"
  awk -v k="$kept" 'BEGIN { exit !(k >= 0.6) }' || fail "$1 kept only $kept of the door's spread"
  awk -v d="$dE" 'BEGIN { exit !(d <= 5) }' || fail "$1 door is $dE from the chosen colour"
}

fill # black, the colour after opening a photo
check black 0,0,0
choose 80 240 0 # the blue hue, full saturation and brightness
fill
check blue 0,0,255

quit_app
echo ok
