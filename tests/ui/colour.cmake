carstyler_test(ui_color_chooser ui ui/ColorChooserTest.cpp)
