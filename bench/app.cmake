# The editor's start in new processes of the driver (bench/codecs.cmake): run under Xvfb.
add_executable(bench_start_up StartUpBench.cpp)
target_link_libraries(bench_start_up PRIVATE benchmark::benchmark)
target_compile_definitions(bench_start_up PRIVATE OPEN_DRIVER="$<TARGET_FILE:bench_open_driver>")
add_dependencies(bench_start_up bench_open_driver)
