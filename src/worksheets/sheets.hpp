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
// the figure, the question as the exercise asks it, and a line to write on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "answers/answer_walk.hpp"

namespace pelixar::worksheets {

// A point of the board in cells from its top left corner, 0 to 8 each way.
struct CellPoint {
    double u = 0;
    double v = 0;
};

enum class Stroke { grid, cut, mark };

// A straight line in one of the surface's colour numbers: a grid line is the
// thinnest, a mark (the line a question asks about) the widest.
struct FigureLine {
    CellPoint from;
    CellPoint to;
    int colour = 0;
    Stroke stroke = Stroke::cut;
};

// An angle at a vertex between two directions, degrees counterclockwise from
// up, filled in a colour and numbered.
struct FigureAngle {
    CellPoint vertex;
    int first = 0;
    int last = 0;
    int colour = 0;
    std::string label;
};

struct FigureText {
    CellPoint at;  // the text's centre
    std::string text;
};

struct Figure {
    std::vector<FigureLine> lines;  // the grid first, then the frame, the cuts and the marks
    std::vector<FigureAngle> angles;
    std::vector<FigureText> texts;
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
    std::string title;  // "1. Nomi delle figure"
    std::string hint;   // what the exercise shows beside every question; may be empty
    Layout layout = Layout::figure_above;
    std::vector<Block> blocks;
};

// The sheets of the six exercises from a walk through them.
std::vector<Sheet> make_worksheets(const AnswerWalk& walk);

}  // namespace pelixar::worksheets
