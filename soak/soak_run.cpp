/*
 * Plays the whole lesson program with generated keys and stops at the first broken rule. soak()
 * makes a new Lesson for each run, while one Pupil, one SoakKeyboard and one report last through
 * them all. The program asks the keyboard for its keys; between lines the keyboard judges the last
 * line by the screen and state it led to, then has the pupil type the next. A broken rule travels
 * out through the program as a thrown Fault, which soak() turns into the report's text. A Watchdog
 * thread follows the published key count and ends the process if it stands still.
 */
#include "soak/soak_run.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "program/scripted_run.hpp"
#include "program/start_up.hpp"
#include "screen/cp437.hpp"
#include "screen/line_input.hpp"
#include "screen/numbers.hpp"
#include "soak/prompt_view.hpp"
#include "soak/pupil.hpp"

namespace pelixar::soak {

namespace {

// Not derived from std::exception, so soak() needs a handler of its own for it.
struct Fault {
    std::string what;
};

// One line as sent to the program, kept to judge its effect and to list in a fault. field is empty
// when parse_typed_line can't read the text.
struct TypedLine {
    PromptKind prompt = PromptKind::unknown;
    std::string text;                  // as the editor holds it at Enter
    std::optional<std::string> field;  // what the line reader makes of it
};

// The fewest lines each menu item takes from its first prompt to its last,
// with every question answered right at once or shown in demo mode: the
// angles take 27 when "f" at their first measure question leaves them for the
// coloured figures.
constexpr std::array<long, 7> fewest_lines = {0, 38, 19, 33, 38, 27, 39};

const char* prompt_name(PromptKind kind)
{
    switch (kind) {
    case PromptKind::menu:
        return "menu";
    case PromptKind::demo_question:
        return "demo question";
    case PromptKind::numeric_pause:
        return "numeric pause";
    case PromptKind::enter_wait:
        return "Enter wait";
    case PromptKind::question:
        return "question";
    case PromptKind::unknown:
        return "other prompt";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// Keys from the pupil, checks before each one.
class SoakKeyboard : public Keyboard {
public:
    // Keeps references to pupil, report and progress, which must outlive the keyboard. start_run
    // must be called before the first key, since lesson_ is still null.
    SoakKeyboard(Pupil& pupil, SoakReport& report, long budget, std::atomic<long>& progress)
        : pupil_(pupil), report_(report), budget_(budget), progress_(progress)
    {
    }

    void start_run(const Lesson& lesson)
    {
        lesson_ = &lesson;
        // What the last run left must go: an old line in history_ would be judged against the new
        // lesson, and an old error count would make the new one seem to go down. exercise_lines_
        // can stay, as it is zeroed when an exercise begins.
        pending_.clear();
        at_ = 0;
        menu_seen_ = false;
        in_menu_ = false;
        exercise_ = 0;
        last_errors_ = 0;
        history_.clear();
        pupil_.start_run();
    }

    Key next_key(const Surface& /*screen*/) override
    {
        check_state();
        // A line can be judged only here, once the program has read all its keys and asks for
        // another.
        if (at_ == pending_.size()) {
            // The budget is looked at between lines, so the total can pass it: with a budget of
            // 100, a line of 5 keys begun at 98 ends at 103. The last line is then not judged.
            if (report_.keys >= budget_) {
                throw KeysSpent{};
            }
            if (!history_.empty()) {
                check_after_line(history_.back());
            }
            start_line();
        }
        ++report_.keys;
        progress_.store(report_.keys, std::memory_order_relaxed);
        // Relies on the pupil's line holding at least one key; its Enter ensures that.
        return pending_[at_++];
    }

    // The program ended: only "-" at a prompt that takes command words ends it.
    void program_ended() const
    {
        // A line enters history_ before its keys are handed out, so at_ must show that all of it
        // was read. An end before any line is a fault too.
        const bool by_leave = !history_.empty() && at_ == pending_.size() && history_.back().field == "-" &&
                              history_.back().prompt != PromptKind::numeric_pause;
        expect(by_leave, "the program ended without a \"-\" at a prompt that takes command words");
    }

    [[nodiscard]] std::string last_lines() const
    {
        std::ostringstream out;
        for (const TypedLine& line : history_) {
            out << "  at " << prompt_name(line.prompt) << ": ";
            for (const char c : cp437_to_utf8(line.text)) {
                const auto byte = static_cast<unsigned char>(c);
                // Control bytes are written as text, byte 7 as \x07, so that they don't act on the
                // terminal that shows the report.
                if (byte < 32 || byte == 127) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                    out << escaped;
                } else {
                    out << c;
                }
            }
            out << (line.field ? "" : "   (unreadable)") << "\n";
        }
        return out.str();
    }

private:
    static void expect(bool holds, const std::string& what)
    {
        // The throw leaves through next_key and the program's own frames up to soak().
        if (!holds) {
            throw Fault{what};
        }
    }

    // A NaN fails both comparisons and so counts as a fault.
    static bool is_zero_or_one(float value) { return value == 0 || value == 1; }

    // Runs before every key, so these rules must also hold while a line is half typed.
    void check_state()
    {
        const LessonState& s = lesson_->state;
        const TextCursor c = lesson_->screen.cursor();
        expect(c.row >= 1 && c.row <= text_rows && c.column >= 1 && c.column <= text_columns,
               "the cursor is outside the grid");
        expect(is_zero_or_one(s.demo_mode), "demo_mode holds neither 0 nor 1");
        expect(is_zero_or_one(s.answer_is_text), "answer_is_text holds neither 0 nor 1");
        expect(is_zero_or_one(s.composed_stage), "composed_stage holds neither 0 nor 1");
        // Tested only from the first menu prompt of a run on, when start_line sets menu_seen_.
        if (menu_seen_) {
            expect(s.board_left == 10 && s.cell_width == 20 && s.board_cells == 8,
                   "board_left, cell_width and board_cells do not hold 10, 20 and 8");
        }
        // last_errors_ starts each run at 0, so a negative count fails as well.
        expect(s.errors == std::floor(s.errors) && s.errors >= last_errors_,
               "errors went down or is not whole");
        // 300 leaves 0 and passes; 250 leaves 50 and fails.
        expect(std::fmod(s.points, 100.0F) == 0, "points is not a multiple of 100");
        last_errors_ = s.errors;
    }

    // What must follow the line just typed, seen at the next prompt.
    void check_after_line(const TypedLine& line)
    {
        const LessonState& s = lesson_->state;
        const Surface& screen = lesson_->screen;
        // A line without a readable field has no known effect to test.
        if (!line.field) {
            return;
        }
        const std::string& field = *line.field;
        // Must come before the tests of "*" and "-", which are plain input at this pause.
        if (line.prompt == PromptKind::numeric_pause) {
            expect(!at_menu_prompt(screen), "a command word acted at the numeric pause");
            return;
        }
        if (field == "*") {
            expect(at_menu_prompt(screen), "\"*\" did not lead to the menu");
            return;
        }
        // Being asked for another key after "-" already proves that the program went on.
        expect(field != "-", "the program did not end after \"-\"");
        if (line.prompt == PromptKind::menu) {
            const float choice = number_value(field);
            expect(s.menu_choice == choice, "menu_choice is not the number typed at the menu");
            // Only 0 and numbers above 6 count as refused; 2.5 or -1 must lead to the demo
            // question like 1 to 6.
            if (choice == 0 || choice > 6) {
                expect(at_menu_prompt(screen), "a choice the menu refuses did not bring the menu back");
            } else {
                expect(look_at_prompt(*lesson_).kind == PromptKind::demo_question,
                       "an accepted menu choice did not lead to the demo question");
            }
            return;
        }
        if (line.prompt == PromptKind::demo_question) {
            expect(s.demo_mode == ((field == "s" || field == "S") ? 1.0F : 0.0F),
                   "demo_mode does not follow the answer to the demo question");
            // Any accepted choice but 1 to 6 starts the figure names.
            const float choice = s.menu_choice;
            // 4 gives 4, while 2.5 and -1 give 1, so exercise_ is a valid index from 1 to 6 for
            // the report's counts.
            exercise_ =
                choice == std::floor(choice) && choice >= 1 && choice <= 6 ? static_cast<int>(choice) : 1;
            ++report_.started[static_cast<std::size_t>(exercise_)];
            // Zeroed after the demo answer, so that line is not counted; start_line then makes the
            // exercise's first line number 1.
            exercise_lines_ = 0;
            return;
        }
        if (field == "p") {
            expect(s.demo_mode == 1, "\"p\" did not turn demo mode on");
        }
        if (field == "no") {
            expect(s.demo_mode == 0, "\"no\" did not turn demo mode off");
        }
    }

    // Settles what the prompt in view says about the exercise just left, then fetches the pupil's
    // line and records how the program should read it.
    void start_line()
    {
        const PromptView view = look_at_prompt(*lesson_);
        if (view.kind == PromptKind::menu) {
            menu_seen_ = true;
            // After "*" the exercise was broken off: it has no least number of lines and does not
            // count as finished.
            const bool by_star = !history_.empty() && history_.back().field == "*";
            // Only a choice the menu refused writes the menu over itself.
            expect((in_menu_ && !by_star) || shows_fresh_menu(lesson_->screen),
                   "the menu is not shown on a cleared screen");
            in_menu_ = true;
            if (exercise_ != 0 && !by_star) {
                const auto item = static_cast<std::size_t>(exercise_);
                // For exercise 2 the least is 19 lines, so a menu after 18 is a fault.
                expect(exercise_lines_ >= fewest_lines[item], "exercise " + std::to_string(exercise_) +
                                                                  " came back to the menu after only " +
                                                                  std::to_string(exercise_lines_) + " lines");
                ++report_.finished[item];
                long& fewest = report_.fewest_lines[item];
                // 0 means no finish yet, so the first one sets the value and later ones can only
                // lower it.
                fewest = fewest == 0 ? exercise_lines_ : std::min(fewest, exercise_lines_);
            }
            // Cleared before the count below, so the line typed at the menu belongs to no
            // exercise.
            exercise_ = 0;
        }
        in_menu_ = in_menu_ && view.kind != PromptKind::demo_question;
        exercise_lines_ += exercise_ != 0 ? 1 : 0;
        report_.questions_known += view.kind == PromptKind::question ? 1 : 0;
        // The increment gives the old count, so only the first unknown prompt of the whole soak is
        // kept as the example.
        if (view.kind == PromptKind::unknown && report_.prompts_unknown++ == 0) {
            const TextCursor c = lesson_->screen.cursor();
            report_.unknown_example = "row " + std::to_string(c.row) + " column " + std::to_string(c.column) +
                                      ": \"" + cp437_to_utf8(lesson_->screen.text_row(c.row)) + "\"";
        }
        pending_ = pupil_.next_line(view);
        at_ = 0;
        ++report_.lines;

        // Repeats the line editor's work on the keys: characters past max_typed_length are dropped
        // and Backspace on an empty line does nothing. The keys a, b, Backspace, c, Enter leave
        // "ac".
        TypedLine line{view.kind, {}, {}};
        for (const Key& key : pending_) {
            if (key.kind == Key::Kind::character &&
                line.text.size() < static_cast<std::size_t>(max_typed_length)) {
                line.text.push_back(static_cast<char>(key.code));
            } else if (key.kind == Key::Kind::backspace && !line.text.empty()) {
                line.text.pop_back();
            }
        }
        line.field = parse_typed_line(line.text);
        history_.push_back(line);
        // The checks need only the newest line; up to 15 older ones are kept for the fault report.
        if (history_.size() > 16) {
            history_.pop_front();
        }
    }

    Pupil& pupil_;
    SoakReport& report_;
    // Compared with report_.keys, which runs on across all runs, so it limits the whole soak.
    long budget_;
    std::atomic<long>& progress_;
    // Not owned, and replaced by start_run, because soak() destroys the lesson after each run.
    const Lesson* lesson_ = nullptr;
    std::vector<Key> pending_;
    // Keys before this index in pending_ have been handed out; equal to its size, a new line is
    // due.
    std::size_t at_ = 0;
    bool menu_seen_ = false;
    bool in_menu_ = false;  // from a menu prompt to the demo question
    // 0 outside an exercise, otherwise 1 to 6.
    int exercise_ = 0;
    long exercise_lines_ = 0;  // typed since the exercise began
    float last_errors_ = 0;
    std::deque<TypedLine> history_;
};

// Stops the soak when the program stops asking for keys.
class Watchdog {
public:
    // The thread holds progress by reference, so the counter must outlive this object. Destroying
    // the jthread asks it to stop and joins it, which can wait out one 200 ms sleep.
    Watchdog(std::atomic<long>& progress, std::uint64_t seed)
        : thread_([&progress, seed](const std::stop_token& stop) {
              // No key count is -1, so the first reading counts as a change and starts the clock.
              long seen = -1;
              auto still_since = std::chrono::steady_clock::now();
              while (!stop.stop_requested()) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(200));
                  const long now = progress.load(std::memory_order_relaxed);
                  if (now != seen) {
                      seen = now;
                      still_since = std::chrono::steady_clock::now();
                  } else if (std::chrono::steady_clock::now() - still_since > std::chrono::seconds(60)) {
                      std::fprintf(stderr, "soak: seed %llu: no key asked for in 60 s after key %ld\n",
                                   static_cast<unsigned long long>(seed), now);
                      // The soak's own thread may be stuck in a loop and can't be unwound from
                      // here, so the process ends at once, without destructors.
                      std::_Exit(3);
                  }
              }
          })
    {
    }

private:
    std::jthread thread_;
};

}  // namespace

