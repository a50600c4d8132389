# Frames with 20 placed elements need the GL panel: run under Xvfb.
add_executable(bench_elements_gl ElementsBench.cpp)
target_link_libraries(bench_elements_gl PRIVATE carstyler_gui benchmark::benchmark)
