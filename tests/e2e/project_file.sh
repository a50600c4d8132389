# A project saved with Ctrl+S comes back in the next run exactly as it was shown; work that a
# killed run left behind is offered at the next start and comes back as it was shown too.
source "$(dirname "$0")/lib.sh"

# 800x600 shows at zoom 1; the two halves tell a mirrored photo from the original.
convert -size 400x600 xc:'rgb(200,40,30)' -size 400x600 xc:'rgb(30,60,200)' +append \
  "$E2E_TMP/car.png"
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
# shot <name>: the photo part of the panel once it is still.
shot() {
  panel_still
  photo_shot
  cp "$E2E_TMP/photo.png" "$E2E_TMP/$1.png"
}
# wait_file <path> [seconds]
wait_file() {
  for _ in $(seq $((${2:-20} * 5))); do
    [ -s "$1" ] && return 0
    sleep 0.2
  done
  return 1
}
# An edit that shows and is one undo step: the photo group's mirror.
mirror() {
  slot 3
  shows 100 300 30,60,200 || fail "the photo was not mirrored: $(panel_pixel 100 300)"
}

start_editor
open_photo "$E2E_TMP/car.png"
mirror
shot edited
xdotool key ctrl+s
save=$(wait_window '^Save project$' 10) || fail "no dialog asking for the project's name"
xdotool windowfocus "$save"; sleep 0.3
xdotool type --delay 10 "$E2E_TMP/work.ora"
xdotool key Return
wait_file "$E2E_TMP/work.ora" || fail "the project was not written"
# The whole listing is read: with pipefail, a reader that stops early would fail unzip.
[ "$(unzip -Z1 "$E2E_TMP/work.ora" | sed -n 1p)" = mimetype ] || fail "mimetype is not the first entry"
quit_app

start_editor "$CARSTYLER_APP_DIR/carstyler" "$E2E_TMP/work.ora"
shows 100 300 30,60,200 || fail "the project did not open: $(panel_pixel 100 300)"
shot reopened
same "$E2E_TMP/edited.png" "$E2E_TMP/reopened.png" || fail "the reopened project shows other pixels"
quit_app

# A run killed with unsaved work: its recovery copy is offered at the next start.
start_editor
open_photo "$E2E_TMP/car.png"
mirror
shot before_kill
wait_file "$XDG_STATE_HOME/carstyler/recovery-$APP_PID.ora" 40 || fail "no recovery copy was written"
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=

question=$(grep -i '^Pytanie *=' "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//')
start_app "$CARSTYLER_APP_DIR/carstyler"
box=$(wait_window "^$question\$" 20) || fail "no offer to restore the work"
xdotool windowfocus "$box"; sleep 0.3
xdotool key Return
editor=$(wait_window 'CarStyler$') || fail "editor did not appear"
eval "$(xdotool getwindowgeometry --shell "$editor")"
EDITOR_X=$X EDITOR_Y=$Y
shows 100 300 30,60,200 || fail "the work was not restored: $(panel_pixel 100 300)"
shot restored
same "$E2E_TMP/before_kill.png" "$E2E_TMP/restored.png" || fail "the restored work shows other pixels"
ls "$XDG_STATE_HOME/carstyler/"recovery-*.ora 2>/dev/null | grep -v "recovery-$APP_PID.ora" &&
  fail "the old recovery copy is still there"
quit_app
echo ok
