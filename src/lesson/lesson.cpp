/*
 * Gives the exercises their small shared steps: printing at a cell, reading a line into the shared
 * answer, and ending the run.
 */
#include "lesson/lesson.hpp"

namespace pelixar {

void end_program(Lesson& /*lesson*/)
{
    // The throw unwinds whatever exercise is in progress, so nothing after the call runs.
    throw ProgramEnd{};
}

void read_answer(Lesson& lesson, std::string_view prompt, const LineOffer& offer)
{
    lesson.keyboard.offer(offer);
    lesson.state.answer = read_line(lesson.screen, lesson.keyboard, prompt, QuestionMark::no);
}

void print_at(Lesson& lesson, int row, int column, std::string_view text, Ending ending)
{
    lesson.screen.move_cursor(row, column);
    lesson.screen.print_text(text, ending);
}

void print_number_at(Lesson& lesson, int row, int column, float value, Ending ending)
{
    lesson.screen.move_cursor(row, column);
    lesson.screen.print_number(value, ending);
}

}  // namespace pelixar
