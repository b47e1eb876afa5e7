/*
 * Replays key scripts from the title and checks the text, cursor and score where they stop.
 * expect_outcome types one line at a question and hands the finished run to the checker for the
 * outcome named in the case. The board check and the saved picture need only a surface.
 */
#include "support/run_checks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "screen/png_writer.hpp"
#include "support/key_scripts.hpp"
#include "support/screen_checks.hpp"

namespace pelixar::test_support {

void run_steps(const std::string& start, const std::vector<Step>& steps)
{
    std::string keys = start;
    // The keys pile up and the whole run is repeated for each step, so a step is checked at the
    // point where its own keys are spent.
    for (const Step& step : steps) {
        keys += cp437(step.keys);
        const ScriptedRun run = run_keys(keys);
        const std::string text = cp437(step.text);
        // The size is taken after the conversion, when one byte is one cell: 90° has 4 bytes in
        // UTF-8 but 3 here, so from column 5 it ends at 7.
        const int last = step.column + static_cast<int>(text.size()) - 1;
        EXPECT_EQ(text_at(run.lesson->screen, step.row, step.column, last), text) << "after " << keys;
        EXPECT_EQ(run.lesson->state.points, step.points) << "after " << keys;
        EXPECT_EQ(run.lesson->state.errors, step.errors) << "after " << keys;
    }
}

namespace {

// Row 21 and the cursor must be as the question left them, so nothing of the typed line may remain
// there.
void expect_read_again(const ScriptedRun& run, const NumericQuestionSeen& q, const AnswerCase& c)
{
    const Surface& s = run.lesson->screen;
    EXPECT_EQ(row_text(s, 21), q.row_21) << c.typed;
    EXPECT_EQ(row_text(s, 20), "") << c.typed;
    EXPECT_EQ(s.cursor(), q.cursor) << c.typed;
    EXPECT_EQ(run.lesson->state.errors, 0) << c.typed;
    EXPECT_EQ(run.lesson->state.points, q.points) << c.typed;
}

void expect_wrong(const ScriptedRun& run, const NumericQuestionSeen& q, const AnswerCase& c)
{
    EXPECT_EQ(row_text(run.lesson->screen, 20), c.report) << c.typed;
    EXPECT_EQ(row_text(run.lesson->screen, 22), "INVIO") << c.typed;
    EXPECT_EQ(run.lesson->state.errors, 1) << c.typed;
    EXPECT_EQ(run.lesson->state.points, q.points) << c.typed;
}

void expect_right(const ScriptedRun& run, const NumericQuestionSeen& q, const AnswerCase& c)
{
    EXPECT_EQ(run.lesson->state.points, q.points + q.award) << c.typed;
    EXPECT_EQ(run.lesson->state.errors, 0) << c.typed;
}

}  // namespace

void expect_outcome(const NumericQuestionSeen& q, const AnswerCase& c)
{
    const ScriptedRun run = run_keys(q.keys + c.typed + "\n");
    switch (c.outcome) {
    case Outcome::read_again:
        expect_read_again(run, q, c);
        break;
    case Outcome::wrong:
        expect_wrong(run, q, c);
        break;
    case Outcome::right:
        expect_right(run, q, c);
        break;
    }
    EXPECT_EQ(run.lesson->state.demo_mode, 0) << c.typed;
}

void expect_board_opening(const Surface& screen, int drawn)
{
    EXPECT_EQ(row_text(screen, 22), "    INVIO") << drawn << " cuts drawn";
    EXPECT_EQ(screen.cursor(), (TextCursor{22, 11})) << drawn << " cuts drawn";
    EXPECT_EQ(row_text(screen, 23), help_line);
    EXPECT_EQ(screen.pixel(100, 36), 2) << "the grid is drawn first";
    // With drawn at 2, cuts 1 and 2 must show their own colours, cuts 3 and 4 colour 0, and cut 5
    // colour 2.
    for (int cut = 1; cut <= 5; ++cut) {
        const CutPixel& p = cut_pixels[cut - 1];
        const int before = cut == 5 ? 2 : 0;
        EXPECT_EQ(screen.pixel(p.x, p.y), cut <= drawn ? p.colour : before)
            << drawn << " cuts drawn, cut " << cut;
    }
}

std::string save_picture(const Surface& screen, const std::string& name)
{
    const std::filesystem::path folder = PELIXAR_TEST_OUTPUT_DIR;
    // The stream below does not create folders; a folder that already exists is no error here.
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / (name + ".png");
    std::ofstream out(path, std::ios::binary);
    const std::string png = surface_png(screen, 2);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return path.string();
}

}  // namespace pelixar::test_support
