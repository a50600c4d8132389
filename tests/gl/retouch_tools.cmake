carstyler_test(gl_polygon_outline gl gl/PolygonOutlineTest.cpp)
