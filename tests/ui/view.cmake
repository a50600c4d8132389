carstyler_test(ui_view_and_keys ui ui/ViewAndKeysTest.cpp)
