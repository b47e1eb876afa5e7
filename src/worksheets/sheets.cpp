#include "worksheets/sheets.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <regex>
#include <string_view>
#include <utility>

#include "board/board.hpp"
#include "exercises/all_figures.hpp"
#include "exercises/angles.hpp"
#include "exercises/bases_and_heights.hpp"
#include "exercises/figure_names.hpp"
#include "screen/cp437.hpp"
#include "screen/palette.hpp"
#include "screen/surface.hpp"

namespace pelixar::worksheets {

namespace {

// A point of the board as the screen has it, back in whole cells: the pixel
// that moves some cuts one to the right is a matter of the screen, not of the
// geometry.
CellPoint cell_of(Point pixel)
{
    return {std::round((pixel.x - board_left) / static_cast<double>(cell_width)),
            std::round((pixel.y - board_top) / static_cast<double>(cell_height))};
}

// The centre of the text cell at row and column (from 1) in board cells.
CellPoint text_cell_centre(int row, int column)
{
    const double x = ((column - 1) * cell_size) + (cell_size / 2.0);
    const double y = ((row - 1) * cell_size) + (cell_size / 2.0);
    return {(x - board_left) / cell_width, (y - board_top) / cell_height};
}

// The sizes of the figures on paper, in millimetres, and of their texts, in
// points: one board above the questions, or a small one beside them.
constexpr double large_side = 100;
constexpr double large_text = 11;
constexpr double small_side = 46;
constexpr double small_text = 9;

// How far an angle's sector reaches from its vertex, in cells.
constexpr double sector_radius = 0.68;

// A text's box, in cells: its characters as wide as the bold type's widest
// capital and digit, and as high as a capital, with a little paper around.
constexpr double points_per_mm = 72.0 / 25.4;
FigureText sized_text(const Figure& figure, CellPoint at, std::string text)
{
    const double em = figure.text_size / points_per_mm;
    const double cell = figure.side / board_cells;
    constexpr double padding = 0.35;  // millimetres
    const double half_width = ((0.78 * em * static_cast<double>(text.size()) / 2) + padding) / cell;
    const double half_height = ((0.73 * em / 2) + padding) / cell;
    return {at, std::move(text), half_width, half_height, std::nullopt};
}

struct Box {
    double left, top, right, bottom;
};

Box box_of(const FigureText& text)
{
    return {text.at.u - text.half_width, text.at.v - text.half_height, text.at.u + text.half_width,
            text.at.v + text.half_height};
}

std::array<CellPoint, 4> corners_of(const Box& box)
{
    return {{{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}}};
}

double distance_to_segment(CellPoint p, CellPoint a, CellPoint b)
{
    const double du = b.u - a.u;
    const double dv = b.v - a.v;
    const double length2 = (du * du) + (dv * dv);
    const double t =
        length2 == 0 ? 0 : std::clamp((((p.u - a.u) * du) + ((p.v - a.v) * dv)) / length2, 0.0, 1.0);
    return std::hypot(p.u - (a.u + (t * du)), p.v - (a.v + (t * dv)));
}

// Whether the segments ab and cd cross.
bool segments_cross(CellPoint a, CellPoint b, CellPoint c, CellPoint d)
{
    const auto side = [](CellPoint p, CellPoint q, CellPoint r) {
        return ((q.u - p.u) * (r.v - p.v)) - ((q.v - p.v) * (r.u - p.u));
    };
    const double d1 = side(c, d, a);
    const double d2 = side(c, d, b);
    const double d3 = side(a, b, c);
    const double d4 = side(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Whether the convex outline holds the point (or has it on its edge).
bool outline_holds(const std::vector<CellPoint>& outline, CellPoint p)
{
    int sign = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const CellPoint a = outline.at(i);
        const CellPoint b = outline.at((i + 1) % outline.size());
        const double cross = ((b.u - a.u) * (p.v - a.v)) - ((b.v - a.v) * (p.u - a.u));
        const int side = cross > 1e-12 ? 1 : (cross < -1e-12 ? -1 : 0);
        if (side != 0 && sign != 0 && side != sign) {
            return false;
        }
        sign = side != 0 ? side : sign;
    }
    return true;
}

// The distance between two convex outlines (a segment is one of two points),
// 0 where they overlap.
double distance_between(const std::vector<CellPoint>& first, const std::vector<CellPoint>& second)
{
    const auto edge = [](const std::vector<CellPoint>& outline, std::size_t i) {
        return std::pair(outline.at(i), outline.at((i + 1) % outline.size()));
    };
    for (const auto& pair : {std::pair(&first, &second), std::pair(&second, &first)}) {
        const std::vector<CellPoint>& other = *pair.second;
        if (other.size() > 2 && std::any_of(pair.first->begin(), pair.first->end(),
                                            [&](CellPoint p) { return outline_holds(other, p); })) {
            return 0;
        }
    }
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < first.size(); ++i) {
        const auto [a, b] = edge(first, i);
        for (std::size_t j = 0; j < second.size(); ++j) {
            const auto [c, d] = edge(second, j);
            if (segments_cross(a, b, c, d)) {
                return 0;
            }
            nearest = std::min({nearest, distance_to_segment(a, c, d), distance_to_segment(c, a, b)});
        }
    }
    return nearest;
}

std::vector<CellPoint> outline_of(const Box& box)
{
    const std::array<CellPoint, 4> corners = corners_of(box);
    return {corners.begin(), corners.end()};
}

// A direction in degrees counterclockwise from up as a step in cells, whose v
// grows downwards.
CellPoint step_towards(double degrees, double length)
{
    const double radians = degrees * std::numbers::pi / 180;
    return {-std::sin(radians) * length, -std::cos(radians) * length};
}

std::vector<CellPoint> sector_outline(const FigureAngle& angle)
{
    std::vector<CellPoint> outline{angle.vertex};
    constexpr int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        const double degrees = angle.first + ((angle.last - angle.first) * i / static_cast<double>(steps));
        const CellPoint step = step_towards(degrees, angle.radius);
        outline.push_back({angle.vertex.u + step.u, angle.vertex.v + step.v});
    }
    return outline;
}

double clearance(const FigureText& text, const std::vector<CellPoint>& outline)
{
    return distance_between(outline_of(box_of(text)), outline);
}

double clearance(const FigureText& text, const FigureLine& line, double cell)
{
    const double half_line = line_style(line.stroke).width / 2 / cell;
    return std::max(0.0, distance_between(outline_of(box_of(text)), {line.from, line.to}) - half_line);
}

// The room a text keeps from every line, sector and other text, in cells.
constexpr double room = 0.04;

// Whether the text stands inside the board, clear of every line, sector and
// text the figure has.
bool is_free(const Figure& figure, const FigureText& text, bool within_board)
{
    const Box box = box_of(text);
    if (within_board && (box.left < room || box.top < room || box.right > board_cells - room ||
                         box.bottom > board_cells - room)) {
        return false;
    }
    const double cell = figure.side / board_cells;
    // Whatever lies wholly outside the box grown by `reach` is clear of it.
    const auto apart = [&](double left, double top, double right, double bottom, double reach) {
        return right < box.left - reach || left > box.right + reach || bottom < box.top - reach ||
               top > box.bottom + reach;
    };
    const bool clear_of_lines =
        std::all_of(figure.lines.begin(), figure.lines.end(), [&](const FigureLine& line) {
            return apart(std::min(line.from.u, line.to.u), std::min(line.from.v, line.to.v),
                         std::max(line.from.u, line.to.u), std::max(line.from.v, line.to.v), 1) ||
                   clearance(text, line, cell) >= room;
        });
    const bool clear_of_angles =
        std::all_of(figure.angles.begin(), figure.angles.end(), [&](const FigureAngle& angle) {
            const CellPoint v = angle.vertex;
            return apart(v.u - angle.radius, v.v - angle.radius, v.u + angle.radius, v.v + angle.radius,
                         room) ||
                   clearance(text, sector_outline(angle)) >= room;
        });
    const bool clear_of_texts =
        std::all_of(figure.texts.begin(), figure.texts.end(), [&](const FigureText& other) {
            const Box b = box_of(other);
            return apart(b.left, b.top, b.right, b.bottom, room);
        });
    return clear_of_lines && clear_of_angles && clear_of_texts;
}

// The spots around `wanted`, a twentieth of a cell apart, nearest first.
std::vector<CellPoint> spots_around(CellPoint wanted, double reach)
{
    std::vector<CellPoint> spots;
    constexpr double step = 0.05;
    const int steps = static_cast<int>(reach / step);
    for (int i = -steps; i <= steps; ++i) {
        for (int j = -steps; j <= steps; ++j) {
            spots.push_back({wanted.u + (i * step), wanted.v + (j * step)});
        }
    }
    std::stable_sort(spots.begin(), spots.end(), [&](CellPoint a, CellPoint b) {
        return std::hypot(a.u - wanted.u, a.v - wanted.v) < std::hypot(b.u - wanted.u, b.v - wanted.v);
    });
    return spots;
}

// Puts the text at the first free spot that `fits`, inside the board or not,
// or leaves it out where none does; whether it went in.
template <typename Fits>
bool place_text(Figure& figure, FigureText text, const std::vector<CellPoint>& spots, bool within_board,
                Fits fits)
{
    for (const CellPoint spot : spots) {
        text.at = spot;
        if (is_free(figure, text, within_board) && fits(text)) {
            figure.texts.push_back(std::move(text));
            return true;
        }
    }
    return false;
}

// The board at `side` millimetres: the grid's 9 lines each way in magenta, as
// the board draws it on the screen, the frame around it and the five cuts in
// their own colours.
Figure board_figure(double side, double text_size)
{
    Figure figure;
    figure.side = side;
    figure.text_size = text_size;
    for (int i = 0; i <= board_cells; ++i) {
        const double at = i;
        figure.lines.push_back({{at, 0}, {at, board_cells}, colour::magenta, Stroke::grid});
        figure.lines.push_back({{0, at}, {board_cells, at}, colour::magenta, Stroke::grid});
    }
    const std::array<CellPoint, 4> corners = {
        {cell_of(point_a), cell_of(point_b), cell_of(point_c), cell_of(point_d)}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        figure.lines.push_back(
            {corners.at(i), corners.at((i + 1) % corners.size()), colour::magenta, Stroke::cut});
    }
    for (const Segment& cut : cuts) {
        figure.lines.push_back({cell_of(cut.from), cell_of(cut.to), cut.colour, Stroke::cut});
    }
    return figure;
}

// Whether the point lies inside the convex piece (or on its edge).
bool piece_holds(const Piece& piece, CellPoint point)
{
    std::vector<CellPoint> outline;
    outline.reserve(static_cast<std::size_t>(piece.corner_count));
    for (int i = 0; i < piece.corner_count; ++i) {
        outline.push_back(cell_of(piece.corners.at(static_cast<std::size_t>(i))));
    }
    return outline_holds(outline, point);
}

// Where the exercises write a piece's number: print_number puts a blank
// before it, so the digit stands one column right of the label cell.
CellPoint screen_number_spot(const Piece& piece)
{
    return text_cell_centre(piece.label_row, piece.label_column + 1);
}

// A piece's number in the middle of a cell of its own piece, the cell
// nearest where the exercises write it whose middle is free: on paper the
// number crosses no line, where on the screen it stands on the grid and, for
// piece 7, on its height.
void add_piece_number(Figure& figure, const Piece& piece)
{
    const CellPoint spot = screen_number_spot(piece);
    std::vector<CellPoint> middles;
    for (int v = 0; v < board_cells; ++v) {
        for (int u = 0; u < board_cells; ++u) {
            const bool inside =
                piece_holds(piece, {u * 1.0, v * 1.0}) && piece_holds(piece, {u + 1.0, v * 1.0}) &&
                piece_holds(piece, {u + 1.0, v + 1.0}) && piece_holds(piece, {u * 1.0, v + 1.0});
            if (inside) {
                middles.push_back({u + 0.5, v + 0.5});
            }
        }
    }
    std::stable_sort(middles.begin(), middles.end(), [&](CellPoint a, CellPoint b) {
        return std::hypot(a.u - spot.u, a.v - spot.v) < std::hypot(b.u - spot.u, b.v - spot.v);
    });
    place_text(figure, sized_text(figure, spot, std::to_string(piece.number)), middles, true,
               [](const FigureText&) { return true; });
}

// The piece a question is about, from the cell where the exercise writes its
// label; none where the label stands outside every piece.
const Piece* piece_labelled_at(const LessonState& state)
{
    const CellPoint at =
        text_cell_centre(static_cast<int>(state.label_row), static_cast<int>(state.label_column) + 1);
    for (const Piece& piece : pieces) {
        if (piece_holds(piece, at)) {
            return &piece;
        }
    }
    return nullptr;
}

std::string figure_label(int number)
{
    return "Figura " + std::to_string(number);
}

// "1. Nomi delle figure": the exercise's number and its title as the menu
// lists it, with a capital.
std::string sheet_title(const WalkedExercise& exercise)
{
    std::string title(exercise.title);
    if (!title.empty()) {
        title.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(title.front())));
    }
    return std::to_string(exercise.number) + ". " + title;
}

