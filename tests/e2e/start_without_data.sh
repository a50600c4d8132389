# Without lang.ini and without cursor files the program still reaches the editor, and the
# exit question, in the texts the program was built with, still ends it.
source "$(dirname "$0")/lib.sh"

cp "$CARSTYLER_APP_DIR/carstyler" "$E2E_TMP/carstyler"
start_app "$E2E_TMP/carstyler"
editor=$(wait_window 'CarStyler$') || fail "editor did not appear"
sleep 1
editor_design_size "$editor"
eval "$(xdotool getwindowgeometry --shell "$editor")"
xdotool mousemove $((X + 1016)) $((Y + 8))
sleep 0.3
xdotool click 1
question=$(grep -i '^Pytanie *=' "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//')
[ -n "$question" ] || fail "no question text to look for"
box=$(wait_window "^$question\$" 10) || fail "the exit question has no title"
focus_window "$box"
xdotool key Return
wait_exit 10
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS"
echo "ok"
