carstyler_bench(bench_codecs CodecBench.cpp)

# The editor in a new process, opening a photo through the Open action and timing itself.
add_executable(bench_open_driver OpenDriver.cpp)
target_link_libraries(bench_open_driver PRIVATE carstyler_gui)
target_compile_definitions(bench_open_driver PRIVATE CARSTYLER_APP_DIR="${CARSTYLER_APP_DIR}/")
add_dependencies(bench_open_driver stage_data)
# Opens in new processes of the driver beside djpeg as a process: run under Xvfb.
carstyler_gl_bench(bench_photo_open PhotoOpenBench.cpp)
target_compile_definitions(bench_photo_open PRIVATE OPEN_DRIVER="$<TARGET_FILE:bench_open_driver>")
add_dependencies(bench_photo_open bench_open_driver)
carstyler_bench(bench_photo_shrink ShrinkBench.cpp)
