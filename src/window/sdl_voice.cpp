#include "window/sdl_voice.hpp"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <utility>

namespace pelixar {

namespace {

// After the last samples have left SDL's queue the device still holds one
// buffer; it is closed only once that has played.
constexpr auto last_buffer_time = std::chrono::milliseconds(150);
constexpr auto drain_check_period = std::chrono::milliseconds(20);
// What the teacher can do where there is no audio device.
constexpr std::string_view no_audio_remedy = ": collegare le casse o le cuffie e riavviarlo";
// How long the end of the program waits for its words to be said.
constexpr auto end_words_time = std::chrono::seconds(6);

// Why the voice is silent, for the teacher, until the window takes it to show
// it: the device may fail on the voice's own thread, and the window draws on
// its own.
struct SilenceReport {
    std::mutex mutex;
    bool made = false;  // once, so that a voice switched on again asks for no other click
    std::optional<std::string> waiting;
};

SilenceReport& silence_report()
{
    static SilenceReport report;
    return report;
}

// The reason in Italian and, for standard error alone, the library's own
// words (in English); then what the teacher can do.
void report_silence(const std::string& reason, const std::string& detail, std::string_view remedy)
{
    std::cerr << "pelixar: " << reason << " (" << detail << "), la voce resta muta" << std::endl;
    SilenceReport& report = silence_report();
    {
        const std::lock_guard lock(report.mutex);
        if (report.made) {
            return;
        }
        report.made = true;
        report.waiting = "La voce resta muta: " + reason + ".\nPelixar continua senza voce" +
                         std::string(remedy) + ".\n\nUn tasto o un clic chiude questo avviso.";
    }
    // Wakes the window's wait, wherever this runs (SDL_PushEvent is safe on
    // any thread), so that it shows the notice without waiting for a key.
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

std::string espeak_message(espeak_ng_STATUS status)
{
    char message[512] = {};
    espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
    return message;
}

// ALSA writes its own lines to standard error when it finds no sound card,
// before SDL reports the failure; the voice says it in one line of its own.
void quiet_alsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                const char* /*format*/, ...)
{
}

// Starts espeak-ng's Italian voice; false, said on standard error, when it
// cannot.
bool start_synthesiser(int words_a_minute)
{
    if (const auto why_not = start_italian_synthesis(words_a_minute)) {
        report_silence("la sintesi vocale italiana non si avvia", *why_not, "");
        return false;
    }
    return true;
}

bool report_voice_start()
{
    const char* setting = std::getenv("PELIXAR_REPORT_VOICE_START");
    return setting != nullptr && std::string_view(setting) == "1";
}

}  // namespace

std::optional<std::string> start_italian_synthesis(int words_a_minute)
{
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (status == ENS_OK) {
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    }
    if (status == ENS_OK) {
        status = espeak_ng_SetVoiceByName("it");
    }
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK) {
        return espeak_message(status);
    }
    espeak_ng_SetParameter(espeakRATE, words_a_minute, 0);
    return std::nullopt;
}

// The thread that plays. The synthesiser is started before it, on the
// caller's thread; after that the thread alone calls espeak-ng and opens and
// closes the audio device, and the caller only posts texts to it.
//
// Every interruption moves the generation on, under the lock, together with
// the queue it empties: a text is always taken with the generation it was
// posted in, and samples of an older generation are dropped.
struct SdlVoice::Speaker {
    explicit Speaker(int rate) : sample_rate(rate), thread([this] { run(); }) {}
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;
    ~Speaker()
    {
        {
            const std::lock_guard lock(mutex);
            quitting = true;
            ++generation;
        }
        wake.notify_all();
        thread.join();
    }

