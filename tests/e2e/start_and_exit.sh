# The editor appears centred over the black backdrop; X2 then Yes ends the program with 0.
source "$(dirname "$0")/lib.sh"

start_app "$CARSTYLER_APP_DIR/carstyler"
editor=$(wait_window 'CarStyler$')
sleep 1
eval "$(xdotool getwindowgeometry --shell "$editor")"
screen_w=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1]}')
screen_h=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[2]}')
left=$(((screen_w - 1024) / 2))
top=$(((screen_h - 768) / 2))
[ "$X,$Y,$WIDTH,$HEIGHT" = "$left,$top,1024,768" ] || fail "editor at $X,$Y ${WIDTH}x$HEIGHT"

screenshot "$E2E_TMP/shot.png"
[ "$(pixel "$E2E_TMP/shot.png" 5 5)" = "0,0,0" ] || fail "backdrop is not black"
expected=$(pixel "$CARSTYLER_ARTWORK_DIR/res/RES_EDITMAIN_BACK.bmp" 300 20)
actual=$(pixel "$E2E_TMP/shot.png" $((left + 300)) $((top + 20)))
[ "$expected" = "$actual" ] || fail "background pixel $actual, expected $expected"

EDITOR_X=$left EDITOR_Y=$top
quit_app
echo ok
