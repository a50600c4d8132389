carstyler_bench(bench_retouch RetouchBench.cpp)
