carstyler_test(unit_ini unit unit/IniFileTest.cpp)
carstyler_test(unit_drawing_buffer unit unit/DrawingBufferTest.cpp)
carstyler_test(unit_frame_rules unit unit/FrameRulesTest.cpp)
carstyler_test(unit_codecs unit
  unit/CodecTestFiles.cpp unit/CodecPixelsTest.cpp unit/CodecBadInputTest.cpp)
carstyler_test(unit_codec_conformance unit unit/ConformanceTest.cpp)