    // Queued after what is being said, or, interrupting, said at once; an
    // empty text that interrupts stops what is being said.
    void post(std::string text, bool interrupting)
    {
        {
            const std::lock_guard lock(mutex);
            if (interrupting) {
                queue.clear();
                ++generation;
            }
            if (!text.empty()) {
                if (queue.empty() && idle) {
                    posted_at = std::chrono::steady_clock::now();
                }
                queue.push_back(std::move(text));
            }
        }
        wake.notify_all();
    }

    [[nodiscard]] bool busy()
    {
        const std::lock_guard lock(mutex);
        return !queue.empty() || !idle;
    }

    // Returns once everything posted has played, or after `longest`.
    void wait_until_quiet(std::chrono::milliseconds longest)
    {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, longest, [this] { return queue.empty() && idle; });
    }

    void run();
    bool open_device();
    void close_device();
    void play(const std::string& text, std::uint64_t of_generation);
    void wait_until_played(std::uint64_t of_generation);
    void report_first_sound(std::span<const short> samples);
    static int on_samples(short* samples, int count, espeak_EVENT* events);

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> queue;
    bool quitting = false;
    bool idle = true;  // nothing taken from the queue is being said
    std::optional<std::chrono::steady_clock::time_point> posted_at;
    // Moved on under the lock; read without it by on_samples.
    std::atomic<std::uint64_t> generation{0};
    // Touched by the thread alone.
    const int sample_rate;
    SDL_AudioDeviceID device = 0;
    std::uint64_t playing = 0;
    std::uint64_t cleared = 0;  // the generation the device's queue was last emptied for
    // Set while the first sound of an utterance posted with nothing else to
    // say is awaited, for the report.
    std::optional<std::chrono::steady_clock::time_point> sound_due;
    std::chrono::steady_clock::time_point first_queued_at;
    std::size_t samples_before_sound = 0;
    bool silent = false;
    const bool reports_start = report_voice_start();
    // Last, so that it starts once everything it uses exists.
    std::thread thread;
};

bool SdlVoice::Speaker::open_device()
{
    SDL_AudioSpec wanted{};
    wanted.freq = sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        report_silence("nessun dispositivo audio", SDL_GetError(), no_audio_remedy);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlVoice::Speaker::close_device()
{
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
}

int SdlVoice::Speaker::on_samples(short* samples, int count, espeak_EVENT* events)
{
    auto* speaker = static_cast<Speaker*>(events->user_data);
    if (speaker->generation != speaker->playing) {
        return 1;
    }
    if (samples != nullptr && count > 0) {
        SDL_QueueAudio(speaker->device, samples, static_cast<Uint32>(count) * sizeof(short));
        speaker->report_first_sound(std::span<const short>(samples, static_cast<std::size_t>(count)));
    }
    return 0;
}

// The first sound is the first sample louder than a whisper: it plays once
// the samples queued before it have, counted from the first queued.
void SdlVoice::Speaker::report_first_sound(std::span<const short> samples)
{
    if (!sound_due) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (samples_before_sound == 0) {
        first_queued_at = now;
    }
    const auto loud =
        std::find_if(samples.begin(), samples.end(), [](short s) { return s > 1000 || s < -1000; });
    samples_before_sound += static_cast<std::size_t>(loud - samples.begin());
    if (loud == samples.end()) {
        return;
    }
    const auto plays_at =
        std::max(now, first_queued_at + std::chrono::microseconds(samples_before_sound * 1000000 /
                                                                  static_cast<std::size_t>(sample_rate)));
    std::cerr << "pelixar: voice "
              << std::chrono::duration_cast<std::chrono::microseconds>(plays_at - *sound_due).count()
              << " us after the utterance" << std::endl;
    sound_due.reset();
    samples_before_sound = 0;
}

void SdlVoice::Speaker::play(const std::string& text, std::uint64_t of_generation)
{
    if (device == 0 && !open_device()) {
        silent = true;
        return;
    }
    playing = of_generation;
    espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, this);
}

