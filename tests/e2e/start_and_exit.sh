# The editor starts maximised over the black backdrop; a double click on its header gives it
# its 1024x768 design size, centred. The exit question is centred on it; X2 then Yes ends the
# program with 0.
source "$(dirname "$0")/lib.sh"

start_app "$CARSTYLER_APP_DIR/carstyler"
editor=$(wait_window 'CarStyler$')
sleep 1
screen_w=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1]}')
screen_h=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[2]}')
# The work area the window manager hands out (the whole screen under a bare openbox).
read -r area_x area_y area_w area_h < <(xprop -root _NET_WORKAREA |
  awk -F'= ' '{split($2, a, ", "); print a[1], a[2], a[3], a[4]}')
eval "$(xdotool getwindowgeometry --shell "$editor")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "$area_x,$area_y,$area_w,$area_h" ] ||
  fail "maximised editor at $X,$Y ${WIDTH}x$HEIGHT, work area $area_x,$area_y ${area_w}x$area_h"
screenshot "$E2E_TMP/shot.png"
expected=$(pixel "$CARSTYLER_ARTWORK_DIR/res/RES_EDITMAIN_BACK.bmp" 300 20)
[ "$(pixel "$E2E_TMP/shot.png" $((X + 300)) $((Y + 20)))" = "$expected" ] || fail "header pixel"
# The player's corner follows the right edge.
[ "$(pixel "$E2E_TMP/shot.png" $((X + WIDTH - 1024 + 1020)) $((Y + 40)))" = \
  "$(pixel "$CARSTYLER_ARTWORK_DIR/res/RES_EDITMAIN_BACK.bmp" 1020 40)" ] || fail "player corner pixel"

editor_design_size "$editor"
eval "$(xdotool getwindowgeometry --shell "$editor")"
left=$(((screen_w - 1024) / 2))
top=$(((screen_h - 768) / 2))
[ "$X,$Y,$WIDTH,$HEIGHT" = "$left,$top,1024,768" ] || fail "restored editor at $X,$Y ${WIDTH}x$HEIGHT"

screenshot "$E2E_TMP/shot.png"
[ "$(pixel "$E2E_TMP/shot.png" 5 5)" = "0,0,0" ] || fail "backdrop is not black"
actual=$(pixel "$E2E_TMP/shot.png" $((left + 300)) $((top + 20)))
[ "$expected" = "$actual" ] || fail "background pixel $actual, expected $expected"

EDITOR_X=$left EDITOR_Y=$top
# The exit question shows centred on the editor (its frame may add a few pixels).
editor_click 1016 8
question=$(grep -i '^Pytanie *=' "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//')
box=$(wait_window "^$question\$" 10) || fail "no exit question"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$box")"
dx=$((X + WIDTH / 2 - left - 512)) dy=$((Y + HEIGHT / 2 - top - 384))
[ "${dx#-}" -le 20 ] && [ "${dy#-}" -le 20 ] || fail "exit question off centre by $dx,$dy"
xdotool windowfocus "$box"; sleep 0.3
xdotool key Return
wait_exit 10
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS"
echo ok
