carstyler_test(unit_view_transform unit unit/ViewTransformTest.cpp)
