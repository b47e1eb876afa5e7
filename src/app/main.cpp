// pelixar: the tutor in its window.
//
//   pelixar [--autore TEXT] [--esercizio N] [--finestra] [--voce] [--velocita N] [--scansione] [--passo MS]
//   pelixar --pagina FOLDER [--autore TEXT] [--esercizio N] [--voce] [--velocita N] [--scansione] [--passo
//   MS] pelixar --servi [--lan] [--porta N] [--sito FOLDER] [--autore TEXT] [--esercizio N] [--voce]
//   [--velocita N]
//                   [--scansione] [--passo MS]
//   pelixar --help | --version
//
// --esercizio N (--exercise) starts at exercise N's demo question, where Enter
// at the title and N and Enter at the menu lead, with nothing of those two
// screens shown or said (program/start_at.hpp).
// --voce (--voice) starts with the voice on, which F2 switches on and off.
// --velocita N (--speed) sets the voice's pace, N from 0.5 to 1.5 times its own.
// --pagina (--page) starts no window: it writes the one-file web page,
// pelixar.html, into FOLDER (a USB stick) with the other options inside it, so
// that the page opened there with a double click starts with them.
// --servi (--serve) serves the page to the class's tablets, with the same
// options inside it, and shows the addresses to open with their QR codes in a
// window (app/serve_window.hpp).
//
// Started from the desktop's menu, with standard error going to no terminal,
// the program also shows in a message box why it cannot start (a refused
// option, a window the display does not open) and why the voice is silent.
//
// With PELIXAR_REPORT_FIRST_FRAME=1 in the environment it also writes to
// standard error, once, "pelixar: first frame N ms after start", N being the
// time from the process's start to the title screen's first picture; the
// window tests hold it to a bound. With PELIXAR_REPORT_ANSWER_FRAMES=1 it
// writes "pelixar: frame N us after Enter" for the first picture after each
// Enter, N being the time from the Enter reaching the lesson to that picture
// handed to the display, where the voice would make a typed answer wait.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "app/command_line.hpp"
#include "app/serve_options.hpp"
#include "app/serve_window.hpp"
#include "app/usb_page.hpp"
#include "lesson/lesson.hpp"
#include "program/start_at.hpp"
#include "program/start_up.hpp"
#include "screen/cp437.hpp"
#include "view/input_model.hpp"
#include "voice/read_aloud.hpp"
#include "voice/voice_settings.hpp"
#include "window/sdl_message_box.hpp"
#include "window/sdl_voice.hpp"
#include "window/sdl_window.hpp"

namespace {

// Milliseconds since the process started, as the kernel counts it (field 22 of
// /proc/self/stat, in clock ticks since boot), so that loading the program and
// its libraries counts too.
std::optional<long> milliseconds_since_start()
{
    std::ifstream stat_file("/proc/self/stat");
    std::string stat;
    std::getline(stat_file, stat);
    // The command name in field 2 may hold blanks; the fields after it do not.
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat.substr(name_end + 1));
    std::string field;
    for (int number = 3; number < 22 && fields >> field; ++number) {
    }
    long long start_ticks = 0;
    timespec now{};
    if (!(fields >> start_ticks) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    const long long ticks_per_second = sysconf(_SC_CLK_TCK);
    const long long now_ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return static_cast<long>(now_ms - start_ticks * 1000 / ticks_per_second);
}

void report_first_frame()
{
    const auto elapsed = milliseconds_since_start();
    std::cerr << "pelixar: first frame " << (elapsed ? std::to_string(*elapsed) : std::string("?"))
              << " ms after start" << std::endl;
}

bool is_set(const char* variable)
{
    const char* setting = std::getenv(variable);
    return setting != nullptr && std::string_view(setting) == "1";
}

struct Options {
    pelixar::ProgramAction action = pelixar::ProgramAction::run;
    pelixar::WindowStart start = pelixar::WindowStart::full_screen;
    std::optional<std::string> author_line;  // code page 437
    std::optional<int> exercise;             // --esercizio
    bool voice = false;
    double voice_speed = pelixar::usual_speed;
    std::optional<std::string> page_folder;          // --pagina
    bool scanning = false;                           // --scansione, in the window or inside the page
    int scan_step_ms = pelixar::usual_scan_step_ms;  // --passo
    bool serve = false;                              // --servi
    bool lan = false;
    int port = 8000;
    std::optional<std::string> site;
};

using pelixar::Refusal;

// Each option in the order --help lists it.
constexpr pelixar::CommandOption<Options> options_table[] = {
    pelixar::author_line_option<Options>,
    pelixar::exercise_option<Options>,
    {"--finestra", "--window", "", "in una finestra, non a schermo intero",
     [](Options& options, std::string_view) -> Refusal {
         options.start = pelixar::WindowStart::window;
         return std::nullopt;
     }},
    {"--voce", "--voice", "", "con la voce, che legge le domande (F2 la accende e la spegne)",
     pelixar::switch_on<&Options::voice>},
    pelixar::voice_speed_option<Options>,
    {"--pagina", "--page", "CARTELLA",
     "scrive nella CARTELLA (una chiavetta USB) la pagina pelixar.html con le altre opzioni, senza finestra",
     pelixar::keep_value<&Options::page_folder>},
    {"--scansione", "--scanning", "",
     "con la scansione a un sensore: Spazio, Invio o un clic scelgono (anche nella pagina di --pagina)",
     pelixar::switch_on<&Options::scanning>},
    pelixar::scan_step_option<Options>,
    pelixar::serve_option<Options>,
    pelixar::lan_option<Options>,
    pelixar::port_option<Options>,
    pelixar::site_option<Options>,
    pelixar::help_option<Options>,
    pelixar::version_option<Options>,
};

constexpr std::string_view purpose =
    "Pelixar, la geometria piana per la scuola primaria, a schermo intero.\n"
    "Alt+Invio o F11 passano dallo schermo intero alla finestra e viceversa.\n";

// The pictures the window shows, and the keys it hands over, as the reports
// asked for in the environment see them.
class FrameReports : public pelixar::PassingKeyboard {
public:
    explicit FrameReports(pelixar::Keyboard& keys)
        : PassingKeyboard(keys), first_frame_(is_set("PELIXAR_REPORT_FIRST_FRAME")),
          answer_frames_(is_set("PELIXAR_REPORT_ANSWER_FRAMES"))
    {
    }

