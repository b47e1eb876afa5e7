// The sheets laid out on A4 paper with cairo. Lengths are in millimetres and
// turned into the PDF's points (1/72 inch) at the last step; a figure is drawn
// from its board cells, one cell the same length each way, so the grid is
// square on paper.
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>

#include "answers/answer_walk.hpp"
#include "screen/cp437.hpp"
#include "screen/print_palette.hpp"
#include "worksheets/sheets.hpp"
#include "worksheets/worksheets.hpp"

namespace pelixar {

namespace {

using namespace worksheets;

// One millimetre is about 2.835 points, so the 210 mm page is about 595.3 points wide.
constexpr double points_per_mm = 72.0 / 25.4;
constexpr double page_width = 210;
constexpr double page_height = 297;
constexpr double margin = 18;
constexpr double top_margin = 14;
constexpr double bottom_margin = 16;
// 210 less two margins of 18 leaves 174 mm.
constexpr double text_width = page_width - (2 * margin);

// The lines of the page itself; a figure's lines have the styles of
// line_style. No line on paper is thinner than 0.3 mm, which every printer
// shows.
constexpr double ruled_width = 0.35;

constexpr double row_height = 10;     // a question and its line to write on
constexpr double blank_length = 60;   // the line to write on, room for "TRAPEZIO" in a child's hand
constexpr double question_size = 11;  // points
constexpr double table_row = 8.5;     // a row of a table of short answers
constexpr double table_header = 8;
constexpr double header_size = 10;  // points, the questions above a table's columns
constexpr double answer_row = 5.6;
constexpr double answer_size = 9.5;
// Answers start 118 mm from the paper's edge, which leaves them 74 mm up to the right margin.
constexpr double answer_column = 100;  // where the answers stand, from the left margin

constexpr std::string_view font = "DejaVu Sans";

struct Colour {
    double r, g, b;
};

Colour ink(int colour_number)
{
    const Rgb rgb = printing_palette().at(static_cast<std::size_t>(colour_number & 3));
    return {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
}

constexpr Colour black{0, 0, 0};
constexpr Colour paper{1, 1, 1};

class Page {
public:
    // The scale multiplies the one the context already has, so a context takes one Page; a second
    // would scale everything twice.
    explicit Page(cairo_t* cr) : cr_(cr) { cairo_scale(cr_, points_per_mm, points_per_mm); }

    void set_colour(Colour colour, double alpha = 1)
    {
        cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, alpha);
    }

    void line(double x1, double y1, double x2, double y2, double width, Colour colour)
    {
        styled_line(x1, y1, x2, y2, {width, 0}, colour);
    }

    // A line in its style, with round ends or, as a dashed one has them so
    // that its gaps stay as long as its dashes, square ends.
    void styled_line(double x1, double y1, double x2, double y2, LineStyle style, Colour colour,
                     bool square_ends = false)
    {
        cairo_set_line_width(cr_, style.width);
        cairo_set_line_cap(cr_, square_ends || style.dash > 0 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
        if (style.dash > 0) {
            cairo_set_dash(cr_, &style.dash, 1, 0);
        }
        set_colour(colour);
        cairo_move_to(cr_, x1, y1);
        cairo_line_to(cr_, x2, y2);
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
    }

    void use_font(double size_pt, bool bold = false)
    {
        cairo_select_font_face(cr_, font.data(), CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // The size is divided because the context now counts in millimetres: 11 points become
        // about 3.88 mm.
        cairo_set_font_size(cr_, size_pt / points_per_mm);
    }

    double width_of(const std::string& text)
    {
        cairo_text_extents_t extents{};
        cairo_text_extents(cr_, text.c_str(), &extents);
        // The advance, unlike the inked width, counts trailing spaces, so text placed after it
        // keeps its spacing.
        return extents.x_advance;
    }

    // Text whose baseline starts at (x, y); returns where it ends.
    double text(double x, double y, const std::string& text, Colour colour = black)
    {
        set_colour(colour);
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, text.c_str());
        return x + width_of(text);
    }

    // Text centred on (x, y), its ink no wider than `width` and no higher
    // than `height`: the size is made smaller where the box asks it.
    void centred_label(double x, double y, const std::string& text, double width, double height)
    {
        cairo_text_extents_t extents{};
        cairo_text_extents(cr_, text.c_str(), &extents);
        if (extents.width > width || extents.height > height) {
            cairo_matrix_t matrix{};
            cairo_get_font_matrix(cr_, &matrix);
            const double scale = std::min(width / extents.width, height / extents.height);
            cairo_set_font_size(cr_, matrix.xx * scale);
            cairo_text_extents(cr_, text.c_str(), &extents);
        }
        set_colour(black);
        cairo_move_to(cr_, x - extents.x_bearing - (extents.width / 2),
                      y - extents.y_bearing - (extents.height / 2));
        cairo_show_text(cr_, text.c_str());
    }

    // The angle's sector: directions in degrees counterclockwise from up, on
    // paper whose y grows downwards; a pale tint of its colour and, over it,
    // its pattern in the colour itself, which stays when the page prints in
    // grey: lines across for a hatched sector, dots for a dotted one.
    void sector(double x, double y, double radius, int first, int last, Colour colour, Fill fill)
    {
        const double from = (-90.0 - first) * std::numbers::pi / 180;
        const double to = (-90.0 - last) * std::numbers::pi / 180;
        cairo_save(cr_);
        cairo_move_to(cr_, x, y);
        cairo_arc_negative(cr_, x, y, radius, from, to);
        cairo_close_path(cr_);
        set_colour(colour, 0.2);
        cairo_fill_preserve(cr_);
        cairo_clip(cr_);
        set_colour(colour);
        constexpr double spacing = 1.1;
        if (fill == Fill::hatched) {
            cairo_set_line_width(cr_, 0.3);
            for (double d = -2 * radius; d <= 2 * radius; d += spacing) {
                cairo_move_to(cr_, x + d - radius, y + radius);
                cairo_line_to(cr_, x + d + radius, y - radius);
            }
            cairo_stroke(cr_);
        } else {
            for (double dx = -radius; dx <= radius; dx += spacing) {
                for (double dy = -radius; dy <= radius; dy += spacing) {
                    cairo_new_sub_path(cr_);
                    cairo_arc(cr_, x + dx, y + dy, 0.28, 0, 2 * std::numbers::pi);
                }
            }
            cairo_fill(cr_);
        }
        cairo_reset_clip(cr_);
        cairo_move_to(cr_, x, y);
        cairo_arc_negative(cr_, x, y, radius, from, to);
        cairo_close_path(cr_);
        cairo_set_line_width(cr_, 0.35);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }

    // Cairo keeps the scale, font and colour for the next page. The last page needs no call, since
    // finishing the surface writes it out.
    void next_page() { cairo_show_page(cr_); }

private:
    cairo_t* cr_;
};

// The figure at its own side, its top left corner at (left, top).
void draw_figure(Page& page, const Figure& figure, double left, double top)
{
    const double cell = figure.side / 8;
    const auto x = [&](CellPoint p) { return left + (p.u * cell); };
    const auto y = [&](CellPoint p) { return top + (p.v * cell); };
    for (const FigureAngle& angle : figure.angles) {
        page.sector(x(angle.vertex), y(angle.vertex), cell * angle.radius, angle.first, angle.last,
                    ink(angle.colour), angle.fill);
    }
    const auto draw = [&](const FigureLine& line, LineStyle style, Colour colour) {
        page.styled_line(x(line.from), y(line.from), x(line.to), y(line.to), style, colour);
    };
    for (const Stroke stroke : {Stroke::grid, Stroke::cut, Stroke::base, Stroke::height, Stroke::leader}) {
        for (const FigureLine& line : figure.lines) {
            if (stroke == Stroke::base && line.stroke == Stroke::height) {
                // Paper under a height's gaps, so that the grid it lies on
                // does not fill them; laid before the base it meets.
                const LineStyle style = line_style(Stroke::height);
                page.styled_line(x(line.from), y(line.from), x(line.to), y(line.to), {style.width + 0.3, 0},
                                 paper, true);
            }
        }
        for (const FigureLine& line : figure.lines) {
            if (line.stroke == stroke) {
                draw(line, line_style(stroke), ink(line.colour));
            }
        }
    }
    constexpr double padding = 0.35;  // millimetres, the paper a text's box keeps around its ink
    for (const FigureText& text : figure.texts) {
        page.use_font(figure.text_size, true);
        page.centred_label(x(text.at), y(text.at), text.text, (2 * text.half_width * cell) - (2 * padding),
                           (2 * text.half_height * cell) - (2 * padding));
    }
}

constexpr double legend_height = 9;
constexpr double sample_length = 12;

// The legend's row: a sample of each line or sector beside its word.
void draw_legend(Page& page, double top, const std::vector<LegendItem>& legend)
{
    double x = margin;
    const double y = top + 5;
    page.use_font(question_size);
    for (const LegendItem& item : legend) {
        switch (item.sample) {
        case Sample::base:
            page.styled_line(x, y - 1.2, x + sample_length, y - 1.2, line_style(Stroke::base), black);
            break;
        case Sample::height:
            page.styled_line(x, y - 1.2, x + sample_length, y - 1.2, line_style(Stroke::height),
                             ink(colour::cyan));
            break;
        case Sample::cut:
            page.styled_line(x, y - 1.2, x + sample_length, y - 1.2, line_style(Stroke::cut), black);
            break;
        case Sample::angle:
            page.sector(x, y + 1.5, 5.5, -90, 0, ink(colour::magenta), Fill::hatched);
            page.sector(x + 7, y + 1.5, 5.5, -90, 0, ink(colour::cyan), Fill::dotted);
            break;
        }
        x = page.text(x + sample_length + 2.5, y, item.text) + 9;
    }
}

// Pages in order, each opening with its header; a sheet that does not fit
// goes on over the next page.
class Pager {
public:
    Pager(Page& page, std::optional<std::string> class_name) : page_(page), class_name_(std::move(class_name))
    {
    }

    void start(const std::string& title, bool pupil_fields)
    {
        if (started_) {
            page_.next_page();
        }
        started_ = true;
        title_ = title;
        pupil_fields_ = pupil_fields;
        on_new_page_ = nullptr;
        header(false);
    }

    // What every page the sheet goes on over shows first, under its header:
    // the legend, the figure its questions ask about.
    void on_new_page(std::function<void()> draw) { on_new_page_ = std::move(draw); }

    // Room for `height` more millimetres, on a new page when this one is
    // full; whether it took a new page.
    bool make_room(double height)
    {
        if (y_ + height <= page_height - bottom_margin) {
            return false;
        }
        page_.next_page();
        header(true);
        if (on_new_page_) {
            on_new_page_();
        }
        return true;
    }

    double y() const { return y_; }
    void advance(double height) { y_ += height; }

private:
    // Draws the top of a page and sets where its content starts: y is 36 mm with the pupil's
    // fields and 32 without. A continued page repeats the fields and the class name.
    void header(bool continued)
    {
        double y = top_margin + 6;
        page_.use_font(15, true);
        page_.text(margin, y, title_ + (continued ? " (segue)" : ""));
        if (class_name_) {
            page_.use_font(11, true);
            // The width is taken off the right margin in the font just set, so the name ends at
            // 192 mm whatever its length.
            page_.text(page_width - margin - page_.width_of(*class_name_), y, *class_name_);
        }
        y += 8;
        if (pupil_fields_) {
            page_.use_font(10);
            const double name_end = page_.text(margin, y, "Nome");
            page_.line(name_end + 2, y + 0.8, margin + 110, y + 0.8, ruled_width, black);
            const double date_end = page_.text(margin + 116, y, "Data");
            page_.line(date_end + 2, y + 0.8, page_width - margin, y + 0.8, ruled_width, black);
            y += 4;
        }
        page_.line(margin, y, page_width - margin, y, ruled_width, black);
        y_ = y + 4;
    }

    Page& page_;
    std::optional<std::string> class_name_;
    std::string title_;
    bool pupil_fields_ = true;
    bool started_ = false;
    std::function<void()> on_new_page_;
    double y_ = 0;
};

// An entry's questions from x, each followed by its line to write on; a
// question that does not fit on the row goes to the next. Returns the rows used.
int draw_entry(Page& page, Pager& pager, const Entry& entry, double left, double right, double label_width)
{
    int rows = 1;
    const double start = left + label_width;
    double x = start;
    double y = pager.y() + 7;
    page.use_font(question_size, true);
    if (!entry.label.empty()) {
        page.text(left, y, entry.label);
    }
    page.use_font(question_size);
    for (const std::string& question : entry.questions) {
        const double needed = page.width_of(question) + 2 + blank_length;
        if (x > start && x + needed > right) {
            x = start;
            y += row_height;
            ++rows;
        }
        double end = page.text(x, y, question);
        if (end + 2 + blank_length > right) {
            // The line goes under a question too long to have it beside.
            end = start - 2;
            y += row_height;
            ++rows;
        }
        page.line(end + 2, y + 1, end + 2 + blank_length, y + 1, ruled_width, black);
        x = end + 2 + blank_length + 6;
    }
    return rows;
}

// One width for all the labels lines up the questions under each other. It includes a gap of 4 mm
// and is 0 when no entry has a label. The bold font stays set afterwards.
double label_width_of(Page& page, const std::vector<Entry>& entries)
{
    page.use_font(question_size, true);
    double width = 0;
    for (const Entry& entry : entries) {
        if (!entry.label.empty()) {
            width = std::max(width, page.width_of(entry.label) + 4);
        }
    }
    return width;
}

// The rows an entry takes, found by laying it out off the page's width.
int rows_of(Page& page, const Entry& entry, double width, double label_width)
{
    page.use_font(question_size);
    int rows = 1;
    double x = 0;
    const double room = width - label_width;
    for (const std::string& question : entry.questions) {
        const double needed = page.width_of(question) + 2 + blank_length;
        if (x > 0 && x + needed > room) {
            x = 0;
            ++rows;
        }
        if (x + needed > room) {
            ++rows;
            x = blank_length + 6;
            continue;
        }
        x += needed + 6;
    }
    return rows;
}

void draw_hint(Page& page, Pager& pager, const std::string& hint)
{
    if (hint.empty()) {
        return;
    }
    page.use_font(question_size);
    pager.make_room(8);
    page.text(margin, pager.y() + 5, hint);
    pager.advance(9);
}

// Entries that ask the same questions stand as a table: the questions once,
// above their columns, and a row for each entry.
bool is_table(const std::vector<Entry>& entries)
{
    // The size test comes first, so front() is not reached for an empty list. A lone entry, or
    // entries of one question, are drawn as ordinary rows.
    return entries.size() > 1 && entries.front().questions.size() > 1 &&
           std::all_of(entries.begin(), entries.end(),
                       [&](const Entry& entry) { return entry.questions == entries.front().questions; });
}

// The pupil's sheet has lines to write on in its cells; the solutions have the answers.
enum class Cells { blanks, answers };

std::string also_text(const Answer& answer)
{
    return answer.also.empty() ? "" : "(vale anche " + answer.also + ")";
}

// The text in lines no wider than `width`, broken between words.
std::vector<std::string> wrapped(Page& page, const std::string& text, double width)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        std::string longer = line;
        longer.append(line.empty() ? "" : " ").append(word);
        if (!line.empty() && page.width_of(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    lines.push_back(line);
    return lines;
}

constexpr double header_line = 4.4;

class Table {
public:
    Table(Page& page, const std::vector<Entry>& entries, Cells cells, double label_width)
        : page_(page), entries_(entries), cells_(cells)
    {
        double x = margin + label_width;
        const std::size_t columns = entries.front().questions.size();
        const double widest = (text_width - label_width - (8 * static_cast<double>(columns - 1))) /
                              static_cast<double>(columns);
        for (std::size_t i = 0; i < columns; ++i) {
            page.use_font(header_size);
            double width =
                std::max(std::min(page.width_of(entries.front().questions.at(i)), widest), blank_length);
            for (const Entry& entry : entries) {
                if (cells == Cells::answers && i < entry.answers.size()) {
                    page.use_font(answer_size, true);
                    const double answer = page.width_of(entry.answers.at(i).answer);
                    page.use_font(answer_size);
                    width = std::max(width, answer + 2 + page.width_of(also_text(entry.answers.at(i))));
                }
            }
            lefts_.push_back(x);
            widths_.push_back(width);
            x += width + 8;
        }
        page.use_font(header_size);
        for (std::size_t i = 0; i < columns; ++i) {
            headers_.push_back(wrapped(page, entries.front().questions.at(i), widths_.at(i)));
            header_lines_ = std::max(header_lines_, headers_.back().size());
        }
    }

    void draw(Pager& pager, double row)
    {
        pager.make_room(header_height() + row);
        draw_header(pager);
        for (const Entry& entry : entries_) {
            if (pager.make_room(row)) {
                draw_header(pager);
            }
            const double y = pager.y() + row - 2.5;
            page_.use_font(cells_ == Cells::answers ? answer_size : question_size, true);
            page_.text(margin, y, entry.label);
            for (std::size_t i = 0; i < lefts_.size(); ++i) {
                if (cells_ == Cells::blanks) {
                    page_.line(lefts_[i], y + 1, lefts_[i] + widths_[i], y + 1, ruled_width, black);
                    continue;
                }
                const Answer& answer = entry.answers.at(i);
                page_.use_font(answer_size, true);
                const double end = page_.text(lefts_[i], y, answer.answer);
                page_.use_font(answer_size);
                page_.text(end + 2, y, also_text(answer));
            }
            pager.advance(row);
        }
    }

private:
    [[nodiscard]] double header_height() const
    {
        return table_header + (header_line * static_cast<double>(header_lines_ - 1));
    }

    void draw_header(Pager& pager)
    {
        page_.use_font(header_size);
        for (std::size_t i = 0; i < lefts_.size(); ++i) {
            for (std::size_t line = 0; line < headers_.at(i).size(); ++line) {
                page_.text(lefts_[i], pager.y() + 5 + (header_line * static_cast<double>(line)),
                           headers_.at(i).at(line));
            }
        }
        pager.advance(header_height());
    }

    Page& page_;
    const std::vector<Entry>& entries_;
    Cells cells_;
    std::vector<double> lefts_;
    std::vector<double> widths_;
    std::vector<std::vector<std::string>> headers_;
    std::size_t header_lines_ = 1;
};

// A small figure with its entries beside it, one question a row, or two
// where its line goes under it.
void draw_card(Page& page, Pager& pager, const Block& block)
{
    const double side = block.figure->side;
    const double left = margin + side + 10;
    const double width = page_width - margin - left;
    int rows = 0;
    for (const Entry& entry : block.entries) {
        rows += 1;
        for (const std::string& question : entry.questions) {
            rows += rows_of(page, {"", {question}, {}}, width, 0);
        }
    }
    const double height = std::max(side + 8, (rows * row_height) + 4);
    pager.make_room(height);
    draw_figure(page, *block.figure, margin + 2, pager.y() + 3);
    const double top = pager.y();
    for (const Entry& entry : block.entries) {
        draw_entry(page, pager, {entry.label, {}, {}}, left, page_width - margin, 0);
        pager.advance(row_height);
        for (const std::string& question : entry.questions) {
            const int used = draw_entry(page, pager, {"", {question}, {}}, left, page_width - margin, 0);
            pager.advance(used * row_height);
        }
    }
    pager.advance(std::max(0.0, height - (pager.y() - top)));
}

// Entries one under the other, or two to a row where each is one short question.
void draw_entries(Page& page, Pager& pager, const std::vector<Entry>& entries, double label_width)
{
    // 83 mm each, so the left column ends at 101, the right one starts at 109 and ends at the
    // margin, 192.
    constexpr double column_width = (text_width / 2) - 4;
    const bool two_columns = std::all_of(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.questions.size() == 1 && rows_of(page, entry, column_width, label_width) == 1;
    });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries.at(i);
        if (two_columns) {
            const bool right = i % 2 == 1;
            // Only the left entry asks for room, as the right one shares its row; asking again
            // could part the pair.
            if (!right) {
                pager.make_room(row_height);
            }
            const double left = margin + (right ? (text_width / 2) + 4 : 0);
            draw_entry(page, pager, entry, left, left + column_width, label_width);
            // The row is closed after its right entry, or after a last one that has no partner:
            // five entries advance three times, 30 mm.
            if (right || i + 1 == entries.size()) {
                pager.advance(row_height);
            }
            continue;
        }
        // The rows are counted before drawing because draw_entry cannot change page halfway
        // through an entry.
        const int rows = rows_of(page, entry, text_width, label_width);
        pager.make_room(rows * row_height);
        draw_entry(page, pager, entry, margin, page_width - margin, label_width);
        pager.advance(rows * row_height);
    }
}

void draw_legend(Page& page, Pager& pager, const std::vector<LegendItem>& legend)
{
    if (!legend.empty()) {
        draw_legend(page, pager.y(), legend);
        pager.advance(legend_height + 2);
    }
}

void draw_large_figure(Page& page, Pager& pager, const Figure& figure)
{
    pager.make_room(figure.side + 12);
    draw_figure(page, figure, (page_width - figure.side) / 2, pager.y() + 6);
    pager.advance(figure.side + 12);
}

// A sheet's pages: on each the legend of what its figures draw and, where
// the questions about a figure go on over a new page, the figure again.
void draw_sheet(Page& page, Pager& pager, const Sheet& sheet)
{
    pager.start(sheet.title, true);
    draw_hint(page, pager, sheet.hint);
    draw_legend(page, pager, sheet.legend);
    for (const Block& block : sheet.blocks) {
        if (sheet.layout == Layout::figure_beside && block.figure) {
            pager.on_new_page([&] { draw_legend(page, pager, sheet.legend); });
            draw_card(page, pager, block);
            continue;
        }
        pager.on_new_page([&] {
            draw_legend(page, pager, sheet.legend);
            if (block.figure) {
                draw_large_figure(page, pager, *block.figure);
            }
        });
        if (block.figure) {
            draw_large_figure(page, pager, *block.figure);
        } else {
            pager.advance(4);
        }
        const double label_width = label_width_of(page, block.entries);
        if (is_table(block.entries)) {
            Table(page, block.entries, Cells::blanks, label_width).draw(pager, table_row);
        } else {
            draw_entries(page, pager, block.entries, label_width);
        }
    }
}

// One line for each question, with the entry's label repeated on each, so a line can be read alone
// after a page break. Each question needs its answer at the same index; at() throws otherwise.
void draw_answer_lines(Page& page, Pager& pager, const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries) {
        for (std::size_t i = 0; i < entry.questions.size(); ++i) {
            pager.make_room(answer_row);
            const double y = pager.y() + 4;
            page.use_font(answer_size);
            double x = margin + 2;
            if (!entry.label.empty()) {
                x = page.text(x, y, entry.label + ":") + 1.5;
            }
            page.text(x, y, entry.questions.at(i));
            page.use_font(answer_size, true);
            const double end = page.text(margin + answer_column, y, entry.answers.at(i).answer);
            page.use_font(answer_size);
            page.text(end + 2, y, also_text(entry.answers.at(i)));
            pager.advance(answer_row);
        }
    }
}

// The solutions follow all the sheets on a page of their own, without fields for name and date.
// The same is_table test as in draw_sheet gives each block the form it had on the pupil's sheet.
void draw_answers(Page& page, Pager& pager, const std::vector<Sheet>& sheets)
{
    pager.start("Soluzioni", false);
    for (const Sheet& sheet : sheets) {
        // Room for the title and one answer line is asked for at once, 14.6 mm.
        pager.make_room(9 + answer_row);
        page.use_font(12, true);
        page.text(margin, pager.y() + 6, sheet.title);
        pager.advance(9);
        for (const Block& block : sheet.blocks) {
            if (is_table(block.entries)) {
                page.use_font(answer_size, true);
                Table(page, block.entries, Cells::answers, label_width_of(page, block.entries))
                    .draw(pager, answer_row);
            } else {
                draw_answer_lines(page, pager, block.entries);
            }
        }
        pager.advance(3);
    }
}

// Cairo hands over the PDF in pieces as it writes it; closure is the string given when the surface
// was made, and each piece is added at its end.
cairo_status_t append_to(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

WorksheetsPdf worksheets_pdf(const std::optional<std::string>& class_name, std::optional<int> exercise)
{
    const AnswerWalk walk = walk_answers();
    if (!walk.error.empty()) {
        return {{}, walk.error};
    }
    const std::vector<Sheet> sheets = make_worksheets(walk, exercise);
    if (sheets.empty()) {
        return {{},
                "non c'\u00E8 l'esercizio " + std::to_string(exercise.value_or(0)) +
                    ": gli esercizi vanno da 1 a 6"};
    }
    WorksheetsPdf pdf;
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create_for_stream(append_to, &pdf.bytes, page_width * points_per_mm,
                                            page_height * points_per_mm),
        cairo_surface_destroy);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "Pelixar: schede");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "pelixar-headless");
    {
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                    cairo_destroy);
        Page page(cr.get());
        Pager pager(page, class_name ? std::optional(cp437_to_utf8(*class_name)) : std::nullopt);
        for (const Sheet& sheet : sheets) {
            draw_sheet(page, pager, sheet);
        }
        draw_answers(page, pager, sheets);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            return {{}, cairo_status_to_string(cairo_status(cr.get()))};
        }
    }
    cairo_surface_finish(surface.get());
    if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS) {
        return {{}, cairo_status_to_string(status)};
    }
    return pdf;
}

}  // namespace pelixar
