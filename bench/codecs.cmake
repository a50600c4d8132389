carstyler_bench(bench_codecs CodecBench.cpp)

# Opening a photo into the layers needs the GL panel: run under Xvfb.
add_executable(bench_photo_open PhotoOpenBench.cpp)
target_link_libraries(bench_photo_open PRIVATE carstyler_gui benchmark::benchmark)
