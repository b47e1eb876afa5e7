// The worksheets' figures against the program's own answers: what a page
// draws is what the exercise asks about, in the board's true geometry, and
// reads on paper printed in grey: every line told apart by its style, every
// number in a free spot of its own piece or beside its own angle, the texts
// in the spelling of print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "answers/answer_walk.hpp"
#include "screen/palette.hpp"
#include "worksheets/sheets.hpp"

namespace {

using namespace pelixar;
using namespace pelixar::worksheets;

const AnswerWalk& walk()
{
    static const AnswerWalk walked = [] {
        AnswerWalk made = walk_answers();
        EXPECT_EQ(made.error, "");
        return made;
    }();
    return walked;
}

const std::vector<Sheet>& sheets()
{
    static const std::vector<Sheet> made = make_worksheets(walk());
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
                if (line.stroke == Stroke::leader) {
                    continue;  // from a number to its angle
                }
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
        for (const Stroke stroke : {Stroke::base, Stroke::height}) {
            for (const FigureLine& line : block.figure->lines) {
                if (line.stroke == stroke) {
                    marks.push_back(length(line));
                }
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
    const Figure& figure = *angles.blocks.front().figure;
    const std::vector<FigureAngle>& marked = figure.angles;
    const std::vector<Entry>& entries = angles.blocks.front().entries;
    ASSERT_EQ(marked.size(), 22U);
    ASSERT_EQ(entries.size(), 22U);
    std::vector<std::string> numbers(marked.size());
    for (const FigureText& text : figure.texts) {
        ASSERT_TRUE(text.angle) << text.text;
        numbers.at(*text.angle) = text.text;
    }
    for (std::size_t i = 0; i < marked.size(); ++i) {
        EXPECT_EQ(entries.at(i).label, "Angolo " + numbers.at(i));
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

// --- How the figures read on paper.

std::vector<const Figure*> all_figures()
{
    std::vector<const Figure*> figures;
    for (const Sheet& sheet : sheets()) {
        for (const Block& block : sheet.blocks) {
            if (block.figure) {
                figures.push_back(&*block.figure);
            }
        }
    }
    return figures;
}

struct TextBox {
    double left, top, right, bottom;
};

TextBox box_of(const FigureText& text, double grow = 0)
{
    return {text.at.u - text.half_width - grow, text.at.v - text.half_height - grow,
            text.at.u + text.half_width + grow, text.at.v + text.half_height + grow};
}

bool holds(const TextBox& box, CellPoint p)
{
    return p.u > box.left && p.u < box.right && p.v > box.top && p.v < box.bottom;
}

double distance(const TextBox& box, CellPoint p)
{
    const double du = std::max({box.left - p.u, 0.0, p.u - box.right});
    const double dv = std::max({box.top - p.v, 0.0, p.v - box.bottom});
    return std::hypot(du, dv);
}

// Points all over an angle's sector, a few hundred of them.
std::vector<CellPoint> sector_points(const FigureAngle& angle)
{
    std::vector<CellPoint> points;
    for (int r = 1; r <= 12; ++r) {
        for (int a = 0; a <= 30; ++a) {
            const double degrees = angle.first + ((angle.last - angle.first) * a / 30.0);
            const double radians = degrees * std::numbers::pi / 180;
            const double reach = angle.radius * r / 12.0;
            points.push_back(
                {angle.vertex.u - (std::sin(radians) * reach), angle.vertex.v - (std::cos(radians) * reach)});
        }
    }
    return points;
}

bool in_sector(const FigureAngle& angle, CellPoint p)
{
    const double reach = std::hypot(p.u - angle.vertex.u, p.v - angle.vertex.v);
    const double degrees =
        std::atan2(-(p.u - angle.vertex.u), -(p.v - angle.vertex.v)) * 180 / std::numbers::pi;
    const double turn = std::fmod(degrees - angle.first + 720.0, 360.0);
    return reach < angle.radius && turn > 0 && turn < angle.last - angle.first;
}

double distance(const TextBox& box, const FigureAngle& angle)
{
    double nearest = 1e9;
    for (const CellPoint p : sector_points(angle)) {
        nearest = std::min(nearest, distance(box, p));
    }
    return nearest;
}

// Base, height and cut differ by their line, not by colour alone, so that
// they stay apart printed in grey; no line is thinner than the 0.3 mm every
// printer shows.
TEST(WorksheetSheets, BaseHeightAndCutDifferByTheirLineAndNoLineIsThinnerThanAThirdOfAMillimetre)
{
    const LineStyle base = line_style(Stroke::base);
    const LineStyle height = line_style(Stroke::height);
    const LineStyle cut = line_style(Stroke::cut);
    const auto differ = [](LineStyle a, LineStyle b) {
        return std::abs(a.width - b.width) >= 0.4 || (a.dash > 0) != (b.dash > 0);
    };
    EXPECT_TRUE(differ(base, height));
    EXPECT_TRUE(differ(base, cut));
    EXPECT_TRUE(differ(height, cut));
    EXPECT_GT(height.dash, 1.0) << "a dash long enough to see";
    for (const Stroke stroke : {Stroke::grid, Stroke::cut, Stroke::base, Stroke::height, Stroke::leader}) {
        EXPECT_GE(line_style(stroke).width, 0.3) << static_cast<int>(stroke);
    }
    EXPECT_GT(line_style(Stroke::cut).width, line_style(Stroke::grid).width + 0.3);
}

// Each page with bases, heights or angles says what they are, in a pupil's
// words; in exercise 3's figures every cut is black, cut 5 too, so that the
// height's blue means the height alone.
TEST(WorksheetSheets, SheetsThatDrawBasesHeightsOrAnglesHaveTheirLegend)
{
    for (const Sheet& sheet : sheets()) {
        bool marks = false;
        bool angles = false;
        for (const Block& block : sheet.blocks) {
            if (!block.figure) {
                continue;
            }
            angles = angles || !block.figure->angles.empty();
            for (const FigureLine& line : block.figure->lines) {
                marks = marks || line.stroke == Stroke::base || line.stroke == Stroke::height;
            }
            for (const FigureLine& line : block.figure->lines) {
                if (marks && line.stroke == Stroke::cut && line.colour != colour::magenta) {
                    EXPECT_EQ(line.colour, colour::white) << sheet.title;
                }
            }
        }
        std::vector<std::string> words;
        for (const LegendItem& item : sheet.legend) {
            words.push_back(item.text);
        }
        if (marks) {
            EXPECT_EQ(words, (std::vector<std::string>{"base", "altezza", "taglio"})) << sheet.title;
        } else if (angles) {
            ASSERT_EQ(sheet.legend.size(), 1U) << sheet.title;
            EXPECT_EQ(sheet.legend.front().sample, Sample::angle);
            EXPECT_NE(sheet.legend.front().text.find("angolo"), std::string::npos);
        } else {
            EXPECT_TRUE(sheet.legend.empty()) << sheet.title;
        }
    }
}

// No text of a figure stands on a line, on a sector or on another text.
TEST(WorksheetSheets, NoTextOfAFigureCrossesALineASectorOrAnotherText)
{
    for (const Figure* figure : all_figures()) {
        const double cell = figure->side / 8;
        for (const FigureText& text : figure->texts) {
            for (const FigureLine& line : figure->lines) {
                if (line.stroke == Stroke::leader && distance(box_of(text), line.from) < 0.01) {
                    continue;  // its own leader line, from its box to its angle
                }
                const TextBox box = box_of(text, line_style(line.stroke).width / 2 / cell);
                for (int i = 0; i <= 400; ++i) {
                    const double t = i / 400.0;
                    const CellPoint p{line.from.u + ((line.to.u - line.from.u) * t),
                                      line.from.v + ((line.to.v - line.from.v) * t)};
                    ASSERT_FALSE(holds(box, p))
                        << "\"" << text.text << "\" at (" << text.at.u << ", " << text.at.v
                        << ") on a line from (" << line.from.u << ", " << line.from.v << ") to (" << line.to.u
                        << ", " << line.to.v << ")";
                }
            }
            for (const FigureAngle& angle : figure->angles) {
                for (const CellPoint p : sector_points(angle)) {
                    ASSERT_FALSE(holds(box_of(text), p)) << "\"" << text.text << "\" on a sector";
                }
            }
            for (const FigureText& other : figure->texts) {
                const TextBox a = box_of(text);
                const TextBox b = box_of(other);
                const bool overlap =
                    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                EXPECT_TRUE(&other == &text || !overlap)
                    << "\"" << text.text << "\" on \"" << other.text << "\"";
            }
        }
    }
}

// A row of the screen's text a character a column, every character outside
// ASCII as one '#'.
std::vector<char> columns_of(const std::string& row)
{
    std::vector<char> columns;
    for (const char c : row) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            columns.push_back(c);
        } else if (byte >= 0xC0) {
            columns.push_back('#');
        }
    }
    return columns;
}

// Where the screen writes a piece's number, read from the screen itself at
// the areas question about that piece: the centre of the digit's text cell,
// in board cells.
std::optional<CellPoint> screen_number_at(int number)
{
    for (const WalkedExercise& exercise : walk().exercises) {
        if (exercise.number != 2) {
            continue;
        }
        for (const WalkedQuestion& question : exercise.questions) {
            if (static_cast<int>(question.state.figure_number) != number) {
                continue;
            }
            const std::vector<std::string> rows = screen_after(question.keys).rows;
            // The board covers text rows 3 to 19 and columns 2 to 22.
            for (std::size_t row = 2; row < 19 && row < rows.size(); ++row) {
                const std::vector<char> text = columns_of(rows.at(row));
                for (std::size_t column = 1; column < 22 && column + 1 < text.size(); ++column) {
                    if (text.at(column) == static_cast<char>('0' + number) && text.at(column - 1) == ' ' &&
                        text.at(column + 1) == ' ') {
                        const double x = (static_cast<double>(column) * 8) + 4;
                        const double y = (static_cast<double>(row) * 8) + 4;
                        return CellPoint{(x - 10) / 20, (y - 20) / 16};
                    }
                }
            }
        }
    }
    return std::nullopt;
}

bool piece_holds_cell(int number, int u, int v)
{
    // The pieces' corners in cells, as the board has them.
    static const std::vector<std::vector<CellPoint>> corners = {
        {{0, 0}, {0, 8}, {4, 4}},         {{0, 8}, {2, 6}, {4, 8}}, {{4, 4}, {6, 6}, {4, 8}, {2, 6}},
        {{6, 2}, {8, 0}, {8, 4}, {6, 6}}, {{0, 0}, {8, 0}, {4, 4}}, {{8, 4}, {8, 8}, {4, 8}},
        {{4, 4}, {6, 2}, {6, 6}}};
    const std::vector<CellPoint>& piece = corners.at(static_cast<std::size_t>(number - 1));
    const auto inside = [&](CellPoint p) {
        int sign = 0;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const CellPoint a = piece.at(i);
            const CellPoint b = piece.at((i + 1) % piece.size());
            const double cross = ((b.u - a.u) * (p.v - a.v)) - ((b.v - a.v) * (p.u - a.u));
            const int side = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            if (side != 0 && sign != 0 && side != sign) {
                return false;
            }
            sign = side != 0 ? side : sign;
        }
        return true;
    };
    return inside({u * 1.0, v * 1.0}) && inside({u + 1.0, v * 1.0}) && inside({u + 1.0, v + 1.0}) &&
           inside({u * 1.0, v + 1.0});
}

// A piece's number stands in the middle of a cell of its own piece, the one
// nearest where the screen writes it; where two cells are as near, the upper
// one (piece 7's number stays above its height, piece 4's above its own).
TEST(WorksheetSheets, EachPieceNumberStandsInTheCellOfItsPieceNearestWhereTheScreenWritesIt)
{
    // The cells, column and row from the top left, counted from 0.
    const std::vector<std::pair<int, int>> cells = {{0, 2}, {2, 7}, {4, 5}, {6, 2}, {2, 0}, {6, 7}, {5, 3}};
    std::vector<std::optional<CellPoint>> on_screen;
    for (int number = 1; number <= 7; ++number) {
        on_screen.push_back(screen_number_at(number));
        ASSERT_TRUE(on_screen.back()) << "no number " << number << " on the screen";
    }
    int numbers = 0;
    for (const Sheet& sheet : sheets()) {
        if (sheet.exercise == 5 || sheet.exercise == 6) {
            continue;
        }
        for (const Block& block : sheet.blocks) {
            for (const FigureText& text : block.figure ? block.figure->texts : std::vector<FigureText>{}) {
                ++numbers;
                const int number = std::stoi(text.text);
                const CellPoint spot = *on_screen.at(static_cast<std::size_t>(number - 1));
                const int u = static_cast<int>(std::floor(text.at.u));
                const int v = static_cast<int>(std::floor(text.at.v));
                EXPECT_NEAR(text.at.u, u + 0.5, 1e-9) << sheet.title << ", number " << number;
                EXPECT_NEAR(text.at.v, v + 0.5, 1e-9) << sheet.title << ", number " << number;
                EXPECT_TRUE(piece_holds_cell(number, u, v)) << sheet.title << ", number " << number;
                EXPECT_EQ(std::pair(u, v), cells.at(static_cast<std::size_t>(number - 1)))
                    << sheet.title << ", number " << number;
                double nearest = 1e9;
                for (int cu = 0; cu < 8; ++cu) {
                    for (int cv = 0; cv < 8; ++cv) {
                        if (piece_holds_cell(number, cu, cv)) {
                            nearest = std::min(nearest, std::hypot(cu + 0.5 - spot.u, cv + 0.5 - spot.v));
                        }
                    }
                }
                EXPECT_NEAR(std::hypot(text.at.u - spot.u, text.at.v - spot.v), nearest, 1e-9)
                    << sheet.title << ", number " << number << ": the screen has it at (" << spot.u << ", "
                    << spot.v << ")";
            }
        }
    }
    EXPECT_EQ(numbers, 7 + 7 + 7 + 6) << "the numbers of exercises 1, 2, 3 and 4";
}

// An angle's number belongs to that angle alone: its sector is the nearest to
// the number, clearly, or a leader line joins the number to its sector.
TEST(WorksheetSheets, EachAngleNumberStandsBesideItsOwnAngleOrHasALeaderToIt)
{
    const Figure& figure = *sheet_titled("5. Angoli").blocks.front().figure;
    for (const FigureText& text : figure.texts) {
        ASSERT_TRUE(text.angle);
        const FigureAngle& own = figure.angles.at(*text.angle);
        const TextBox box = box_of(text);
        bool led = false;
        for (const FigureLine& line : figure.lines) {
            if (line.stroke == Stroke::leader && distance(box, line.from) < 0.01) {
                led = led || in_sector(own, line.to);
                EXPECT_TRUE(in_sector(own, line.to))
                    << "angle " << text.text << "'s leader ends off its angle";
            }
        }
        if (led) {
            continue;
        }
        const double own_distance = distance(box, own);
        EXPECT_LT(own_distance, 0.35) << "angle " << text.text << " stands away from its sector";
        for (const FigureAngle& other : figure.angles) {
            if (&other != &own) {
                EXPECT_GT(distance(box, other), own_distance + 0.1)
                    << "angle " << text.text << " stands as near to another angle";
            }
        }
    }
}

// Neighbouring angles have different patterns, as they have different colours.
TEST(WorksheetSheets, AnglesFilledInTheTwoColoursHaveTwoPatterns)
{
    const Figure& figure = *sheet_titled("5. Angoli").blocks.front().figure;
    for (const FigureAngle& angle : figure.angles) {
        EXPECT_EQ(angle.fill, angle.colour == colour::magenta ? Fill::hatched : Fill::dotted);
    }
}

// The screen's texts as they print.
TEST(WorksheetSheets, TextsPrintInTheSpellingOfPrint)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"LA FIGURA 1 E' UN ? ", "LA FIGURA 1 \u00C8 UN?"},
        {"NUMERO UNITA' LINEARI ? ", "NUMERO UNIT\u00C0 LINEARI?"},
        {"SCRIVI I NOMI DELLE FIGURE :TRIANGOLO,   TRAPEZIO, ROMBOIDE , QUADRATO",
         "SCRIVI I NOMI DELLE FIGURE: TRIANGOLO, TRAPEZIO, ROMBOIDE, QUADRATO"},
        {"questo angolo misura 90\u00B0 * 45\u00B0 * 135\u00B0 ?",
         "Questo angolo misura 90\u00B0, 45\u00B0 oppure 135\u00B0?"},
        {" 1 / 32 DI 64=", "1/32 DI 64 ="},
        {"64 : 2 = ", "64 : 2 ="},
        {"L'AREA DELL'ANGOLO", "L'AREA DELL'ANGOLO"},
    };
    for (const auto& [screen, paper] : cases) {
        EXPECT_EQ(printed(screen), paper) << screen;
    }
}

