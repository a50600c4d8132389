carstyler_test(gl_elements_draw gl gl/ElementsDrawTest.cpp)
