# "carstyler photo.png" (as a file manager's "Open with" runs it) shows the photo once the
# editor is up; and the open dialog lists PNG files among the pictures.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_TMP/photos"
convert -size 800x500 xc:'rgb(0,255,0)' "$E2E_TMP/green.png"
# The folder's only picture; a name in capitals, as cameras write them.
convert -size 800x500 xc:'rgb(255,0,255)' "$E2E_TMP/photos/MAGENTA.PNG"
echo notes >"$E2E_TMP/photos/notes.txt"

cd "$E2E_TMP" # a name relative to where the program is started
start_editor "$CARSTYLER_APP_DIR/carstyler" green.png
shows 423 300 0,255,0 || fail "the photo named at start is not shown: $(panel_pixel 423 300)"

# In the dialog: go to the folder, then from the name field back to the file list and pick
# the file by its first letter. Only a listed PNG can be picked this way.
editor_click 36 410
dialog=$(wait_window '^Open$' 10) || fail "no open dialog"
focus_window "$dialog"
xdotool type --delay 10 "$E2E_TMP/photos/"
xdotool key Return; sleep 1
xdotool key shift+Tab; sleep 0.3
xdotool type m; sleep 0.5
xdotool key Return
shows 423 300 255,0,255 || fail "the PNG was not listed in the dialog: $(panel_pixel 423 300)"

quit_app
echo ok
