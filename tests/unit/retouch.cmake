carstyler_test(unit_view_transform unit unit/ViewTransformTest.cpp)
carstyler_test(unit_mouse_routing unit unit/MouseRoutingTest.cpp)
carstyler_test(unit_edit_history unit unit/EditHistoryTest.cpp)
