# Save the finished picture through the real save dialog as JPEG, BMP and PNG; a folder that
# does not exist gives the error box.
source "$(dirname "$0")/lib.sh"

# A 400x300 photo: red left half, blue right half.
photo="$E2E_TMP/halves.png"
convert -size 200x300 xc:'rgb(255,0,0)' xc:'rgb(0,0,255)' +append "$photo"

start_editor

open_photo "$photo"

# save_as <typed name>: end group, slot 2, the name typed into the save dialog.
save_as() {
  editor_click 835 118
  editor_click 36 410
  local save
  save=$(wait_window '^Save$' 10) || fail "no save dialog"
  focus_window "$save"
  xdotool key ctrl+a
  xdotool type --delay 10 "$1"
  xdotool key Return
}
# wait_file <path>: the picture is rendered strip by strip before it is written.
wait_file() {
  for _ in $(seq 50); do [ -s "$1" ] && return 0; sleep 0.2; done
  fail "$1 was not written"
}
check_picture() { # check_picture <file> <format>
  [ "$(identify -format '%m %wx%h' "$1")" = "$2 400x300" ] ||
    fail "$1 is $(identify -format '%m %wx%h' "$1")"
  near "$(pixel "$1" 100 150)" 255,0,0 8 || fail "$1 left half: $(pixel "$1" 100 150)"
  near "$(pixel "$1" 300 150)" 0,0,255 8 || fail "$1 right half: $(pixel "$1" 300 150)"
}

save_as "$E2E_TMP/picture" # no extension, the JPEG filter: picture.jpg
wait_file "$E2E_TMP/picture.jpg"
sleep 0.5
check_picture "$E2E_TMP/picture.jpg" JPEG

save_as "$E2E_TMP/picture.BMP"
wait_file "$E2E_TMP/picture.BMP"
sleep 0.5
check_picture "$E2E_TMP/picture.BMP" BMP3 # ImageMagick's name for the 24-bit BMP

save_as "$E2E_TMP/picture.png"
wait_file "$E2E_TMP/picture.png"
sleep 0.5
check_picture "$E2E_TMP/picture.png" PNG
[ "$(compare -metric AE "$E2E_TMP/picture.png" "$E2E_TMP/picture.BMP" null: 2>&1)" = 0 ] ||
  fail "the PNG's pixels differ from the BMP's"

# The view is back after saving: the photo is still shown fitted in the panel.
near "$(panel_pixel 373 300)" 255,0,0 && near "$(panel_pixel 473 300)" 0,0,255 ||
  fail "view not restored: $(panel_pixel 373 300) $(panel_pixel 473 300)"

error=$(grep -i '^Blad *=' "$CARSTYLER_APP_DIR/lang.ini" | head -1 | sed 's/^[^=]*= *//; s/ *\r*$//')
save_as "$E2E_TMP/no such folder/picture.jpg"
box=$(wait_window "^$error\$" 20) || fail "no error box for an unwritable place"
focus_window "$box"
xdotool key Return
sleep 0.5

# Over an old picture on a full disk: the error box, and the old file byte for byte with
# nothing left beside it. Needs root for the small tmpfs.
if [ "$(id -u)" = 0 ] && mkdir "$E2E_TMP/small" &&
  mount -t tmpfs -o size=64k tmpfs "$E2E_TMP/small" 2>/dev/null; then
  trap 'umount -l "$E2E_TMP/small"; rm -rf "$E2E_TMP"; [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true' EXIT
  convert -size 16x16 xc:gray "$E2E_TMP/small/old.jpg"
  cp "$E2E_TMP/small/old.jpg" "$E2E_TMP/old-copy.jpg"
  dd if=/dev/zero of="$E2E_TMP/small/filler" bs=4k 2>/dev/null || true
  save_as "$E2E_TMP/small/old.jpg"
  box=$(wait_window "^$error\$" 20) || fail "no error box for a full disk"
  focus_window "$box"
  xdotool key Return
  sleep 0.5
  cmp -s "$E2E_TMP/small/old.jpg" "$E2E_TMP/old-copy.jpg" || fail "the old picture changed"
  [ "$(ls -A "$E2E_TMP/small" | tr '\n' ' ')" = "filler old.jpg " ] ||
    fail "left in the folder: $(ls -A "$E2E_TMP/small")"
else
  echo "skipped the full-disk save: mounting a small tmpfs needs root"
fi

quit_app
echo ok
