carstyler_test(unit_ini unit unit/IniFileTest.cpp)
carstyler_test(unit_codecs unit
  unit/CodecTestFiles.cpp unit/CodecPixelsTest.cpp unit/CodecBadInputTest.cpp)
carstyler_test(unit_codec_conformance unit unit/ConformanceTest.cpp)
carstyler_test(unit_content_catalogue unit unit/ContentCatalogueTest.cpp)
add_dependencies(unit_content_catalogue stage_data)
carstyler_test(unit_content_determinism unit unit/ContentDeterminismTest.cpp)
target_compile_definitions(unit_content_determinism PRIVATE
  CONTENT_TOOL="$<TARGET_FILE:carstyler-content>" CONTENT_OUT="${CMAKE_BINARY_DIR}/content")
# Compares a fresh run with what the build staged.
add_dependencies(unit_content_determinism carstyler_content)
# The longest unit test starts first under ctest -j.
set_tests_properties(unit_content_determinism PROPERTIES COST 30)
carstyler_test(unit_editor_layout unit unit/EditorLayoutTest.cpp)
carstyler_test(unit_dialog_folders unit unit/DialogFoldersTest.cpp)
