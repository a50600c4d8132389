carstyler_test(ui_artwork_twins ui ui/ArtworkTwinsTest.cpp)
target_link_libraries(ui_artwork_twins PRIVATE artwork_registry)
# The same program on a screen of device pixel ratio 2; the X server's cursor is read back.
find_package(X11 REQUIRED)
carstyler_test(ui_artwork_hidpi ui ui/HiDpiArtTest.cpp ui/XCursorProbe.cpp)
target_link_libraries(ui_artwork_hidpi PRIVATE X11::X11 X11::Xfixes)
set_property(TEST ui_artwork_hidpi APPEND PROPERTY ENVIRONMENT "QT_SCALE_FACTOR=2")