// The rows of a question as the walk joins them.
std::vector<std::string> parts_of(std::string_view question)
{
    constexpr std::string_view separator = " \xC2\xB7 ";
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = question.find(separator, at);
        parts.emplace_back(question.substr(at, next == std::string_view::npos ? next : next - at));
        if (next == std::string_view::npos) {
            return parts;
        }
        at = next + separator.size();
    }
}

// The bare prompt of a number, which the line to write on stands for on paper.
constexpr std::string_view number_prompt = "NUMERO ?";

// The rows that every question of a sheet shows, once for all of them.
std::vector<std::string> common_parts(const std::vector<const WalkedQuestion*>& questions)
{
    std::vector<std::string> common;
    if (questions.size() < 2) {
        return common;
    }
    for (const std::string& part : parts_of(questions.front()->question)) {
        const bool everywhere = std::all_of(questions.begin(), questions.end(), [&](const WalkedQuestion* q) {
            const std::vector<std::string> parts = parts_of(q->question);
            return std::find(parts.begin(), parts.end(), part) != parts.end();
        });
        if (everywhere) {
            common.push_back(part);
        }
    }
    return common;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator = " ")
{
    std::string text;
    for (const std::string& part : parts) {
        text.append(text.empty() ? "" : separator).append(part);
    }
    return text;
}

