// What the worksheets hold, apart from how a page is drawn: for each exercise
// a sheet with its figure, its questions and, for the pages at the end, their
// answers. The
// figures come from the board's own geometry (board/board.hpp and the tables
// of the exercises) in board cells, so that on paper the 8 x 8 grid is square
// and every cut runs at 45 degrees whatever the screen's pixels are; the
// questions and their answers come from the walk through the exercises
// (answers/answer_walk.hpp), the source of the guide's table too.
//
// A question page holds no score, no "INVIO", no help line and no answer: only
// the figure with its legend, the question as the exercise asks it in the
// spelling of print (printed below), and a line to write on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/answer_walk.hpp"

namespace pelixar::worksheets {

// A point of the board in cells from its top left corner, 0 to 8 each way.
struct CellPoint {
    double u = 0;
    double v = 0;
};

// What a line of a figure is: the grid, a cut between pieces (the frame
// too), the base or the height a question asks about, or the thin line that
// joins a number to the angle it names.
enum class Stroke { grid, cut, base, height, leader };

// How a stroke is drawn, so that each reads without its colour, on a printer
// in black and white too: the base thick and solid, the height dashed, a cut
// thinner and solid, the grid thinnest. No line is thinner than 0.3 mm, which
// every printer shows.
struct LineStyle {
    double width = 0;  // millimetres
    double dash = 0;   // the length of a dash and of the gap after it; 0 for a solid line
};
LineStyle line_style(Stroke stroke);

// A straight line in one of the surface's colour numbers.
struct FigureLine {
    CellPoint from;
    CellPoint to;
    int colour = 0;
    Stroke stroke = Stroke::cut;
};

// How an angle's sector is filled besides its colour: the two colours of the
// screen, which tell neighbouring angles apart, each have a pattern of their
// own that stays when the page prints in grey.
enum class Fill { hatched, dotted };

// An angle at a vertex between two directions, degrees counterclockwise from
// up, filled in a colour and a pattern, drawn out to `radius` cells.
struct FigureAngle {
    CellPoint vertex;
    int first = 0;
    int last = 0;
    int colour = 0;
    Fill fill = Fill::hatched;
    double radius = 0;
};

// A text inside the figure, in a free spot: its box, `half_width` and
// `half_height` cells each way from its centre, crosses no line, no sector
// and no other text. A number that names an angle stands beside it or, where
// there is no room there, has a leader line from its box to its angle.
struct FigureText {
    CellPoint at;  // the box's centre
    std::string text;
    double half_width = 0;
    double half_height = 0;
    std::optional<std::size_t> angle;  // the angle it names, an index into Figure::angles
};

struct Figure {
    double side = 0;                // millimetres on paper
    double text_size = 0;           // points, of the texts inside it
    std::vector<FigureLine> lines;  // the grid first, then the frame, the cuts, the base, the height
    std::vector<FigureAngle> angles;
    std::vector<FigureText> texts;
};

// The words a page prints beside a sample of what its figures draw.
enum class Sample { base, height, cut, angle };
struct LegendItem {
    Sample sample;
    std::string text;  // "base"
};

struct Answer {
    std::string answer;  // the first that counts
    std::string also;    // the others that count too, "triangolo, T, t"; may be empty
};

// What the pupil answers about one thing of the figure: each question is
// followed by a line to write on. The answers, one for each question, are for
// the answers pages alone.
struct Entry {
    std::string label;  // "Figura 3", "Angolo 12"; may be empty
    std::vector<std::string> questions;
    std::vector<Answer> answers;
};

enum class Layout { figure_above, figure_beside };

// A figure and the entries about it. A sheet with one figure has it above its
// entries; a sheet of small figures has each beside its own entries.
struct Block {
    std::optional<Figure> figure;
    std::vector<Entry> entries;
};

struct Sheet {
    int exercise = 0;                // its number in the menu
    std::string title;               // "1. Nomi delle figure"
    std::string hint;                // what the exercise shows beside every question; may be empty
    std::vector<LegendItem> legend;  // on every page of the sheet; may be empty
    Layout layout = Layout::figure_above;
    std::vector<Block> blocks;
};

// The sheets of the six exercises from a walk through them, or of the one
// exercise numbered `exercise` alone.
std::vector<Sheet> make_worksheets(const AnswerWalk& walk, std::optional<int> exercise = std::nullopt);

// A text of the screen (UTF-8) as it prints: the typewriter's forms in
// proper type ("E'" is "È", "UNITA'" is "UNITÀ"), blanks and commas where
// print has them ("UN ?" is "UN?", "FIGURE :A , B" is "FIGURE: A, B",
// "1 / 2 DI 64=" is "1/2 DI 64 ="), a choice "A * B * C" written out as
// "A, B oppure C", and its first letter a capital.
std::string printed(std::string_view screen_text);

}  // namespace pelixar::worksheets
