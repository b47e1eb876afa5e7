// What the voice reads aloud: at every moment the program starts to wait for a
// typed line, the text that has appeared on the screen since the pupil's last
// line ended, in reading order, as one utterance. The frontends speak it; the
// headless driver prints it.
//
// The rule, over the text grid read back from the surface:
// - A cell counts when it was written after the pupil's last line ended and
//   still reads back as a character other than a blank. So the pupil's own
//   typing is never said (its echo comes before the line ends), and graphics
//   drawn over a text cell silence it.
// - Counting cells make phrases: runs on one row whose characters are at most
//   two cells apart (a number in a sentence has a blank on each side of it, and
//   the texts around it their own). Phrases are said top to bottom, left to
//   right, with a pause between them, each through spoken_text.
// - Not said: the score line; the help line at the start of the help row; and
//   a phrase that is a single character or a number on its own, which is a
//   label of the picture (a piece's number, a corner's letter, the count of
//   recognised angles), except on the two answer rows and in the right-answer
//   panel (lesson/rows.hpp names them), where such a phrase is an answer.
// - Answers are said exactly (spoken_exactly), so that two texts the lesson
//   judges differently sound different: the pupil's text between "HAI
//   SCRITTO" and "GUARDA MEGLIO" on the answer row, and the expected text in
//   the right-answer panel. The echo's number stays a number, said as
//   screen text: a numeric answer is judged by its value alone.
// - Words the lesson gives the voice with the next line (Keyboard::announce:
//   which figure is asked, where the screen shows it only by its place) are
//   said last, after the screen's text; words that say what the line typed
//   earned (Keyboard::acknowledge: "giusto, cento punti") are said first.
// - The right-answer panel's "giusto è" is said "la risposta giusta è", and
//   its expected text as the lesson says it is taken (Keyboard::
//   right_answer_taken): plainly where capitals and small letters both count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "screen/keyboard.hpp"

namespace pelixar {

class Surface;

// The utterance of the screen for cells written after text write `mark`
// (Surface::text_writes), UTF-8; empty when nothing is to be said.
// The right-answer panel's expected text is said as `taken` tells (see
// Keyboard::right_answer_taken), its "giusto è" as right_answer_words.
std::string utterance(const Surface& screen, std::uint32_t mark, TakenForms taken = TakenForms::as_shown);

// How the voice says the right-answer panel's "giusto è", which the pupil
// could take for praise of the wrong answer just typed.
inline constexpr std::string_view right_answer_words = "la risposta giusta è";

// What the voice says when the program ends, after the command word "-".
inline constexpr std::string_view end_utterance = "il programma è finito. arrivederci!";

// The line typed so far (code page 437) read back for the pupil to check it
// before INVIO, UTF-8: spoken_exactly, words where a run of letters reads as
// a word and letter by letter where it does not, capitals, "°" and blanks
// said; "niente scritto" for an empty line.
std::string read_back_utterance(std::string_view typed_cp437);

// A keyboard that reads the screen aloud: before the first key of each line
// it hands the utterance, when there is one, to `speak`; then it asks the
// keyboard it wraps for the key.
class ReadAloudKeyboard : public PassingKeyboard {
public:
    using Speaker = std::function<void(const std::string& utterance)>;

    ReadAloudKeyboard(Keyboard& keys, Speaker speak) : PassingKeyboard(keys), speak_(std::move(speak)) {}
    Key next_key(const Surface& screen) override;
    // Kept for the next line's utterance, said after the screen's text, and
    // handed on to the keyboard it wraps.
    void announce(std::string_view cp437_words) override;
    // Kept for the next line's utterance, said before the screen's text, and
    // handed on to the keyboard it wraps.
    void acknowledge(std::string_view cp437_words) override;
    // Kept for every right-answer panel's text until the lesson tells again,
    // and handed on to the keyboard it wraps.
    void right_answer_taken(TakenForms taken) override
    {
        taken_ = taken;
        PassingKeyboard::right_answer_taken(taken);
    }

private:
    Speaker speak_;
    std::uint32_t line_ended_at_ = 0;
    bool line_starts_ = true;
    std::string announced_;
    std::string acknowledged_;
    TakenForms taken_ = TakenForms::as_shown;
};

}  // namespace pelixar
