// The worksheets' figures against the program's own answers: what a page
// draws is what the exercise asks about, in the board's true geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "answers/answer_walk.hpp"
#include "worksheets/sheets.hpp"

namespace {

using namespace pelixar;
using namespace pelixar::worksheets;

const std::vector<Sheet>& sheets()
{
    static const std::vector<Sheet> made = [] {
        const AnswerWalk walk = walk_answers();
        EXPECT_EQ(walk.error, "");
        return make_worksheets(walk);
    }();
    return made;
}

const Sheet& sheet_titled(const std::string& title)
{
    for (const Sheet& sheet : sheets()) {
        if (sheet.title == title) {
            return sheet;
        }
    }
    ADD_FAILURE() << "no sheet " << title;
    static const Sheet none;
    return none;
}

bool is_whole(double value)
{
    return std::abs(value - std::round(value)) < 1e-9;
}

double length(const FigureLine& line)
{
    return std::hypot(line.to.u - line.from.u, line.to.v - line.from.v);
}

TEST(WorksheetSheets, AreTheSixExercisesInTheMenusOrder)
{
    std::vector<std::string> titles;
    for (const Sheet& sheet : sheets()) {
        titles.push_back(sheet.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"1. Nomi delle figure", "2. Aree delle figure",
                                                "3. Basi e altezze delle figure", "4. Frazioni", "5. Angoli",
                                                "6. Nomi di tutte le figure"}));
}

// On paper every line of a figure runs along the grid or at 45 degrees and
// ends on the board's points, where the screen's cells are 20 by 16 pixels and
// some cuts start a pixel aside.
TEST(WorksheetSheets, EveryLineRunsAlongTheGridOrAt45DegreesBetweenBoardPoints)
{
    for (const Sheet& sheet : sheets()) {
        for (const Block& block : sheet.blocks) {
            if (!block.figure) {
                continue;
            }
            for (const FigureLine& line : block.figure->lines) {
                const double du = std::abs(line.to.u - line.from.u);
                const double dv = std::abs(line.to.v - line.from.v);
                EXPECT_TRUE(du == 0 || dv == 0 || du == dv) << sheet.title << ": " << du << " x " << dv;
                for (const CellPoint point : {line.from, line.to}) {
                    EXPECT_TRUE(is_whole(point.u) && is_whole(point.v) && point.u >= 0 && point.u <= 8 &&
                                point.v >= 0 && point.v <= 8)
                        << sheet.title << ": (" << point.u << ", " << point.v << ")";
                }
            }
        }
    }
}

// Each piece's base and height are drawn as long as the answer the program
// takes for them, counted in cell edges.
TEST(WorksheetSheets, TheBaseAndHeightDrawnMeasureWhatTheProgramExpects)
{
    const Sheet& bases = sheet_titled("3. Basi e altezze delle figure");
    ASSERT_EQ(bases.blocks.size(), 7U);
    for (const Block& block : bases.blocks) {
        ASSERT_TRUE(block.figure);
        std::vector<double> marks;
        for (const FigureLine& line : block.figure->lines) {
            if (line.stroke == Stroke::mark) {
                marks.push_back(length(line));
            }
        }
        ASSERT_EQ(block.entries.size(), 1U);
        const Entry& entry = block.entries.front();
        ASSERT_EQ(marks.size(), 2U) << entry.label;
        ASSERT_EQ(entry.answers.size(), 2U) << entry.label;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(marks.at(i), std::stod(entry.answers.at(i).answer))
                << entry.label << ": " << entry.questions.at(i);
        }
    }
}

// Each angle marked opens as wide as the measure the program expects for it.
TEST(WorksheetSheets, EachAngleMarkedOpensAsWideAsItsExpectedMeasure)
{
    const Sheet& angles = sheet_titled("5. Angoli");
    ASSERT_FALSE(angles.blocks.empty());
    ASSERT_TRUE(angles.blocks.front().figure);
    const std::vector<FigureAngle>& marked = angles.blocks.front().figure->angles;
    const std::vector<Entry>& entries = angles.blocks.front().entries;
    ASSERT_EQ(marked.size(), 22U);
    ASSERT_EQ(entries.size(), 22U);
    for (std::size_t i = 0; i < marked.size(); ++i) {
        EXPECT_EQ(entries.at(i).label, "Angolo " + marked.at(i).label);
        ASSERT_EQ(entries.at(i).answers.size(), 2U);
        const std::string measure = entries.at(i).answers.at(1).answer;
        EXPECT_EQ(std::to_string(marked.at(i).last - marked.at(i).first) + "\u00B0", measure)
            << entries.at(i).label;
    }
}

// The fractions are asked of pieces 1 to 6, found from where the exercise
// writes each fraction, and the page shows the pieces' numbers, never the
// fractions.
TEST(WorksheetSheets, TheFractionsAreAskedOfTheSixNumberedPieces)
{
    const Sheet& fractions = sheet_titled("4. Frazioni");
    ASSERT_EQ(fractions.blocks.size(), 2U);
    const Block& pieces = fractions.blocks.front();
    std::vector<std::string> labels;
    std::vector<std::string> denominators;
    for (const Entry& entry : pieces.entries) {
        labels.push_back(entry.label);
        ASSERT_EQ(entry.answers.size(), 2U) << entry.label;
        EXPECT_EQ(entry.answers.at(0).answer, "1") << entry.label;
        denominators.push_back(entry.answers.at(1).answer);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Figura 1", "Figura 2", "Figura 3", "Figura 4", "Figura 5",
                                                "Figura 6"}));
    EXPECT_EQ(denominators, (std::vector<std::string>{"4", "16", "8", "8", "4", "8"}));
    ASSERT_TRUE(pieces.figure);
    std::vector<std::string> shown;
    for (const FigureText& text : pieces.figure->texts) {
        shown.push_back(text.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(fractions.blocks.back().entries.size(), 12U) << "the fractions of 64";
}

// The figures to name are asked by their letters alone: the board's letter E,
// which stands one blank before "FEC" on the screen, is no part of the name.
TEST(WorksheetSheets, TheFiguresToNameAreTheirLettersAlone)
{
    const Sheet& figures = sheet_titled("6. Nomi di tutte le figure");
    ASSERT_EQ(figures.blocks.size(), 1U);
    std::vector<std::string> asked;
    for (const Entry& entry : figures.blocks.front().entries) {
        asked.insert(asked.end(), entry.questions.begin(), entry.questions.end());
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"ABCD", "ABD", "ALD", "ABL", "BEIH", "FEC", "GFIL", "DGF",
                                               "HIL", "BEFD", "BEIL", "BEFG"}));
}

}  // namespace
