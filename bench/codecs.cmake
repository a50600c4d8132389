carstyler_bench(bench_codecs CodecBench.cpp)
