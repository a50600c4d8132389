# Without lang.ini and without cursor files the program still reaches the editor, and the
# exit question (with empty texts) still ends it.
source "$(dirname "$0")/lib.sh"

cp "$CARSTYLER_APP_DIR/carstyler" "$E2E_TMP/carstyler"
start_app "$E2E_TMP/carstyler"
editor=$(wait_window 'CarStyler$') || fail "editor did not appear"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$editor")"
xdotool mousemove $((X + 1016)) $((Y + 8))
sleep 0.3
xdotool click 1
sleep 1
xdotool key Return
wait_exit 10
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS"
echo "ok"
