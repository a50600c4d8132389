carstyler_test(ui_retouch_tools ui ui/RetouchToolsTest.cpp)
