carstyler_script_test(e2e_retouch_tools e2e/retouch_tools.sh 45)
carstyler_script_test(e2e_undo_redo e2e/undo_redo.sh 40)

# The scripts' oracle for the lacquer's colour.
add_executable(lacquer_colour e2e/LacquerColour.cpp)
target_link_libraries(lacquer_colour PRIVATE carstyler_core)
set_target_properties(lacquer_colour PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
set_property(TEST e2e_retouch_tools APPEND PROPERTY ENVIRONMENT
  "LACQUER_COLOUR=$<TARGET_FILE:lacquer_colour>")
carstyler_script_test(e2e_lacquer_coupe e2e/lacquer_coupe.sh 80)
carstyler_script_test(e2e_fill_white_estate e2e/fill_white_estate.sh 35)
carstyler_script_test(e2e_brush_outline_hints e2e/brush_outline_hints.sh)
