# Saving and opening a project on the running editor beside convert: run under Xvfb.
add_executable(bench_project ProjectBench.cpp)
target_link_libraries(bench_project PRIVATE carstyler_gui Qt6::Test benchmark::benchmark)
target_compile_definitions(bench_project PRIVATE CARSTYLER_APP_DIR="${CARSTYLER_APP_DIR}")
add_dependencies(bench_project stage_data)
