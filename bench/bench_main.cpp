// pelixar-bench: runs the benchmarks, then prints each figure against its
// target, as a multiple of one clear_screen or in milliseconds.
//
//   pelixar-bench [Google Benchmark options]
//   pelixar-bench --print-keys     the all-right script as UTF-8, for pelixar-headless
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "bench/all_right_keys.hpp"
#include "screen/cp437.hpp"

namespace {

// Timings pass from the benchmark library into TableReporter, which keeps one time per benchmark
// name, and from there to print_table, which looks up each target by that name and judges it. The
// benchmarks must have run before main reads seconds(), and the ratios need clear_screen among the
// names measured.
struct Target {
    // Has to match the registered function name exactly, or print_table shows the row as "not
    // run".
    std::string_view benchmark;
    std::string_view what;
    // A multiple of clear_screen when floor_multiple is set, else milliseconds.
    bool floor_multiple;
    // Inclusive: a value equal to the limit counts as met.
    double limit;
};

constexpr std::array<Target, 5> targets = {{
    {"show_board", "show_board: clear, grid, five cuts", true, 5},
    {"widest_fan", "widest fan, 136 rays", true, 10},
    {"largest_fill", "fill of the trapezoid BEFD", true, 10},
    {"argb_image", "surface to ARGB8888 image", true, 10},
    {"whole_run", "whole run, every exercise right", false, 20},
}};

// Keeps the time per iteration, in seconds, of every run; the median when
// repetitions were asked for.
class TableReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a log reads plainly.
    TableReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        // The base class still prints the usual console lines; without this call only the final
        // table would appear.
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            // Zero iterations would make the division below meaningless.
            if (run.error_occurred || run.iterations == 0) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) {
                continue;
            }
            const std::string name = run.run_name.function_name;
            // Plain repetitions overwrite one another until a median arrives, which later plain
            // runs cannot replace. The function name carries no suffix such as "/manual_time", so
            // largest_fill is still found.
            if (median || !medians_.contains(name)) {
                // The accumulated time covers all iterations: 0.02 s over 10 iterations is stored
                // as 0.002.
                seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
            if (median) {
                medians_.insert(name);
            }
        }
    }

    [[nodiscard]] const std::map<std::string, double>& seconds() const { return seconds_; }

private:
    std::map<std::string, double> seconds_;
    std::set<std::string> medians_;
};

bool print_table(const std::map<std::string, double>& seconds)
{
    const auto floor = seconds.find("clear_screen");
    if (floor == seconds.end()) {
        std::puts("\nclear_screen was not measured: no ratios.");
        return true;
    }
    std::printf("\n%-36s %12s %10s %10s  %s\n", "figure", "time", "measured", "target", "");
    std::printf("%-36s %9.2f us %10s %10s\n", "clear_screen (the floor)", floor->second * 1e6, "1 x", "");
    bool all_met = true;
    for (const Target& target : targets) {
        const auto found = seconds.find(std::string(target.benchmark));
        // A target left out by a filter does not affect the verdict.
        if (found == seconds.end()) {
            std::printf("%-36s %12s\n", std::string(target.what).c_str(), "not run");
            continue;
        }
        // With a floor of 10 us, a 50 us show_board gives 5 x and just meets its limit; a whole
        // run of 0.018 s gives 18 ms.
        const double value = target.floor_multiple ? found->second / floor->second : found->second * 1e3;
        const bool met = value <= target.limit;
        all_met = all_met && met;
        const char* unit = target.floor_multiple ? "x" : "ms";
        std::printf("%-36s %9.2f us %8.2f %-2s %7.0f %-2s  %s\n", std::string(target.what).c_str(),
                    found->second * 1e6, value, unit, target.limit, unit, met ? "met" : "MISSED");
    }
    return all_met;
}

}  // namespace

int main(int argc, char** argv)
{
    // Handled before Initialize, as the library would leave this option unrecognized.
    if (argc == 2 && std::string_view(argv[1]) == "--print-keys") {
        std::cout << pelixar::cp437_to_utf8(pelixar::bench::all_right_keys());
        return 0;
    }
    // Removes the library's own options from argv, so whatever remains is an error.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool all_met = print_table(reporter.seconds());
    std::puts(all_met ? "\nEvery target measured was met." : "\nSome targets missed.");
    // Missed targets change only the text, not the exit status.
    return 0;
}
