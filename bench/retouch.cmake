carstyler_bench(bench_retouch RetouchBench.cpp)
# Undo with the upload of the tiles it swapped needs the GL panel: run under Xvfb.
carstyler_gl_bench(bench_history HistoryBench.cpp)

# The commit with its tile upload needs the GL panel: run under Xvfb.
carstyler_gl_bench(bench_retouch_gl RetouchGLBench.cpp)
target_include_directories(bench_retouch PRIVATE ${PROJECT_SOURCE_DIR}/tests) # the reference dab
