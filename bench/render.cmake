carstyler_bench(bench_render_buffer RenderBufferBench.cpp)

# Uploads and frames need the GL panel: run under Xvfb.
add_executable(bench_render_gl RenderGLBench.cpp)
target_link_libraries(bench_render_gl PRIVATE carstyler_gui benchmark::benchmark)
