carstyler_bench(bench_retouch RetouchBench.cpp)
carstyler_bench(bench_history HistoryBench.cpp)
