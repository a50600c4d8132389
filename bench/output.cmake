carstyler_bench(bench_output OutputBench.cpp)

# The whole save action on the running editor beside cjpeg: run under Xvfb.
add_executable(bench_save SaveBench.cpp)
target_link_libraries(bench_save PRIVATE carstyler_gui Qt6::Test benchmark::benchmark)
target_compile_definitions(bench_save PRIVATE CARSTYLER_APP_DIR="${CARSTYLER_APP_DIR}")
add_dependencies(bench_save stage_data)
