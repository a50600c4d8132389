carstyler_test(gl_render_primitives gl gl/RenderPrimitivesTest.cpp)
carstyler_test(gl_render_frame gl gl/RenderFrameTest.cpp)
carstyler_test(gl_render_main_editor gl gl/RenderMainEditorTest.cpp)
carstyler_test(gl_frame_idle gl gl/FrameIdleTest.cpp)
carstyler_test(gl_editor_sizes gl gl/EditorSizesTest.cpp)
# The same windows on a screen at twice the scale: logical sizes, twice the device pixels.
add_test(NAME gl_editor_sizes_scale2 COMMAND ${OWN_DISPLAY} $<TARGET_FILE:gl_editor_sizes>)
set_tests_properties(gl_editor_sizes_scale2 PROPERTIES LABELS gl ENVIRONMENT
  "CARSTYLER_APP_DIR=${CARSTYLER_APP_DIR};CARSTYLER_ARTWORK_DIR=${ARTWORK_OUT};QT_QPA_PLATFORM=xcb;SDL_AUDIODRIVER=dummy;QT_SCALE_FACTOR=2;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state/gl_editor_sizes_scale2;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/gl_editor_sizes_scale2")
# The frames (kept pictures, veil frames, the background round the photo) at twice the scale,
# on a screen large enough for the window's device pixels.
add_test(NAME gl_render_frame_scale2 COMMAND ${OWN_DISPLAY} $<TARGET_FILE:gl_render_frame>)
set_tests_properties(gl_render_frame_scale2 PROPERTIES LABELS gl ENVIRONMENT
  "CARSTYLER_APP_DIR=${CARSTYLER_APP_DIR};CARSTYLER_ARTWORK_DIR=${ARTWORK_OUT};QT_QPA_PLATFORM=xcb;SDL_AUDIODRIVER=dummy;QT_SCALE_FACTOR=2;CARSTYLER_SCREEN=2560x2048x24;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state/gl_render_frame_scale2;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/gl_render_frame_scale2")