SoakReport soak(std::uint64_t seed, long keys)
{
    SoakReport report;
    report.seed = seed;
    Pupil pupil(seed);
    std::atomic<long> progress{0};
    // Declared after progress, so it is destroyed, and its thread joined, first.
    const Watchdog watchdog(progress, seed);
    SoakKeyboard keyboard(pupil, report, keys, progress);
    const auto start = std::chrono::steady_clock::now();
    while (report.keys < keys && !report.fault) {
        const auto lesson = std::make_unique<Lesson>(keyboard);
        // Must come before run_program, whose first request for a key reads the lesson through
        // this pointer.
        keyboard.start_run(*lesson);
        ++report.runs;
        try {
            // Two levels are needed: program_ended may throw a Fault inside its handler, and
            // handlers of the same try would not catch it.
            try {
                run_program(*lesson);
            } catch (const ProgramEnd&) {
                keyboard.program_ended();
            } catch (const KeysSpent&) {
            }
        } catch (const Fault& fault) {
            // Built while the lesson still exists, so the screen and state are those at the moment
            // of the fault.
            report.fault = fault.what + " (run " + std::to_string(report.runs) + ", key " +
                           std::to_string(report.keys) + ")\nlast lines typed:\n" + keyboard.last_lines() +
                           "screen:\n" + describe_text(lesson->screen) + "state:\n" +
                           describe_state(lesson->state);
        } catch (const std::exception& e) {
            report.fault =
                std::string("an exception left the program: ") + e.what() + "\n" + keyboard.last_lines();
        } catch (...) {
            report.fault = "an unknown exception left the program\n" + keyboard.last_lines();
        }
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

std::string describe(const SoakReport& r)
{
    std::ostringstream out;
    // A time of 0 gives 0 keys/s instead of a division by zero; 100000 keys in 4 s give 25000.
    out << "seed " << r.seed << ": " << r.keys << " keys, " << r.lines << " lines, " << r.runs << " runs in "
        << r.seconds << " s ("
        << static_cast<long>(r.seconds > 0 ? static_cast<double>(r.keys) / r.seconds : 0) << " keys/s)\n";
    out << "  exercises started/finished (fewest lines):";
    // Item 0 is skipped, as exercises are numbered from 1.
    for (std::size_t item = 1; item <= 6; ++item) {
        out << "  " << item << ": " << r.started[item] << "/" << r.finished[item] << " ("
            << r.fewest_lines[item] << ")";
    }
    out << "\n  lines at known questions " << r.questions_known << ", at prompts not recognised "
        << r.prompts_unknown << (r.unknown_example.empty() ? "" : ", the first at " + r.unknown_example)
        << "\n";
    out << (r.fault ? "  FAULT: " + *r.fault : std::string("  no fault")) << "\n";
    return out.str();
}

}  // namespace pelixar::soak
