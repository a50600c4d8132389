# Frames with 20 placed elements need the GL panel: run under Xvfb.
carstyler_gl_bench(bench_elements_gl ElementsBench.cpp)