// The texts an exercise writes one under the other beside the board, on one
// line and well apart, without the blanks that end them on the screen.
template <std::size_t count> std::string listed_apart(const std::array<std::string_view, count>& texts)
{
    std::vector<std::string> trimmed;
    trimmed.reserve(count);
    for (const std::string_view text : texts) {
        trimmed.emplace_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return joined(trimmed, "    ");
}

// A question as the sheet shows it: its rows but those the sheet shows once
// and the bare number prompt, in print's spelling.
std::string shown_question(const WalkedQuestion& question, const std::vector<std::string>& shown_once)
{
    std::vector<std::string> kept;
    for (const std::string& part : parts_of(question.question)) {
        if (part != number_prompt &&
            std::find(shown_once.begin(), shown_once.end(), part) == shown_once.end()) {
            kept.push_back(part);
        }
    }
    return printed(joined(kept));
}

bool is_capitals(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isupper(static_cast<unsigned char>(c)); }) &&
           std::none_of(text.begin(), text.end(),
                        [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// The answers in one form for the whole answers page: in capitals first,
// as the exercises write their names, then the others that count too, the
// whole words before the initials and each capital before its small letter.
Answer answer_of(const WalkedQuestion& walked)
{
    std::vector<std::string> forms = walked.answers;
    std::stable_sort(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) {
        if (a.size() != b.size()) {
            return a.size() > b.size();
        }
        return is_capitals(a) && !is_capitals(b);
    });
    Answer answer{cp437_to_utf8(forms.front()), {}};
    for (std::size_t i = 1; i < forms.size(); ++i) {
        answer.also.append(answer.also.empty() ? "" : ", ").append(cp437_to_utf8(forms.at(i)));
    }
    return answer;
}

// Builds one sheet and its answers from the questions it takes, in order.
class SheetBuilder {
public:
    SheetBuilder(const WalkedExercise& exercise, std::vector<const WalkedQuestion*> questions, Layout layout)
        : questions_(std::move(questions)), shown_once_(common_parts(questions_))
    {
        sheet_.exercise = exercise.number;
        sheet_.title = sheet_title(exercise);
        sheet_.layout = layout;
        sheet_.hint = printed(joined(shown_once_));
    }

    void set_hint(std::string hint) { sheet_.hint = std::move(hint); }
    void set_legend(std::vector<LegendItem> legend) { sheet_.legend = std::move(legend); }

    // A new block, with or without a figure, that the next entries go to.
    void start_block(std::optional<Figure> figure) { sheet_.blocks.push_back({std::move(figure), {}}); }

    // An entry with the questions, each followed by a line to write on.
    Entry& add_entry(const std::string& label, const std::vector<const WalkedQuestion*>& questions)
    {
        Entry entry{label, {}, {}};
        for (const WalkedQuestion* question : questions) {
            entry.questions.push_back(shown_question(*question, shown_once_));
            entry.answers.push_back(answer_of(*question));
        }
        return sheet_.blocks.back().entries.emplace_back(std::move(entry));
    }

    [[nodiscard]] const std::vector<const WalkedQuestion*>& questions() const { return questions_; }

    void finish(std::vector<Sheet>& sheets) && { sheets.push_back(std::move(sheet_)); }

private:
    std::vector<const WalkedQuestion*> questions_;
    std::vector<std::string> shown_once_;
    Sheet sheet_;
};

// The first `count` questions of an exercise, or all of them when it has fewer.
std::vector<const WalkedQuestion*> first_asked(const WalkedExercise& exercise, std::size_t count)
{
    std::vector<const WalkedQuestion*> taken;
    for (const WalkedQuestion& question : exercise.questions) {
        if (taken.size() == count) {
            break;
        }
        taken.push_back(&question);
    }
    return taken;
}

// The questions whose text was not asked before: exercise 1 asks the same
// seven again on the pieces without the grid.
std::vector<const WalkedQuestion*> asked_once(const WalkedExercise& exercise)
{
    std::vector<const WalkedQuestion*> taken;
    for (const WalkedQuestion& question : exercise.questions) {
        const bool asked = std::any_of(taken.begin(), taken.end(), [&](const WalkedQuestion* q) {
            return q->question == question.question;
        });
        if (!asked) {
            taken.push_back(&question);
        }
    }
    return taken;
}

constexpr std::size_t all_questions = 1000;

Figure numbered_board()
{
    Figure figure = board_figure(large_side, large_text);
    for (const Piece& piece : pieces) {
        add_piece_number(figure, piece);
    }
    return figure;
}

// Exercises 1 and 2: the numbered pieces on the grid, one line per question.
void add_piece_questions(std::vector<Sheet>& worksheets, const WalkedExercise& exercise, std::string hint)
{
    SheetBuilder sheet(exercise, asked_once(exercise), Layout::figure_above);
    if (!hint.empty()) {
        sheet.set_hint(std::move(hint));
    }
    sheet.start_block(numbered_board());
    for (const WalkedQuestion* question : sheet.questions()) {
        sheet.add_entry("", {question});
    }
    std::move(sheet).finish(worksheets);
}

// Exercise 3: each piece on a board of its own with its base and its height
// as the exercise draws them, told apart by their lines: the base thick, the
// height dashed, every cut thinner and black, cut 5 too, which the screen
// draws in the height's cyan.
void add_bases_sheet(std::vector<Sheet>& worksheets, const WalkedExercise& exercise)
{
    SheetBuilder sheet(exercise, first_asked(exercise, all_questions), Layout::figure_beside);
    sheet.set_legend({{Sample::base, "base"}, {Sample::height, "altezza"}, {Sample::cut, "taglio"}});
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces.at(i);
        const PieceLines& lines = piece_lines.at(i);
        Figure figure = board_figure(small_side, small_text);
        for (FigureLine& line : figure.lines) {
            if (line.stroke == Stroke::cut && line.colour != colour::magenta) {
                line.colour = colour::white;
            }
        }
        figure.lines.push_back(
            {cell_of(lines.base.line.from), cell_of(lines.base.line.to), colour::white, Stroke::base});
        figure.lines.push_back(
            {cell_of(lines.height.line.from), cell_of(lines.height.line.to), colour::cyan, Stroke::height});
        add_piece_number(figure, piece);
        std::vector<const WalkedQuestion*> about_piece;
        for (const WalkedQuestion* question : sheet.questions()) {
            if (static_cast<int>(question->state.figure_number) == piece.number) {
                about_piece.push_back(question);
            }
        }
        sheet.start_block(std::move(figure));
        sheet.add_entry(figure_label(piece.number), about_piece);
    }
    std::move(sheet).finish(worksheets);
}

