// The voice says answers exactly: two texts that the lesson judges differently
// never sound the same, in the echo of a wrong answer, in the right-answer
// panel and when the typed line is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "program/scripted_run.hpp"
#include "screen/cp437.hpp"
#include "support/screen_checks.hpp"
#include "voice/pronunciation.hpp"
#include "voice/read_aloud.hpp"

namespace pelixar {
namespace {

using test_support::cp437;

struct Case {
    const char* typed;  // UTF-8
    const char* said;
};

constexpr Case exact_cases[] = {
    // Case: words of capitals, words with some capitals, single letters.
    {"triangolo", "triangolo"},
    {"TRIANGOLO", "triangolo tutto maiuscolo"},
    {"Triangolo", "triangolo con T maiuscola"},
    {"triAngolO", "triangolo con A maiuscola e O maiuscola"},
    {"R", "R maiuscola"},
    {"r", "erre"},
    {"TRI", "tri tutto maiuscolo"},
    {"qu", "qu"},
    // Runs that read as no word are spelled.
    {"zz", "zeta zeta"},
    {"abd", "a bi di"},
    {"xZ", "ics Z maiuscola"},
    // The degree sign, blanks, accents and signs.
    {"90°", "90 simbolo dei gradi"},
    {"90 °", "90 spazio simbolo dei gradi"},
    {"90 gradi", "90 spazio gradi"},
    {"90gradi", "90 gradi"},
    {"90", "90"},
    {" 90", "spazio 90"},
    {"90  ", "90 2 spazi"},
    {"è", "e accentata"},
    {"e'", "e apostrofo"},
    {"e", "e"},
    {"perché", "perché"},
    {"-3", "meno 3"},
    {"a-b", "a trattino bi"},
    {"2.5", "2 punto 5"},
    {"2,5", "2 virgola 5"},
    {"*", "asterisco"},
    {"", ""},
};

TEST(AnswersSaid, ATextIsSaidExactly)
{
    for (const Case& c : exact_cases) {
        EXPECT_EQ(spoken_exactly(cp437(c.typed)), c.said) << c.typed;
    }
}

TEST(AnswersSaid, DifferentTextsOfTheTableSoundDifferent)
{
    for (const Case& a : exact_cases) {
        for (const Case& b : exact_cases) {
            if (std::string_view(a.typed) != b.typed) {
                EXPECT_NE(spoken_exactly(cp437(a.typed)), spoken_exactly(cp437(b.typed)))
                    << a.typed << " and " << b.typed;
            }
        }
    }
}

TEST(AnswersSaid, TheLineTypedSoFarIsReadBack)
{
    EXPECT_EQ(read_back_utterance(""), "niente scritto");
    EXPECT_EQ(read_back_utterance(cp437("Triangolo")), "triangolo con T maiuscola");
    EXPECT_EQ(read_back_utterance(cp437("trp")), "ti erre pi");
    EXPECT_EQ(read_back_utterance(cp437("45°")), "45 simbolo dei gradi");
    EXPECT_EQ(read_back_utterance(cp437("90 ")), "90 spazio");
    EXPECT_EQ(read_back_utterance(cp437("QU")), "qu tutto maiuscolo");
}

// The walk through the exercises with text answers. Numeric questions are
// left out: they judge a number's value alone, and the echo says that value.
ScriptedRun run(const std::string& keys)
{
    return run_script(
        keys_from_bytes(keys), {},
        {.author_line = std::nullopt, .utterances = Utterances::kept, .exercise = std::nullopt});
}

// The text with its ASCII letters in one case, the other bytes as they are.
std::string in_case(std::string text, int (*to_case)(int))
{
    for (char& c : text) {
        c = static_cast<char>(to_case(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string lower(const std::string& text)
{
    return in_case(text, [](int c) { return std::tolower(c); });
}

std::string upper(const std::string& text)
{
    return in_case(text, [](int c) { return std::toupper(c); });
}

std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The abbreviations the exercises take, beside the words they stand for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> abbreviations = {{
    {"tri", "triangolo"},
    {"qu", "quadrato"},
    {"trap", "trapezio"},
    {"ro", "romboide"},
    {"t", "triangolo"},
    {"q", "quadrato"},
    {"r", "retto"},
    {"a", "acuto"},
    {"o", "ottuso"},
    {"\xF8", "gradi"},
}};

// Texts a pupil may type for a right answer (code page 437): the other case,
// the degree sign left out, added or written apart, a blank, "e'" for "è",
// the word for an abbreviation and the abbreviation for a word.
std::vector<std::string> near_misses(const std::string& right)
{
    std::vector<std::string> near = {lower(right), upper(right), "\"" + right + " \"", "\" " + right + "\""};
    std::string capitalised = lower(right);
    capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
    near.push_back(capitalised);
    if (right.size() > 1) {
        near.push_back(right.substr(0, 1) + " " + right.substr(1));
    }
    if (right.find('\xF8') != std::string::npos) {
        for (const std::string_view instead : {"", " \xF8", " gradi", "gradi", "'"}) {
            near.push_back(replaced(right, "\xF8", instead));
        }
    } else {
        near.push_back(right + "\xF8");
    }
    near.push_back(replaced(right, "\x8A", "e'"));
    near.push_back(replaced(right, "e'", "\x8A"));
    for (const auto& [short_form, word] : abbreviations) {
        if (lower(right) == short_form) {
            near.emplace_back(word);
            near.push_back(upper(std::string(word)));
        }
        if (lower(right) == word) {
            near.emplace_back(short_form);
        }
    }
    return near;
}

// The text between "hai scritto " and ", guarda meglio" of the last utterance.
std::string echo_said(const ScriptedRun& after_wrong)
{
    const std::string& said = after_wrong.utterances.back();
    const std::size_t from = said.find("hai scritto ");
    const std::size_t to = said.rfind(", guarda meglio");
    if (from == std::string::npos || to == std::string::npos || to < from) {
        ADD_FAILURE() << "no echo in: " << said;
        return {};
    }
    return said.substr(from + 12, to - from - 12);
}

bool at_menu(const ScriptedRun& run)
{
    return test_support::row_text(run.lesson->screen, 16).find("fai la tua scelta") != std::string::npos;
}

// At one text question: every near miss that the lesson judges wrong is
// echoed exactly, sounds like none of the right answers, and is followed by
// the right answer said exactly. Returns the right answers, the first of
// which the walk goes on with, and counts the near misses checked.
std::vector<std::string> check_question(const std::string& keys, const ScriptedRun& at,
                                        const ScriptedRun& after_wrong, int& checked)
{
    std::vector<std::string> candidates;
    for (const LessonState* state : {&at.lesson->state, &after_wrong.lesson->state}) {
        candidates.insert(candidates.end(), state->accepted_answers.begin(), state->accepted_answers.end());
        candidates.insert(candidates.end(),
                          {state->expected_text, state->expected_text_lower, state->expected_measure,
                           lower(state->expected_text), upper(state->expected_text)});
    }
    const float errors = at.lesson->state.errors;
    std::vector<std::string> right;
    for (const std::string& text : candidates) {
        if (!text.empty() && std::find(right.begin(), right.end(), text) == right.end() &&
            run(keys + text + "\n").lesson->state.errors == errors) {
            right.push_back(text);
        }
    }
    if (right.empty()) {
        ADD_FAILURE() << "no right answer found after " << keys.size() << " keys";
        return right;
    }
    for (const std::string& answer : right) {
        for (const std::string& typed : near_misses(answer)) {
            const ScriptedRun after = run(keys + typed + "\n");
            if (after.lesson->state.errors == errors) {
                continue;  // judged as a right answer is, or read again
            }
            ++checked;
            const std::string echo = echo_said(after);
            EXPECT_EQ(echo, spoken_exactly(after.lesson->state.answer)) << cp437_to_utf8(typed);
            for (const std::string& other : right) {
                EXPECT_NE(echo, spoken_exactly(other))
                    << cp437_to_utf8(typed) << " sounds like the right " << cp437_to_utf8(other);
            }
            // The right answer is said as it is judged: plainly where its
            // all-capital and all-small forms both count, with a word on the
            // capitals where the miss differs from them by its capitals alone.
            const std::string& shown = after.lesson->state.expected_text;
            const auto counts = [&](const std::string& form) {
                return std::find(right.begin(), right.end(), form) != right.end();
            };
            std::string said = spoken_exactly(shown);
            if (counts(upper(shown)) && counts(lower(shown))) {
                said = spoken_exactly(lower(shown));
                if (lower(typed) == lower(shown)) {
                    said += ", tutto maiuscolo o tutto minuscolo";
                }
            }
            const ScriptedRun panel = run(keys + typed + "\n\n");
            EXPECT_EQ(panel.utterances.back(), "la risposta giusta è " + said + ", premi invio")
                << cp437_to_utf8(typed);
        }
    }
    return right;
}

TEST(AnswersSaid, EveryNearMissJudgedWrongSoundsUnlikeEveryRightAnswer)
{
    for (const int exercise : {1, 5, 6}) {
        std::string keys = "\n";
        keys += std::to_string(exercise);
        keys += "\nn\n";
        int questions = 0;
        int checked = 0;
        for (int step = 0; step < 1000; ++step) {
            const ScriptedRun at = run(keys);
            if (at.status == RunStatus::ended || (step > 0 && at_menu(at))) {
                break;
            }
            const ScriptedRun after_wrong = run(keys + "999\n");
            const bool text_question = after_wrong.lesson->state.errors > at.lesson->state.errors &&
                                       after_wrong.lesson->state.answer_is_text == 1;
            if (!text_question) {
                keys += "\n";
                continue;
            }
            ++questions;
            const std::vector<std::string> right = check_question(keys, at, after_wrong, checked);
            if (right.empty()) {
                break;
            }
            keys += right.front() + "\n";
        }
        EXPECT_TRUE(at_menu(run(keys)))
            << "the walk through exercise " << exercise << " did not reach the menu";
        EXPECT_GT(questions, 0) << exercise;
        EXPECT_GT(checked, questions) << exercise;
    }
}

}  // namespace
}  // namespace pelixar
