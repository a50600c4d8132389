carstyler_test(gl_render_primitives gl gl/RenderPrimitivesTest.cpp)
carstyler_test(gl_render_frame gl gl/RenderFrameTest.cpp)
carstyler_test(gl_render_main_editor gl gl/RenderMainEditorTest.cpp)
carstyler_test(gl_frame_idle gl gl/FrameIdleTest.cpp)