// Returns when the utterance has played, or at once when an interruption
// comes; the device is closed once nothing is left to play.
void SdlVoice::Speaker::wait_until_played(std::uint64_t of_generation)
{
    std::unique_lock lock(mutex);
    const auto interrupted = [&] { return quitting || generation != of_generation; };
    while (!interrupted() && SDL_GetQueuedAudioSize(device) > 0) {
        wake.wait_for(lock, drain_check_period);
    }
    if (!queue.empty() || interrupted()) {
        return;
    }
    idle = true;
    wake.notify_all();
    if (!wake.wait_for(lock, last_buffer_time, [this] { return !queue.empty() || quitting; })) {
        close_device();
    }
}

void SdlVoice::Speaker::run()
{
    for (;;) {
        std::string text;
        std::uint64_t of_generation = 0;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return !queue.empty() || quitting || generation != cleared; });
            if (quitting) {
                break;
            }
            of_generation = generation;
            idle = queue.empty();
            if (!queue.empty()) {
                text = std::move(queue.front());
                queue.pop_front();
            }
            if (reports_start && posted_at) {
                sound_due = posted_at;
                samples_before_sound = 0;
            }
            posted_at.reset();
        }
        if (of_generation != cleared) {
            cleared = of_generation;
            if (device != 0) {
                SDL_ClearQueuedAudio(device);
            }
        }
        if (silent || text.empty()) {
            close_device();
            const std::lock_guard lock(mutex);
            idle = true;
            wake.notify_all();
            continue;
        }
        play(text, of_generation);
        if (device != 0) {
            wait_until_played(of_generation);
        } else {
            const std::lock_guard lock(mutex);
            idle = true;
            wake.notify_all();
        }
    }
    close_device();
}

SdlVoice::SdlVoice(double speed) : words_a_minute_(static_cast<int>(std::lround(speaking_rate * speed)))
{
}

SdlVoice::~SdlVoice()
{
    if (speaker_) {
        speaker_.reset();
        espeak_ng_Terminate();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlVoice::speak(const std::string& text, bool interrupting)
{
    if (speaker_) {
        speaker_->post(text, interrupting);
    }
}

void SdlVoice::say(const std::string& utterance)
{
    last_utterance_ = utterance;
    if (on_) {
        speak(utterance, false);
    }
}

void SdlVoice::repeat()
{
    if (on_ && !last_utterance_.empty()) {
        speak(last_utterance_, true);
    }
}

void SdlVoice::say_now(const std::string& words)
{
    if (on_) {
        speak(words, true);
    }
}

void SdlVoice::say_to_the_end(const std::string& words)
{
    if (on_ && speaker_) {
        speak(words, true);
        speaker_->wait_until_quiet(end_words_time);
        std::this_thread::sleep_for(last_buffer_time);
    }
}

std::optional<std::string> SdlVoice::why_silent()
{
    std::optional<std::string> text;
    SilenceReport& report = silence_report();
    const std::lock_guard lock(report.mutex);
    text.swap(report.waiting);
    return text;
}

bool SdlVoice::is_speaking() const
{
    return speaker_ && speaker_->busy();
}

void SdlVoice::switch_on()
{
    if (on_) {
        return;
    }
    on_ = true;
    if (!speaker_ && !mute_) {
        snd_lib_error_set_handler(quiet_alsa);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            report_silence("nessun dispositivo audio", SDL_GetError(), no_audio_remedy);
            mute_ = true;
            return;
        }
        if (!start_synthesiser(words_a_minute_)) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            mute_ = true;
            return;
        }
        espeak_SetSynthCallback(Speaker::on_samples);
        speaker_ = std::make_unique<Speaker>(espeak_ng_GetSampleRate());
    }
    speak(std::string(switched_on_words), true);
}

void SdlVoice::switch_off()
{
    if (!on_) {
        return;
    }
    on_ = false;
    speak("", true);
}

void SdlVoice::toggle()
{
    if (on_) {
        switch_off();
    } else {
        switch_on();
    }
}

}  // namespace pelixar
