carstyler_test(gl_picture_output gl gl/PictureOutputTest.cpp)