// What a sheet prints is the exercise's own text through that one mapping:
// no typewriter form is left, and the kind of an angle is written out.
TEST(WorksheetSheets, NoTypewriterFormIsLeftAndTheAngleKindsAreWrittenOut)
{
    for (const Sheet& sheet : sheets()) {
        std::vector<std::string> texts{sheet.hint};
        for (const Block& block : sheet.blocks) {
            for (const Entry& entry : block.entries) {
                texts.insert(texts.end(), entry.questions.begin(), entry.questions.end());
            }
        }
        for (const std::string& text : texts) {
            for (const std::string typewriter : {"E'", "A'", " ?", " ,", " :T", " * "}) {
                EXPECT_EQ(text.find(typewriter), std::string::npos) << sheet.title << ": " << text;
            }
        }
    }
    const Entry& angle = sheet_titled("5. Angoli").blocks.front().entries.front();
    EXPECT_EQ(angle.questions,
              (std::vector<std::string>{"Questo angolo \u00E8 R (retto), A (acuto) oppure O (ottuso)?",
                                        "Questo angolo misura 90\u00B0, 45\u00B0 oppure 135\u00B0?"}));
}

// The answers page gives each answer in one form, the capitals the exercises
// write their names in, before the others that count too.
TEST(WorksheetSheets, TheAnswersComeInCapitalsFirst)
{
    const Entry& third = sheet_titled("1. Nomi delle figure").blocks.front().entries.at(2);
    EXPECT_EQ(third.answers.front().answer, "QUADRATO");
    EXPECT_EQ(third.answers.front().also, "quadrato, Q, q");
    for (const Sheet& sheet : sheets()) {
        for (const Block& block : sheet.blocks) {
            for (const Entry& entry : block.entries) {
                for (const Answer& answer : entry.answers) {
                    const std::string& a = answer.answer;
                    EXPECT_FALSE(std::any_of(a.begin(), a.end(), [](char c) { return std::islower(c) != 0; }))
                        << sheet.title << ": " << a;
                }
            }
        }
    }
}

// One exercise alone: its sheet and no other.
TEST(WorksheetSheets, OneExerciseAloneHasItsSheetOnly)
{
    for (int number = 1; number <= 6; ++number) {
        const std::vector<Sheet> alone = make_worksheets(walk(), number);
        ASSERT_EQ(alone.size(), 1U) << number;
        EXPECT_EQ(alone.front().title, sheets().at(static_cast<std::size_t>(number - 1)).title);
    }
    EXPECT_TRUE(make_worksheets(walk(), 7).empty());
}

}  // namespace