// Exercise 4: the numerator and denominator of each piece's fraction of the
// square, then the fractions of 64. The exercise's last stage asks the same
// denominators again with the numerator showing, so the sheet stops before it.
void add_fractions_sheet(std::vector<Sheet>& worksheets, const WalkedExercise& exercise)
{
    constexpr std::size_t pieces_and_divisions = 24;
    SheetBuilder sheet(exercise, first_asked(exercise, pieces_and_divisions), Layout::figure_above);
    sheet.set_hint("Che frazione del quadrato intero è ogni figura?");
    Figure figure = board_figure(large_side, large_text);
    std::vector<std::pair<const Piece*, std::vector<const WalkedQuestion*>>> by_piece;
    std::vector<const WalkedQuestion*> divisions;
    for (const WalkedQuestion* question : sheet.questions()) {
        // A question about a piece names its fraction; the divisions of 64 do not.
        const bool about_piece = question->question.find("FRAZIONE") != std::string::npos;
        const Piece* piece = about_piece ? piece_labelled_at(question->state) : nullptr;
        if (piece == nullptr) {
            divisions.push_back(question);
            continue;
        }
        if (by_piece.empty() || by_piece.back().first != piece) {
            by_piece.push_back({piece, {}});
            add_piece_number(figure, *piece);
        }
        by_piece.back().second.push_back(question);
    }
    sheet.start_block(std::move(figure));
    for (const auto& [piece, questions] : by_piece) {
        sheet.add_entry(figure_label(piece->number), questions);
    }
    sheet.start_block(std::nullopt);
    for (const WalkedQuestion* question : divisions) {
        sheet.add_entry("", {question});
    }
    std::move(sheet).finish(worksheets);
}

