carstyler_test(gl_picture_output gl gl/PictureOutputTest.cpp)
carstyler_test(gl_project_actions gl gl/ProjectActionsTest.cpp)
