# A rim dragged near the white sample estate's front wheel, fitted with one click and saved
# as PNG through the save dialog: in the saved picture the rim's outer edge follows the
# wheel's ellipse (covered just inside it, the photo untouched just outside).
source "$(dirname "$0")/lib.sh"

photo="$CARSTYLER_APP_DIR/sample/white-estate.png"
# The generator's wheels of the photo, front wheel first: centre, tyre and lip radii.
read -r wx wy _ lip <"$CARSTYLER_BINARY_DIR/content/wheels/white-estate.txt" ||
  fail "no wheel list from the content generator"

# The 1200x800 photo shows fitted in the 847x601 panel: zoom 847/1200, centred down.
to_panel() { # to_panel <photo x> <photo y>: "x y" on the panel, rounded
  awk -v x="$1" -v y="$2" 'BEGIN { z = 847 / 1200; printf "%d %d\n", x * z + 0.5, y * z + (601 - 800 * z) / 2 + 0.5 }'
}

# save_png <path>: end group, slot 2, the name typed into the save dialog; waits for the file.
save_png() {
  save_picture "$1"
  [ "$(identify -format '%m %wx%h' "$1")" = "PNG 1200x800" ] ||
    fail "$1 is $(identify -format '%m %wx%h' "$1")"
}

# rim_edge <picture>: "inside outside", the percentages of pixels that differ from the photo
# at all in a ring just inside the wheel's ellipse (0.86..0.94 of the lip's radius) and in one
# just outside it (1.04..1.12). Where nothing is drawn the picture is the photo to the byte;
# the rim's silver lip over the photo's own still changes the fine shading of nearly every
# pixel.
rim_edge() {
  local side=$(awk -v l="$lip" 'BEGIN { printf "%d", 2.4 * l }')
  local x0=$(awk -v c="$wx" -v l="$lip" 'BEGIN { printf "%d", c - 1.2 * l }')
  local y0=$(awk -v c="$wy" -v l="$lip" 'BEGIN { printf "%d", c - 1.2 * l }')
  convert "$1" "$photo" -crop "${side}x${side}+$x0+$y0" +repage -compose difference -composite \
    -colorspace gray -depth 8 txt:- |
    awk -F'[,: ()]+' -v x0="$x0" -v y0="$y0" -v cx="$wx" -v cy="$wy" -v l="$lip" '
      /^#/ { next }
      { r = sqrt(($1 + x0 + 0.5 - cx) ^ 2 + ($2 + y0 + 0.5 - cy) ^ 2) / l
        d = $3 + 0 # "x,y: (v,v,v) #hex gray(v)"
        if (r > 0.86 && r < 0.94) { n_in++; if (d > 0) c_in++ }
        if (r > 1.04 && r < 1.12) { n_out++; if (d > 0) c_out++ } }
      END { printf "%d %d\n", 100 * c_in / n_in, 100 * c_out / n_out }'
}

start_editor
open_photo "$photo"

# Rims: the chooser's first rim, placed about the panel's centre, dragged with the move tool
# (slot 5) to a fifth of the wheel's diameter right of its centre and a tenth above.
group MF
place_first
read -r tx ty <<<"$(to_panel "$(awk -v c="$wx" -v l="$lip" 'BEGIN { print c + 0.4 * l }')" \
  "$(awk -v c="$wy" -v l="$lip" 'BEGIN { print c - 0.2 * l }')")"
slot 5
xdotool mousemove $(panel_point 420 300); sleep 0.2
panel_drag 424 301 "$tx" "$ty"
away

# Saved before the fit, the rim lies off the wheel: its edge cuts through both rings.
save_png "$E2E_TMP/dropped.png"
read -r inside outside <<<"$(rim_edge "$E2E_TMP/dropped.png")"
echo "dropped: ${inside}% covered inside the wheel's ellipse, ${outside}% outside"
[ "$inside" -le 70 ] && [ "$outside" -ge 15 ] ||
  fail "the check cannot tell a dropped rim: $inside% inside, $outside% outside"

# Fit to wheel (Rims, slot 9).
group MF
slot 9
away
panel_still
save_png "$E2E_TMP/fitted.png"
read -r inside outside <<<"$(rim_edge "$E2E_TMP/fitted.png")"
echo "fitted: ${inside}% covered inside the wheel's ellipse, ${outside}% outside"
[ "$inside" -ge 85 ] || fail "the rim does not reach the wheel's edge: $inside% inside"
[ "$outside" -le 3 ] || fail "the rim reaches past the wheel's edge: $outside% outside"

quit_app
echo ok