// The direction from the vertex to the point, degrees counterclockwise from up.
double direction_of(CellPoint vertex, CellPoint point)
{
    return std::atan2(-(point.u - vertex.u), -(point.v - vertex.v)) * 180 / std::numbers::pi;
}

// Whether the text stands in the angle's own opening, outside its sector and
// nearer to it than to any other angle's: read as that angle's number.
bool stands_beside(const Figure& figure, const FigureText& text, std::size_t angle_index)
{
    const FigureAngle& angle = figure.angles.at(angle_index);
    const double span = angle.last - angle.first;
    const double margin = std::min(10.0, span / 4);
    const double turn = std::fmod(direction_of(angle.vertex, text.at) - angle.first + 720.0, 360.0);
    const double own = clearance(text, sector_outline(angle));
    if (turn < margin || turn > span - margin || own > 0.3) {
        return false;
    }
    for (std::size_t i = 0; i < figure.angles.size(); ++i) {
        const FigureAngle& other = figure.angles.at(i);
        const double reach = std::hypot(text.at.u - other.vertex.u, text.at.v - other.vertex.v) -
                             std::hypot(text.half_width, text.half_height) - other.radius;
        if (i != angle_index && reach < own + 0.15 && clearance(text, sector_outline(other)) < own + 0.15) {
            return false;
        }
    }
    return true;
}

