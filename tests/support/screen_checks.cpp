#include "support/screen_checks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "screen/cp437.hpp"
#include "screen/png_writer.hpp"

namespace pelixar::testing {

ScriptedRun run_keys(std::string_view keys)
{
    return run_script(keys_from_bytes(keys));
}

std::string text_at(const Surface& screen, int row, int first_column, int last_column)
{
    std::string text;
    for (int column = first_column; column <= last_column; ++column) {
        text.push_back(static_cast<char>(screen.char_at(row, column)));
    }
    return text;
}

std::string row_text(const Surface& screen, int row)
{
    std::string text = screen.text_row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string to_exercise(int choice, bool demo)
{
    return "\n" + std::to_string(choice) + "\n" + (demo ? "s" : "n") + "\n";
}

int count_colour(const Surface& screen, int x1, int y1, int x2, int y2, int colour)
{
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            count += screen.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

std::string save_picture(const Surface& screen, const std::string& name)
{
    const std::filesystem::path folder = PELIXAR_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / (name + ".png");
    std::ofstream out(path, std::ios::binary);
    const std::string png = surface_png(screen, 2);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return path.string();
}

void run_steps(const std::string& start, const std::vector<Step>& steps)
{
    std::string keys = start;
    for (const Step& step : steps) {
        keys += cp437(step.keys);
        const ScriptedRun run = run_keys(keys);
        const std::string text = cp437(step.text);
        const int last = step.column + static_cast<int>(text.size()) - 1;
        EXPECT_EQ(text_at(run.lesson->screen, step.row, step.column, last), text) << "after " << keys;
        EXPECT_EQ(run.lesson->state.points, step.points) << "after " << keys;
        EXPECT_EQ(run.lesson->state.errors, step.errors) << "after " << keys;
    }
}

LessonOnItsOwn::LessonOnItsOwn(std::string_view keys) : keyboard(keys_from_bytes(keys)), lesson(keyboard)
{
    lesson.state.board_left = 10;
    lesson.state.cell_width = 20;
    lesson.state.board_cells = 8;
}

std::string cp437(std::string_view utf8)
{
    return utf8_to_cp437(utf8);
}

}  // namespace pelixar::testing
