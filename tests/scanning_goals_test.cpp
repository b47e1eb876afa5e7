// A pupil with one switch goes through the lesson by scanning, in simulated
// time at the default step with the voice off, pressing the switch halfway
// through the step in which what the pupil wants is highlighted: the presses
// and the seconds each line takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/answer_walk.hpp"
#include "lesson/lesson.hpp"
#include "program/scripted_run.hpp"
#include "program/start_up.hpp"
#include "support/screen_checks.hpp"
#include "view/input_model.hpp"
#include "view/key_panel.hpp"

namespace pelixar {
namespace {

using test_support::row_text;
using test_support::text_at;

constexpr InputTime step = InputSettings{}.scan_step_ms;
// The pupil's press comes halfway through a highlight.
constexpr InputTime reaction = step / 2;

// What one line the lesson read took.
struct ReadLine {
    LineOffer offer;
    int presses = 0;
    InputTime ms = 0;  // from the line's offer to its Enter
};

// The pupil has reached the screen the run was for.
struct Reached {};

class SwitchPupil : public Keyboard {
public:
    // wants: the label, as drawn, of the cell or key the pupil wants on this
    // screen; until: the screen at which the run stops.
    SwitchPupil(std::function<std::string(const Surface&)> wants, std::function<bool(const Surface&)> until)
        : wants_(std::move(wants)), until_(std::move(until)), model_(settings(), 0)
    {
        lay_out();
    }

    void offer(const LineOffer& line) override
    {
        model_.offer(line, now_);
        since_ = now_;
        lines_.push_back({line, 0, 0});
        line_start_ = now_;
    }

    Key next_key(const Surface& screen) override
    {
        if (const auto key = model_.take_key()) {
            return *key;
        }
        if (until_(screen)) {
            throw Reached{};
        }
        const std::string wanted = wants_(screen);
        // Bounded too: a lesson that asks again and again ends the run.
        if (lines_.size() > 100) {
            ADD_FAILURE() << "still asking after 100 lines, for \"" << wanted << "\"";
            throw Reached{};
        }
        // Bounded: a want that never shows ends the run.
        for (int steps = 0; steps < 500; ++steps) {
            if (wanted_here(wanted)) {
                now_ = std::max(now_, since_ + reaction);
                const InputAnswer answer = model_.key_down(InputKey::space, {}, false, now_);
                model_.key_up(InputKey::space, now_);
                ++presses_;
                ++lines_.back().presses;
                since_ = now_;
                if (answer.panel) {
                    lay_out();
                }
                if (answer.keys > 0) {
                    lines_.back().ms = now_ - line_start_;
                }
                if (const auto key = model_.take_key()) {
                    return *key;
                }
                continue;
            }
            now_ = model_.next_wake(now_).value_or(now_ + step);
            if (model_.wake(now_).highlight) {
                since_ = now_;
            }
        }
        ADD_FAILURE() << "\"" << wanted << "\" is never highlighted";
        throw Reached{};
    }

    [[nodiscard]] int presses() const { return presses_; }
    [[nodiscard]] InputTime now() const { return now_; }
    [[nodiscard]] const std::vector<ReadLine>& lines() const { return lines_; }

private:
    static InputSettings settings()
    {
        InputSettings s;
        s.scanning = true;
        s.blink = false;
        return s;
    }

    void lay_out() { model_.set_layout(lay_out_view(1600, 900, model_.panel_view(), 40, 5)); }

    [[nodiscard]] std::string label_of(int index) const
    {
        const PanelKey& key = panel_keys()[static_cast<std::size_t>(index)];
        return std::string(key.kind == PanelKeyKind::answer ? answer_label(key, model_.answer_labels())
                                                            : shown_label(key, {}));
    }

    [[nodiscard]] bool wanted_here(const std::string& wanted) const
    {
        const ScanHighlight shown = model_.highlight();
        if (shown.kind == ScanHighlight::Kind::key) {
            return label_of(shown.key) == wanted;
        }
        if (shown.kind == ScanHighlight::Kind::row) {
            const auto& row = model_.rows().at(static_cast<std::size_t>(shown.row));
            return std::any_of(row.begin(), row.end(), [&](int key) { return label_of(key) == wanted; });
        }
        return false;
    }

