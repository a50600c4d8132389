carstyler_test(ui_elements_windows ui ui/ElementsWindowsTest.cpp)
carstyler_test(ui_rim_fit_tool ui ui/RimFitToolTest.cpp)
target_compile_definitions(ui_rim_fit_tool PRIVATE CONTENT_OUT="${CMAKE_BINARY_DIR}/content")
add_dependencies(ui_rim_fit_tool carstyler_content stage_data)
