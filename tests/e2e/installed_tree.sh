# `cmake --install` gives a tree that starts from bin/carstyler and opens a sample photo, with
# a valid desktop entry, metainfo and icons.
source "$(dirname "$0")/lib.sh"

prefix="$E2E_TMP/prefix"
cmake --install "$CARSTYLER_BINARY_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; fail "cmake --install failed"; }
desktop-file-validate "$prefix/share/applications/org.carstyler.CarStyler.desktop" ||
  fail "desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.carstyler.CarStyler.metainfo.xml" ||
  fail "metainfo does not validate"
grep -q '^Exec=carstyler %f$' "$prefix/share/applications/org.carstyler.CarStyler.desktop" ||
  fail "the desktop entry does not hand the file over"
for size in 16 32 48 64 128 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x$size/apps/carstyler.png" ] || fail "no ${size}px icon"
done

start_editor "$prefix/bin/carstyler"
empty=$(panel_pixel 423 300)
open_photo "$prefix/lib/carstyler/sample/red-coupe.jpg"
[ "$(panel_pixel 423 300)" != "$empty" ] || fail "the installed program shows no photo"
quit_app
echo ok
