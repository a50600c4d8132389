carstyler_test(unit_view_zoom unit unit/ViewZoomTest.cpp)
