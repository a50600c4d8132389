carstyler_test(unit_smart_select unit unit/SmartSelectTest.cpp)
