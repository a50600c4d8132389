# The anchor calls the graph cut directly, so this program sees OpenCV too.
carstyler_bench(bench_smart SmartBench.cpp)
target_link_libraries(bench_smart PRIVATE carstyler_opencv)
target_compile_definitions(bench_smart PRIVATE SAMPLE_DIR="${CARSTYLER_APP_DIR}/sample")

# From the release to the result shown: the upload and the frame need the GL panel.
carstyler_gl_bench(bench_smart_gl SmartGLBench.cpp)
target_compile_definitions(bench_smart_gl PRIVATE SAMPLE_DIR="${CARSTYLER_APP_DIR}/sample")
