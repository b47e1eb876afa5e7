// What reading aloud costs the lesson's thread, where it sits between a typed
// answer and the next picture: the whole run of whole_run_benchmark with an
// utterance made at every line (as the frontends have them made), and the
// richest single utterance, the lettered board of exercise 6.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/all_right_keys.hpp"
#include "program/scripted_run.hpp"
#include "program/start_up.hpp"
#include "voice/read_aloud.hpp"

namespace pelixar::bench {

namespace {

// Runs the program on the keys with every utterance handed over; returns how
// many there were.
std::size_t run_read_aloud(const KeyScript& keys)
{
    std::size_t utterances = 0;
    ScriptedKeyboard scripted(keys);
    ReadAloudKeyboard reader(scripted, [&utterances](const std::string&) { ++utterances; });
    const auto lesson = std::make_unique<Lesson>(reader);
    try {
        run_program(*lesson);
    } catch (const KeysSpent&) {
    }
    return utterances;
}

void whole_run_read_aloud(benchmark::State& state)
{
    const KeyScript keys = keys_from_bytes(all_right_keys());
    std::size_t utterances = 0;
    for (auto _ : state) {
        utterances = run_read_aloud(keys);
        benchmark::DoNotOptimize(utterances);
    }
    state.counters["utterances"] = static_cast<double>(utterances);
}
BENCHMARK(whole_run_read_aloud)->Unit(benchmark::kMillisecond);

void lettered_board_utterance(benchmark::State& state)
{
    // Menu item 6 and the Enter after its lettered board: the screen that
    // lists the twelve figures and the instruction.
    const ScriptedRun run = run_script(keys_from_bytes("\n6\nn\n\n"));
    const Surface& screen = run.lesson->screen;
    std::string said;
    for (auto _ : state) {
        said = utterance(screen, 0);
        benchmark::DoNotOptimize(said);
    }
    state.counters["characters"] = static_cast<double>(said.size());
}
BENCHMARK(lettered_board_utterance)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace pelixar::bench
