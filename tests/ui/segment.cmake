carstyler_test(ui_smart_tool ui ui/SmartToolTest.cpp)
add_dependencies(ui_smart_tool carstyler_content)
