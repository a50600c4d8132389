#pragma once
// The console output plus, at the end, each ratio of one benchmark's time to its anchor's,
// from the medians when the runs are repeated.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        const char* Label;
        const char* Ours;
        const char* Anchor;
        // A counter to compare instead of the real time, e.g. the process's CPU time where
        // other programs share the machine and the wall clock waits on them.
        const char* Counter = nullptr;
    };
    explicit RatioReporter(std::vector<Ratio> ratios, std::function<void()> after = {})
        : ratios_(std::move(ratios)), after_(std::move(after)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                if (!times_.count(run.run_name.function_name) || median) {
                    // ms whatever the unit
                    times_[run.run_name.function_name] =
                        run.GetAdjustedRealTime() /
                        benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
                    for (const auto& [name, counter] : run.counters)
                        times_[run.run_name.function_name + "/" + name] = counter.value;
                }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_) {
            const std::string suffix = r.Counter ? std::string("/") + r.Counter : "";
            const double a = times_[r.Ours + suffix], b = times_[r.Anchor + suffix];
            if (a > 0 && b > 0)
                std::printf("%s: %.2fx (%.4g / %.4g %s)\n", r.Label, a / b, a, b,
                            r.Counter ? r.Counter : "ms");
        }
        if (after_) after_();
    }

private:
    std::vector<Ratio> ratios_;
    std::function<void()> after_;
    std::map<std::string, double> times_;
};
