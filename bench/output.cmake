carstyler_bench(bench_output OutputBench.cpp)
