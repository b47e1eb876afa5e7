#include "worksheets/sheets.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string_view>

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

// The grid's 9 lines each way in magenta, as the board draws it on the screen,
// the frame around it and the five cuts in their own colours.
Figure board_figure()
{
    Figure figure;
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

// A piece's number where the exercises write it: print_number puts a blank
// before it, so the digit stands one column right of the label cell.
void add_piece_number(Figure& figure, const Piece& piece)
{
    figure.texts.push_back(
        {text_cell_centre(piece.label_row, piece.label_column + 1), std::to_string(piece.number)});
}

// Whether the point lies inside the convex piece (or on its edge).
bool piece_holds(const Piece& piece, CellPoint point)
{
    int sign = 0;
    for (int i = 0; i < piece.corner_count; ++i) {
        const CellPoint a = cell_of(piece.corners.at(static_cast<std::size_t>(i)));
        const CellPoint b = cell_of(piece.corners.at(static_cast<std::size_t>((i + 1) % piece.corner_count)));
        const double cross = ((b.u - a.u) * (point.v - a.v)) - ((b.v - a.v) * (point.u - a.u));
        const int side = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (side != 0 && sign != 0 && side != sign) {
            return false;
        }
        sign = side != 0 ? side : sign;
    }
    return true;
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
// and the bare number prompt.
std::string shown_question(const WalkedQuestion& question, const std::vector<std::string>& shown_once)
{
    std::vector<std::string> kept;
    for (const std::string& part : parts_of(question.question)) {
        if (part != number_prompt &&
            std::find(shown_once.begin(), shown_once.end(), part) == shown_once.end()) {
            kept.push_back(part);
        }
    }
    return joined(kept);
}

// The answer that counts first and the others that count too.
Answer answer_of(const WalkedQuestion& walked)
{
    Answer answer{cp437_to_utf8(walked.answers.front()), {}};
    for (std::size_t i = 1; i < walked.answers.size(); ++i) {
        answer.also.append(answer.also.empty() ? "" : ", ").append(cp437_to_utf8(walked.answers.at(i)));
    }
    return answer;
}

// Builds one sheet and its answers from the questions it takes, in order.
class SheetBuilder {
public:
    SheetBuilder(std::string title, std::vector<const WalkedQuestion*> questions, Layout layout)
        : questions_(std::move(questions)), shown_once_(common_parts(questions_))
    {
        sheet_.title = std::move(title);
        sheet_.layout = layout;
        sheet_.hint = joined(shown_once_);
    }

    void set_hint(std::string hint) { sheet_.hint = std::move(hint); }

    // A new block, with or without a figure, that the next entries go to.
    void start_block(std::optional<Figure> figure) { sheet_.blocks.push_back({std::move(figure), {}}); }

    // An entry with the questions, each followed by a line to write on.
    void add_entry(const std::string& label, const std::vector<const WalkedQuestion*>& questions)
    {
        Entry entry{label, {}, {}};
        for (const WalkedQuestion* question : questions) {
            entry.questions.push_back(shown_question(*question, shown_once_));
            entry.answers.push_back(answer_of(*question));
        }
        sheet_.blocks.back().entries.push_back(std::move(entry));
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
    Figure figure = board_figure();
    for (const Piece& piece : pieces) {
        add_piece_number(figure, piece);
    }
    return figure;
}

// Exercises 1 and 2: the numbered pieces on the grid, one line per question.
void add_piece_questions(std::vector<Sheet>& worksheets, const WalkedExercise& exercise, std::string hint)
{
    SheetBuilder sheet(sheet_title(exercise), asked_once(exercise), Layout::figure_above);
    if (!hint.empty()) {
        sheet.set_hint(std::move(hint));
    }
    sheet.start_block(numbered_board());
    for (const WalkedQuestion* question : sheet.questions()) {
        sheet.add_entry("", {question});
    }
    std::move(sheet).finish(worksheets);
}

// Exercise 3: each piece on a board of its own with its base (in the colour of
// a cut) and its height (cyan) drawn as the exercise draws them.
void add_bases_sheet(std::vector<Sheet>& worksheets, const WalkedExercise& exercise)
{
    SheetBuilder sheet(sheet_title(exercise), first_asked(exercise, all_questions), Layout::figure_beside);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces.at(i);
        const PieceLines& lines = piece_lines.at(i);
        Figure figure = board_figure();
        add_piece_number(figure, piece);
        for (const Segment& line : {lines.base.line, lines.height.line}) {
            figure.lines.push_back({cell_of(line.from), cell_of(line.to), line.colour, Stroke::mark});
        }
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
    SheetBuilder sheet(sheet_title(exercise), first_asked(exercise, pieces_and_divisions),
                       Layout::figure_above);
    sheet.set_hint("Che frazione del quadrato intero è ogni figura?");
    Figure figure = board_figure();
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

// Exercise 5: the 22 angles the exercise marks, all on one board, numbered;
// each asks its kind and its measure.
void add_angles_sheet(std::vector<Sheet>& worksheets, const WalkedExercise& exercise)
{
    SheetBuilder sheet(sheet_title(exercise), first_asked(exercise, all_questions), Layout::figure_above);
    sheet.set_hint(listed_apart(angle_kind_legend));
    Figure figure = board_figure();
    for (std::size_t i = 0; i < angle_questions.size(); ++i) {
        const AngleQuestion& angle = angle_questions.at(i);
        figure.angles.push_back(
            {cell_of(angle.vertex), angle.first, angle.last, angle.colour, std::to_string(i + 1)});
    }
    sheet.start_block(std::move(figure));
    const std::vector<const WalkedQuestion*>& questions = sheet.questions();
    for (std::size_t i = 0; i + 1 < questions.size(); i += 2) {
        sheet.add_entry("Angolo " + std::to_string((i / 2) + 1), {questions.at(i), questions.at(i + 1)});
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
    SheetBuilder sheet(sheet_title(exercise), naming, Layout::figure_above);
    Figure figure = board_figure();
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
        constexpr double distance = 0.45;
        figure.texts.push_back(
            {{point.u + (du * distance), point.v + (dv * distance)}, std::string(letter.letter)});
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

}  // namespace

std::vector<Sheet> make_worksheets(const AnswerWalk& walk)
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
    return worksheets;
}

}  // namespace pelixar::worksheets
