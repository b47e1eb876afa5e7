// lesson_times: how long each exercise takes, measured on the program itself,
// for the lesson page of the teacher's guide.
//
// For each exercise it plays two runs from the menu back to the menu, on the
// answers walk's keys (answers/answer_walk.hpp):
// - the pupil who answers every question right at the first try: the time is
//   what the voice takes to say every screen of it (the window's own voice,
//   espeak-ng's Italian at the window's pace, measured by the samples it
//   makes) plus the keys the pupil types, at a pupil's pace a key;
// - the demo ("s" at the demo question), where the pupil only presses Enter:
//   the voice's time plus those Enters at the same pace.
// The voice and the typing are added one after the other, as for a pupil
// who listens to each screen before typing; a pupil who reads faster, or
// types while the voice speaks, takes less.
//
//   lesson_times [SECONDS_A_KEY]    a Markdown table; a key every 1.5 seconds unless given
//                                   (a pupil who types with one finger, looking at the keys)
#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/answer_walk.hpp"
#include "program/scripted_run.hpp"
#include "window/sdl_voice.hpp"

namespace {

using namespace pelixar;

// The samples espeak-ng makes for the utterance being measured.
long long samples_made = 0;

int count_samples(short* /*samples*/, int count, espeak_EVENT* /*events*/)
{
    samples_made += count;
    return 0;
}

// Nothing when the voice started, else espeak-ng's message why not.
std::optional<std::string> start_voice()
{
    auto why_not = start_italian_synthesis(speaking_rate);
    if (!why_not) {
        espeak_SetSynthCallback(count_samples);
    }
    return why_not;
}

// Seconds the voice takes to say the text.
double spoken_seconds(const std::string& text)
{
    samples_made = 0;
    espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                         nullptr);
    espeak_ng_Synchronize();
    return static_cast<double>(samples_made) / espeak_ng_GetSampleRate();
}

std::vector<std::string> utterances_after(const std::string& keys)
{
    return run_script(keys_from_bytes(keys), {},
                      {.author_line = std::nullopt, .utterances = Utterances::kept, .exercise = std::nullopt})
        .utterances;
}

bool at_menu(const ScreenAfter& screen)
{
    return std::ranges::any_of(screen.rows, [](const std::string& row) {
        return row.find("fai la tua scelta") != std::string::npos;
    });
}

// The keys, with Enters after them until the menu shows again.
std::string on_to_the_menu(std::string keys)
{
    for (int enters = 0; enters < 1000 && !at_menu(screen_after(keys)); ++enters) {
        keys += '\n';
    }
    return keys;
}

struct Run {
    int keys_typed = 0;
    double voice_seconds = 0;
};

// The run that follows `opening` (the title, the menu and the demo answer)
// up to the menu again: the keys typed after the opening and what the voice
// says from the opening's last line to the menu, which is left out.
Run measure(const std::string& opening, const std::string& keys)
{
    const std::size_t said_before = utterances_after(opening.substr(0, opening.size() - 2)).size();
    const std::vector<std::string> said = utterances_after(keys);
    Run run;
    run.keys_typed = static_cast<int>(keys.size() - opening.size());
    for (std::size_t i = said_before; i + 1 < said.size(); ++i) {
        run.voice_seconds += spoken_seconds(said[i]);
    }
    return run;
}

// "2 min 05 s", to the nearest second.
std::string minutes(double seconds)
{
    const long whole_seconds = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld min %02ld s", whole_seconds / 60, whole_seconds % 60);
    return text;
}

std::string whole(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds_a_key = 1.5;
    if (argc == 2) {
        const std::string_view given = argv[1];
        const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), seconds_a_key);
        if (error != std::errc{} || end != given.data() + given.size() || !(seconds_a_key >= 0)) {
            std::cerr << "usage: lesson_times [SECONDS_A_KEY]\n";
            return 2;
        }
    } else if (argc > 2) {
        std::cerr << "usage: lesson_times [SECONDS_A_KEY]\n";
        return 2;
    }
    if (const auto why_not = start_voice()) {
        std::cerr << "lesson_times: espeak-ng's Italian voice does not start: " << *why_not << "\n";
        return 1;
    }
    const AnswerWalk walk = walk_answers();
    if (!walk.error.empty()) {
        std::cerr << "lesson_times: " << walk.error << "\n";
        return 1;
    }
    std::cout << "| esercizio | domande | tasti | voce | alunno | dimostrazione |\n"
              << "| --- | --- | --- | --- | --- | --- |\n";
    for (const WalkedExercise& exercise : walk.exercises) {
        if (exercise.questions.empty()) {
            continue;
        }
        const WalkedQuestion& last = exercise.questions.back();
        const std::string number = std::to_string(exercise.number);
        const Run pupil =
            measure("\n" + number + "\nn\n", on_to_the_menu(last.keys + last.answers.front() + "\n"));
        const std::string demo_opening = "\n" + number + "\ns\n";
        const Run demo = measure(demo_opening, on_to_the_menu(demo_opening));
        std::cout << "| " << exercise.number << ". " << exercise.title << " | " << exercise.questions.size()
                  << " | " << pupil.keys_typed << " | " << minutes(pupil.voice_seconds) << " | "
                  << minutes(pupil.voice_seconds + pupil.keys_typed * seconds_a_key) << " | "
                  << minutes(demo.voice_seconds + demo.keys_typed * seconds_a_key) << " ("
                  << whole(demo.keys_typed) << " Invio) |\n";
    }
    espeak_ng_Terminate();
    return 0;
}