// Where the leader line from the text's box meets it, on the way to `to`.
CellPoint box_edge_towards(const FigureText& text, CellPoint to)
{
    const double du = to.u - text.at.u;
    const double dv = to.v - text.at.v;
    const double scale =
        std::min(du == 0 ? std::numeric_limits<double>::max() : text.half_width / std::abs(du),
                 dv == 0 ? std::numeric_limits<double>::max() : text.half_height / std::abs(dv));
    return {text.at.u + (du * scale), text.at.v + (dv * scale)};
}

// An angle's number in its opening just past its sector or, where there is no
// free room there, nearby with a leader line to the middle of its sector.
void add_angle_number(Figure& figure, std::size_t angle_index, const std::string& number)
{
    const FigureAngle& angle = figure.angles.at(angle_index);
    const double middle = (angle.first + angle.last) / 2.0;
    FigureText text = sized_text(figure, angle.vertex, number);
    const CellPoint out =
        step_towards(middle, angle.radius + 0.1 + std::max(text.half_width, text.half_height));
    const CellPoint wanted{angle.vertex.u + out.u, angle.vertex.v + out.v};
    if (place_text(figure, text, spots_around(wanted, 1.0), true,
                   [&](const FigureText& t) { return stands_beside(figure, t, angle_index); })) {
        figure.texts.back().angle = angle_index;
        return;
    }
    const CellPoint in = step_towards(middle, angle.radius * 0.6);
    const CellPoint target{angle.vertex.u + in.u, angle.vertex.v + in.v};
    const auto leader_free = [&](const FigureText& t) {
        const CellPoint from = box_edge_towards(t, target);
        return std::none_of(figure.texts.begin(), figure.texts.end(), [&](const FigureText& other) {
            return distance_between(outline_of(box_of(other)), {from, target}) < room;
        });
    };
    if (place_text(figure, text, spots_around(wanted, 2.0), true, leader_free)) {
        FigureText& placed = figure.texts.back();
        placed.angle = angle_index;
        figure.lines.push_back({box_edge_towards(placed, target), target, colour::white, Stroke::leader});
    }
}