    std::function<std::string(const Surface&)> wants_;
    std::function<bool(const Surface&)> until_;
    InputModel model_;
    InputTime now_ = 0;
    InputTime since_ = 0;  // when the highlight now shown came
    InputTime line_start_ = 0;
    int presses_ = 0;
    std::vector<ReadLine> lines_;
};

bool shows(const Surface& screen, std::string_view text)
{
    for (int row = 1; row <= 25; ++row) {
        if (row_text(screen, row).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// What the pupil wants at the menu (the exercise) and at the demo question
// (no demo), on the way to `exercise`.
std::optional<std::string> on_the_way_to(const Surface& screen, std::string_view exercise)
{
    if (shows(screen, "fai la tua scelta")) {
        return std::string(exercise);
    }
    if (shows(screen, "(s/n)")) {
        return "n";
    }
    return std::nullopt;
}

// Runs the program for its pupil until the pupil reaches the screen asked for.
void run_until_reached(Lesson& lesson)
{
    try {
        run_program(lesson);
    } catch (const Reached&) {
    }
}

TEST(ScanningGoals, FromTheTitleToTheFirstFigureNameAndTriangoloInAFewPresses)
{
    int question_presses = -1;
    InputTime question_at = -1;
    SwitchPupil* seen = nullptr;
    SwitchPupil pupil(
        [&](const Surface& screen) -> std::string {
            if (const auto choice = on_the_way_to(screen, "1")) {
                return *choice;
            }
            if (shows(screen, "LA FIGURA  1  E' UN ?") && question_presses < 0) {
                question_presses = seen->presses();
                question_at = seen->now();
            }
            return shows(screen, "LA FIGURA  1  E' UN ?") ? "TRIANGOLO" : "INVIO";
        },
        [](const Surface& screen) { return shows(screen, "LA FIGURA  2  E' UN ?"); });
    seen = &pupil;
    Lesson lesson(pupil);
    run_until_reached(lesson);

    ASSERT_GE(question_presses, 0) << "the first question never came";
    EXPECT_LE(question_presses, 15);
    EXPECT_LE(question_at, 60000);
    const auto& lines = pupil.lines();
    for (const ReadLine& line : lines) {
        if (line.offer.enter_wait) {
            EXPECT_EQ(line.presses, 1) << "an Enter wait in one press";
        }
    }
    const auto named = std::find_if(lines.begin(), lines.end(), [](const ReadLine& line) {
        return !line.offer.answers.empty() && line.offer.answers.front().typed == "TRIANGOLO";
    });
    ASSERT_NE(named, lines.end());
    EXPECT_LE(named->presses, 3);
    EXPECT_LE(named->ms, 10000);
    // The answer counted: 100 points, and 100 more after its Enter wait.
    EXPECT_EQ(lesson.state.points, 200);
    EXPECT_EQ(lesson.state.errors, 0);
    std::cout << "title to the first question: " << question_presses << " presses, " << question_at
              << " ms; TRIANGOLO: " << named->presses << " presses, " << named->ms << " ms\n";
}

// Exercise 5: the kind of the first angle, then its measure.
TEST(ScanningGoals, TheFirstAngleIsNamedAndMeasuredInAFewPressesEach)
{
    SwitchPupil pupil(
        [](const Surface& screen) -> std::string {
            if (const auto choice = on_the_way_to(screen, "5")) {
                return *choice;
            }
            if (shows(screen, "R  *  A  * O ?")) {
                return "R";
            }
            return shows(screen, "misura") ? "90\u00B0" : "INVIO";
        },
        // Until the second angle's question.
        [kinds_asked = 0](const Surface& screen) mutable {
            kinds_asked += shows(screen, "R  *  A  * O ?") ? 1 : 0;
            return kinds_asked == 2;
        });
    Lesson lesson(pupil);
    run_until_reached(lesson);
    EXPECT_EQ(lesson.state.errors, 0);
    EXPECT_EQ(lesson.state.points, 200) << "both answers counted";
    const auto& lines = pupil.lines();
    ASSERT_GE(lines.size(), 3U);
    for (const ReadLine& line : lines) {
        EXPECT_LE(line.presses, line.offer.enter_wait ? 1 : 3);
    }
    // The last line is the next angle's.
    const ReadLine& kind = lines[lines.size() - 3];
    const ReadLine& measure = lines[lines.size() - 2];
    ASSERT_EQ(kind.offer.answers.size(), 3U);
    EXPECT_EQ(kind.offer.answers.front().typed, "r");
    ASSERT_EQ(measure.offer.answers.size(), 3U);
    EXPECT_EQ(measure.offer.answers.front().typed, "90\xF8");
    std::cout << "r: " << kind.presses << " presses, " << kind.ms << " ms; 90\u00B0: " << measure.presses
              << " presses, " << measure.ms << " ms\n";
}

// Exercise 6: the first figure's name from the four the screen lists.
TEST(ScanningGoals, TheFirstFigureOfExerciseSixIsNamedFromTheList)
{
    SwitchPupil pupil(
        [](const Surface& screen) -> std::string {
            if (const auto choice = on_the_way_to(screen, "6")) {
                return *choice;
            }
            return shows(screen, "SCRIVI I NOMI") ? "QUADRATO" : "INVIO";
        },
        // The name stands at the figure's answer field once it counted.
        [](const Surface& screen) { return text_at(screen, 6, 30, 37) == "QUADRATO"; });
    Lesson lesson(pupil);
    run_until_reached(lesson);
    EXPECT_EQ(lesson.state.errors, 0);
    // The line before the next figure's.
    ASSERT_GE(pupil.lines().size(), 2U);
    EXPECT_EQ(pupil.lines()[pupil.lines().size() - 2].presses, 1);
}

// A scripted keyboard that keeps the last offer the lesson made.
class OfferKept : public Keyboard {
public:
    explicit OfferKept(Keyboard& keys) : keys_(keys) {}
    Key next_key(const Surface& screen) override { return keys_.next_key(screen); }
    void offer(const LineOffer& line) override { last = line; }

    LineOffer last;

private:
    Keyboard& keys_;
};

// At every question of the six exercises where the screen lists the answers,
// one of the cells types an answer that counts there, as the walk through
// the exercises finds them.
TEST(ScanningOffers, WhereTheScreenListsAnswersACellTypesOneThatCounts)
{
    const AnswerWalk walk = walk_answers();
    ASSERT_EQ(walk.error, "");
    std::map<int, int> offered;
    for (const WalkedExercise& exercise : walk.exercises) {
        for (const WalkedQuestion& question : exercise.questions) {
            ScriptedKeyboard script(keys_from_bytes(question.keys));
            OfferKept kept(script);
            Lesson lesson(kept);
            try {
                run_program(lesson);
            } catch (const KeysSpent&) {
            }
            if (kept.last.answers.empty()) {
                continue;
            }
            ++offered[exercise.number];
            const bool counts = std::any_of(
                kept.last.answers.begin(), kept.last.answers.end(), [&](const OfferedAnswer& cell) {
                    return std::find(question.answers.begin(), question.answers.end(), cell.typed) !=
                           question.answers.end();
                });
            EXPECT_TRUE(counts) << "exercise " << exercise.number << ": " << question.question;
        }
    }
    // Exercise 1's first pass, exercise 5's kinds and measures, exercise 6's
    // names and short forms; the others ask numbers.
    EXPECT_EQ(offered[1], 7);
    EXPECT_GT(offered[5], 0);
    EXPECT_GT(offered[6], 12);
    EXPECT_EQ(offered.count(2) + offered.count(3) + offered.count(4), 0U);
}

}  // namespace
}  // namespace pelixar
