carstyler_bench(bench_codecs CodecBench.cpp)

# Opening a photo into the layers needs the GL panel: run under Xvfb.
carstyler_gl_bench(bench_photo_open PhotoOpenBench.cpp)
carstyler_bench(bench_photo_shrink ShrinkBench.cpp)
