carstyler_test(unit_drawing_buffer unit unit/DrawingBufferTest.cpp)
carstyler_test(unit_frame_rules unit unit/FrameRulesTest.cpp)
