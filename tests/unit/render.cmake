carstyler_test(unit_drawing_buffer unit unit/DrawingBufferTest.cpp)
carstyler_test(unit_frame_rules unit unit/FrameRulesTest.cpp)
carstyler_test(unit_layer_write unit unit/LayerWriteTest.cpp)
