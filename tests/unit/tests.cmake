carstyler_test(unit_ini unit unit/IniFileTest.cpp)
