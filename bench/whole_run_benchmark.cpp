// One whole run in the core, from the title screen to the menu after exercise
// 6, with every question answered right.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/all_right_keys.hpp"
#include "program/scripted_run.hpp"

namespace pelixar::bench {

namespace {

// Why the run does not end where it should, or nothing when it does.
std::string fault_of(const ScriptedRun& run)
{
    const LessonState& s = run.lesson->state;
    if (run.status != RunStatus::waiting) {
        return "the program ended before the keys were spent";
    }
    if (s.errors != 0) {
        return "the run counted " + std::to_string(s.errors) + " errors";
    }
    // 14 names at 200, 7 areas, 14 bases and heights, 18 fractions and 44
    // angle answers at 100, 12 coloured figures at 200.
    if (s.points != 13500) {
        return "the run scored " + std::to_string(s.points) + " points instead of 13500";
    }
    if (s.menu_choice != 6 ||
        run.lesson->screen.text_row(16).find("fai la tua scelta") == std::string::npos) {
        return "the run does not end at the menu after exercise 6";
    }
    return {};
}

void whole_run(benchmark::State& state)
{
    const KeyScript keys = keys_from_bytes(all_right_keys());
    if (const std::string fault = fault_of(run_script(keys)); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    for (auto _ : state) {
        ScriptedRun run = run_script(keys);
        benchmark::DoNotOptimize(run.lesson->state.points);
    }
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(whole_run)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace pelixar::bench
