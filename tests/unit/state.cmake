carstyler_test(unit_state_parts unit unit/StatePartsTest.cpp)
