# The start timer's work needs the whole program on a display: run under Xvfb.
add_executable(bench_start_up StartUpBench.cpp)
target_link_libraries(bench_start_up PRIVATE carstyler_gui benchmark::benchmark)
target_compile_definitions(bench_start_up PRIVATE CARSTYLER_APP_DIR="${CARSTYLER_APP_DIR}/")
add_dependencies(bench_start_up stage_data)