// Exercise 5: the 22 angles the exercise marks, all on one board, numbered;
// each asks its kind and its measure, the kind's letters written out with the
// names the exercise's legend gives them ("R (retto)").
void add_angles_sheet(std::vector<Sheet>& worksheets, const WalkedExercise& exercise)
{
    SheetBuilder sheet(exercise, first_asked(exercise, all_questions), Layout::figure_above);
    sheet.set_hint("");
    sheet.set_legend({{Sample::angle, "angolo: lo spicchio colorato, con il suo numero accanto"}});
    Figure figure = board_figure(large_side, large_text);
    for (const AngleQuestion& angle : angle_questions) {
        figure.angles.push_back({cell_of(angle.vertex), angle.first, angle.last, angle.colour,
                                 angle.colour == colour::magenta ? Fill::hatched : Fill::dotted,
                                 sector_radius});
    }
    for (std::size_t i = 0; i < figure.angles.size(); ++i) {
        add_angle_number(figure, i, std::to_string(i + 1));
    }
    sheet.start_block(std::move(figure));
    const std::vector<const WalkedQuestion*>& questions = sheet.questions();
    for (std::size_t i = 0; i + 1 < questions.size(); i += 2) {
        Entry& entry =
            sheet.add_entry("Angolo " + std::to_string((i / 2) + 1), {questions.at(i), questions.at(i + 1)});
        for (const std::string_view named : angle_kind_legend) {
            // "r = retto": the letter, in capitals as the answers take it, and its name.
            const std::string letter(
                1, static_cast<char>(std::toupper(static_cast<unsigned char>(named.front()))));
            std::string name(named.substr(named.find('=') + 2));
            name.erase(name.find_last_not_of(' ') + 1);
            const std::regex alone(std::string("(^| )").append(letter).append("(?=[,?]| |$)"));
            entry.questions.front() =
                std::regex_replace(entry.questions.front(), alone,
                                   std::string("$1").append(letter).append(" (").append(name).append(")"));
        }
    }
    std::move(sheet).finish(worksheets);
}

// Exercise 6: the board with its ten vertex letters, beside their points in
// the direction the screen puts them, and the figures named by their letters.
// The coloured stage that follows paints its figures one at a time, which a
// page cannot, so the sheet takes the naming stage alone.
void add_all_figures_sheet(std::vector<Sheet>& worksheets, const WalkedExercise& exercise)
{
    std::vector<const WalkedQuestion*> naming;
    for (const WalkedQuestion& question : exercise.questions) {
        if (question.state.composed_stage == 0) {
            naming.push_back(&question);
        }
    }
    SheetBuilder sheet(exercise, naming, Layout::figure_above);
    Figure figure = board_figure(large_side, large_text);
    const std::array<Point, 10> points = {
        {point_a, point_b, point_c, point_d, point_e, point_f, point_g, point_h, point_i, point_l}};
    for (std::size_t i = 0; i < vertex_letters.size(); ++i) {
        const VertexLetter& letter = vertex_letters.at(i);
        const CellPoint point = cell_of(points.at(i));
        const CellPoint cell = text_cell_centre(letter.row, letter.column);
        double du = cell.u - point.u;
        double dv = cell.v - point.v;
        const double length = std::hypot(du, dv);
        // A letter on its very point goes to the right of it.
        du = length < 0.2 ? 1 : du / length;
        dv = length < 0.2 ? 0 : dv / length;
        const FigureText text = sized_text(figure, point, std::string(letter.letter));
        const double distance = 0.12 + std::max(text.half_width, text.half_height);
        const CellPoint wanted{point.u + (du * distance), point.v + (dv * distance)};
        place_text(figure, text, spots_around(wanted, 0.6), false, [&](const FigureText& t) {
            return distance_between(outline_of(box_of(t)), {point, point}) < 0.35;
        });
    }
    sheet.start_block(std::move(figure));
    for (const WalkedQuestion* question : sheet.questions()) {
        sheet.add_entry("", {question});
    }
    std::move(sheet).finish(worksheets);
}