    pelixar::Key next_key(const pelixar::Surface& screen) override
    {
        const pelixar::Key key = PassingKeyboard::next_key(screen);
        if (answer_frames_ && key.kind == pelixar::Key::Kind::enter) {
            enter_at_ = std::chrono::steady_clock::now();
        }
        return key;
    }

    void frame_shown()
    {
        if (std::exchange(first_frame_, false)) {
            report_first_frame();
        }
        if (enter_at_) {
            const auto waited = std::chrono::steady_clock::now() - *enter_at_;
            std::cerr << "pelixar: frame "
                      << std::chrono::duration_cast<std::chrono::microseconds>(waited).count()
                      << " us after Enter" << std::endl;
            enter_at_.reset();
        }
    }

private:
    bool first_frame_;
    bool answer_frames_;
    std::optional<std::chrono::steady_clock::time_point> enter_at_;
};

// --pagina: the page with the settings, or why it could not be written.
int write_page(const Options& options)
{
    const pelixar::PageWritten written =
        pelixar::write_usb_page("/proc/self/exe", *options.page_folder, pelixar::page_settings_of(options));
    if (!written.problem.empty()) {
        std::cerr << "pelixar: --pagina: " << written.problem << "\n";
        return 1;
    }
    std::cout << "Scritta la pagina " << written.path << ": si apre con un doppio clic.\n";
    return 0;
}

// The tutor in its window, with its voice, until the program ends. Throws
// ProgramEnd at the end and WindowError when no window opens.
void run_tutor(const Options& options)
{
    FrameReports* reports = nullptr;
    pelixar::SdlWindow window(options.start, [&reports] {
        if (reports != nullptr) {
            reports->frame_shown();
        }
    });
    FrameReports frame_reports(window);
    reports = &frame_reports;
    // Made after the window, so that it is silenced before SDL shuts down.
    pelixar::SdlVoice voice(options.voice_speed);
    window.use_voice(voice);
    window.read_back_with(pelixar::read_back_utterance);
    if (options.scanning) {
        window.scan(options.scan_step_ms);
    }
    if (options.voice) {
        voice.switch_on();
    }
    pelixar::ReadAloudKeyboard reader(frame_reports, [&voice](const std::string& text) { voice.say(text); });
    pelixar::StartAtExercise start(reader, options.exercise);
    pelixar::Lesson lesson(start);
    if (options.author_line) {
        lesson.author_line = *options.author_line;
    }
    try {
        pelixar::run_program(lesson);
    } catch (const pelixar::ProgramEnd& end) {
        // "-" ends with the end said; a closed window goes at once.
        if (end.by == pelixar::EndedBy::program) {
            voice.say_to_the_end(std::string(pelixar::end_utterance));
        }
        throw;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    if (const auto problem =
            pelixar::read_command_line("pelixar", std::span(options_table), arguments, options)) {
        std::cerr << "pelixar: " << *problem << "\n";
        pelixar::tell_teacher(pelixar::refusal_for_the_teacher(*problem));
        return 2;
    }
    if (const auto answer = pelixar::answer_instead_of_running(options.action, "pelixar", PELIXAR_VERSION,
                                                               purpose, std::span(options_table))) {
        std::cout << *answer;
        return 0;
    }
    if (options.page_folder) {
        return write_page(options);
    }
    if (options.serve) {
        return pelixar::serve_for_the_class(pelixar::serve_request_of(options), "/proc/self/exe");
    }
    try {
        run_tutor(options);
    } catch (const pelixar::ProgramEnd&) {
        return 0;
    } catch (const pelixar::WindowError& error) {
        std::cerr << "pelixar: non riesco ad aprire la finestra: " << error.what() << "\n";
        pelixar::tell_teacher(std::string("Pelixar non riesce ad aprire la sua finestra:\n\n") +
                              error.what());
        return 1;
    }
}
