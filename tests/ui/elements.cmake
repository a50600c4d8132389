carstyler_test(ui_elements_windows ui ui/ElementsWindowsTest.cpp)
