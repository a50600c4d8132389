carstyler_test(unit_drawing_buffer unit unit/DrawingBufferTest.cpp)
carstyler_test(unit_frame_rules unit unit/FrameRulesTest.cpp)
carstyler_test(unit_tile_levels unit unit/TileLevelsTest.cpp)
carstyler_test(unit_panel_redraw unit unit/PanelRedrawTest.cpp)