const WalkedExercise* exercise_numbered(const AnswerWalk& walk, int number)
{
    for (const WalkedExercise& exercise : walk.exercises) {
        if (exercise.number == number) {
            return &exercise;
        }
    }
    return nullptr;
}

// A vowel and an apostrophe that ends a word, as a typewriter writes an
// accented vowel: "E'", "UNITA'"; an apostrophe before a letter ("L'AREA")
// stays.
std::string accented(std::string_view word)
{
    constexpr std::string_view vowels = "AEIOUaeiou";
    constexpr std::array<std::string_view, 10> accents = {"\u00C0", "\u00C8", "\u00CC", "\u00D2", "\u00D9",
                                                          "\u00E0", "\u00E8", "\u00EC", "\u00F2", "\u00F9"};
    std::string text;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const bool ends_word =
            i + 2 >= word.size() || std::isalpha(static_cast<unsigned char>(word[i + 2])) == 0;
        const std::size_t vowel = vowels.find(word[i]);
        if (vowel != std::string_view::npos && i + 1 < word.size() && word[i + 1] == '\'' && ends_word) {
            text.append(accents.at(vowel));
            ++i;
            continue;
        }
        text.push_back(word[i]);
    }
    return text;
}

}  // namespace

LineStyle line_style(Stroke stroke)
{
    switch (stroke) {
    case Stroke::grid:
        return {0.3, 0};
    case Stroke::cut:
        return {0.8, 0};
    case Stroke::base:
        return {1.8, 0};
    case Stroke::height:
        return {1.4, 1.8};
    case Stroke::leader:
        return {0.3, 0};
    }
    return {};
}

std::string printed(std::string_view screen_text)
{
    std::vector<std::string> words;
    for (std::size_t at = 0; at < screen_text.size();) {
        const std::size_t start = screen_text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(screen_text.find(' ', start), screen_text.size());
        words.push_back(accented(screen_text.substr(start, end - start)));
        at = end;
    }
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::vector<std::string> choices{words.at(i)};
        while (i + 2 < words.size() && words.at(i + 1) == "*") {
            choices.push_back(words.at(i + 2));
            i += 2;
        }
        std::string word = choices.back();
        if (choices.size() > 1) {
            choices.pop_back();
            word = joined(choices, ", ").append(" oppure ").append(word);
        }
        text.append(text.empty() ? "" : " ").append(word);
    }
    text = std::regex_replace(text, std::regex(" ([?!,;])"), "$1");
    text = std::regex_replace(text, std::regex("([A-Za-z]) ?: ?(?=[A-Za-z])"), "$1: ");
    text = std::regex_replace(text, std::regex(",(?=[^ ])"), ", ");
    text = std::regex_replace(text, std::regex("([0-9]) / ([0-9])"), "$1/$2");
    text = std::regex_replace(text, std::regex("([^ ])="), "$1 =");
    text = std::regex_replace(text, std::regex("=([^ ])"), "= $1");
    if (!text.empty()) {
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    }
    return text;
}

std::vector<Sheet> make_worksheets(const AnswerWalk& walk, std::optional<int> exercise)
{
    std::vector<Sheet> worksheets;
    if (const WalkedExercise* names = exercise_numbered(walk, 1)) {
        add_piece_questions(worksheets, *names, listed_apart(figure_name_list));
    }
    if (const WalkedExercise* areas = exercise_numbered(walk, 2)) {
        add_piece_questions(worksheets, *areas, "Quanti quadretti misura ogni figura?");
    }
    if (const WalkedExercise* bases = exercise_numbered(walk, 3)) {
        add_bases_sheet(worksheets, *bases);
    }
    if (const WalkedExercise* fractions = exercise_numbered(walk, 4)) {
        add_fractions_sheet(worksheets, *fractions);
    }
    if (const WalkedExercise* angles = exercise_numbered(walk, 5)) {
        add_angles_sheet(worksheets, *angles);
    }
    if (const WalkedExercise* figures = exercise_numbered(walk, 6)) {
        add_all_figures_sheet(worksheets, *figures);
    }
    if (exercise) {
        std::erase_if(worksheets, [&](const Sheet& sheet) { return sheet.exercise != *exercise; });
    }
    return worksheets;
}

}  // namespace pelixar::worksheets
