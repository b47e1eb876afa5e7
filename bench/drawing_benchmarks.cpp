// The drawing figures of the tutor beside the floor they are held against: one
// clear_screen, 64,000 pixels set to the background.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.hpp"
#include "exercises/angles.hpp"
#include "exercises/coloured_figures.hpp"
#include "lesson/lesson.hpp"
#include "screen/numbers.hpp"
#include "view/argb_image.hpp"

namespace pelixar::bench {

namespace {

// A keyboard for drawings that never read a key.
class NoKeys : public Keyboard {
public:
    Key next_key(const Surface& /*screen*/) override { throw KeysSpent{}; }
};

void clear_screen(benchmark::State& state)
{
    Surface screen;
    for (auto _ : state) {
        screen.clear_screen();
        benchmark::DoNotOptimize(screen.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(clear_screen);

void show_board(benchmark::State& state)
{
    NoKeys keys;
    Lesson lesson(keys);
    lesson.state.board_left = 10;
    lesson.state.cell_width = 20;
    lesson.state.board_cells = 8;
    for (auto _ : state) {
        pelixar::show_board(lesson);
        benchmark::DoNotOptimize(lesson.screen.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(show_board);

// The fan of an obtuse angle, 136 rays, as the angles exercise draws it at E.
void widest_fan(benchmark::State& state)
{
    NoKeys keys;
    Lesson lesson(keys);
    for (auto _ : state) {
        draw_angle_fan(lesson, 170, 84, 0, 135, 2);
        benchmark::DoNotOptimize(lesson.screen.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(widest_fan);

// The white square with its pieces, then the extra lines of the step that
// paints the trapezoid BEFD, the largest figure of the coloured stage.
Surface trapezoid_befd_board()
{
    NoKeys keys;
    Lesson lesson(keys);
    draw_figure_step_board(lesson, 10);
    return lesson.screen;
}

int painted_pixels(const Surface& screen)
{
    int count = 0;
    for (const Colour c : screen.pixels()) {
        count += c == 2 ? 1 : 0;
    }
    return count;
}

// Only the fill is timed; the copy of the board it paints is not.
void largest_fill(benchmark::State& state)
{
    const Surface board = trapezoid_befd_board();
    {
        Surface check = board;
        check.plot_point(100, 90, 2);
        check.flood_fill(100, 90, 2, 3);
        // Three eighths of the 160 x 128 board, less the border pixels.
        const int painted = painted_pixels(check);
        if (painted < 7000 || painted > 7680) {
            state.SkipWithError(("the fill painted " + std::to_string(painted) + " pixels").c_str());
            return;
        }
        state.counters["pixels"] = painted;
    }
    for (auto _ : state) {
        Surface screen = board;
        const auto start = std::chrono::steady_clock::now();
        screen.plot_point(100, 90, 2);
        screen.flood_fill(100, 90, 2, 3);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(screen.pixels().data());
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}
BENCHMARK(largest_fill)->UseManualTime();

// The 64,000 colour numbers turned into the window's 32-bit pixels.
void argb_image(benchmark::State& state)
{
    const Surface screen = trapezoid_befd_board();
    std::vector<std::uint32_t> image(argb_image_pixels);
    for (auto _ : state) {
        to_argb(screen, image.data());
        benchmark::DoNotOptimize(image.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(argb_image);

}  // namespace

}  // namespace pelixar::bench
