carstyler_test(unit_picture_output unit unit/PictureOutputTest.cpp)
