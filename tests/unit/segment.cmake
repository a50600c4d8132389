carstyler_test(unit_smart_select unit unit/SmartSelectTest.cpp)
carstyler_test(unit_smart_samples unit unit/SmartSamplesTest.cpp)
target_compile_definitions(unit_smart_samples PRIVATE CONTENT_OUT="${CMAKE_BINARY_DIR}/content")
add_dependencies(unit_smart_samples carstyler_content)
