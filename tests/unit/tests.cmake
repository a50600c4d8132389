carstyler_test(unit_ini unit unit/IniFileTest.cpp)
carstyler_test(unit_codecs unit
  unit/CodecTestFiles.cpp unit/CodecPixelsTest.cpp unit/CodecBadInputTest.cpp)
carstyler_test(unit_codec_conformance unit unit/ConformanceTest.cpp)
