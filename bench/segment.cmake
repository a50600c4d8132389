# The anchor calls the graph cut directly, so this program sees OpenCV too.
carstyler_bench(bench_smart SmartBench.cpp)
target_link_libraries(bench_smart PRIVATE carstyler_opencv)
target_compile_definitions(bench_smart PRIVATE SAMPLE_DIR="${CARSTYLER_APP_DIR}/sample")

# From the release to the result shown: the upload and the frame need the GL panel.
carstyler_gl_bench(bench_smart_gl SmartGLBench.cpp)
target_compile_definitions(bench_smart_gl PRIVATE SAMPLE_DIR="${CARSTYLER_APP_DIR}/sample")

# Fit to wheel on an enlarged sample car beside OpenCV's circle finder; prints the ratio.
add_executable(bench_rim_fit RimFitBench.cpp)
target_link_libraries(bench_rim_fit PRIVATE carstyler_core carstyler_opencv benchmark::benchmark)
target_compile_definitions(bench_rim_fit PRIVATE SAMPLE_DIR="${CARSTYLER_APP_DIR}/sample"
                                                 CONTENT_OUT="${CMAKE_BINARY_DIR}/content")
add_dependencies(bench_rim_fit carstyler_content stage_data)
