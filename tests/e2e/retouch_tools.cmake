carstyler_script_test(e2e_retouch_tools e2e/retouch_tools.sh)
carstyler_script_test(e2e_undo_redo e2e/undo_redo.sh)
