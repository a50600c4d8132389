carstyler_bench(bench_render_buffer RenderBufferBench.cpp)

# Uploads and frames need the GL panel: run under Xvfb.
carstyler_gl_bench(bench_render_gl RenderGLBench.cpp)
