#include "frontend/sdl_voice.hpp"

#include <SDL.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "frontend/sdl_message_box.hpp"

namespace pelixar {

namespace {

constexpr const char* switched_on_words = "voce attiva";
// Words a minute: a little slower than the synthesiser's own pace, for young
// readers.
constexpr int speaking_rate = 150;
// After the last samples have left SDL's queue the device still holds one
// buffer; it is closed only once that has played.
constexpr auto last_buffer_time = std::chrono::milliseconds(150);
constexpr auto drain_check_period = std::chrono::milliseconds(20);

void report_silence(const std::string& reason)
{
    std::cerr << "pelixar: " << reason << ", la voce resta muta" << std::endl;
    // Once, so that a voice switched on again does not ask for another click;
    // from a thread of its own, so that the lesson goes on while it shows.
    static std::atomic_flag told = ATOMIC_FLAG_INIT;
    if (!told.test_and_set()) {
        std::thread([text =
                         "La voce resta muta: " + reason +
                         ".\n\nPelixar continua senza voce. Collegare le casse o le cuffie e riavviarlo."] {
            tell_teacher(text);
        }).detach();
    }
}

std::string espeak_message(espeak_ng_STATUS status)
{
    char message[512] = {};
    espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
    return message;
}

}  // namespace

// The thread that synthesises and plays. It alone calls espeak-ng and opens
// and closes the audio device; the lesson's thread only posts texts to it.
struct SdlVoice::Speaker {
    Speaker() : thread([this] { run(); }) {}
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;
    ~Speaker()
    {
        {
            const std::lock_guard lock(mutex);
            quitting = true;
        }
        ++generation;
        wake.notify_one();
        thread.join();
    }

    // An empty text stops what is being said.
    void post(std::string text)
    {
        {
            const std::lock_guard lock(mutex);
            pending = std::move(text);
        }
        // A synthesis under way sees the new generation and stops.
        ++generation;
        wake.notify_one();
    }

    void run();
    bool start_synthesiser();
    bool open_device();
    void close_device();
    void play(const std::string& text, std::uint64_t of_generation);
    void wait_until_played();
    static int on_samples(short* samples, int count, espeak_EVENT* events);

    std::mutex mutex;
    std::condition_variable wake;
    std::optional<std::string> pending;
    bool quitting = false;
    std::atomic<std::uint64_t> generation{0};
    // Touched by the thread alone.
    SDL_AudioDeviceID device = 0;
    int sample_rate = 22050;
    std::uint64_t playing = 0;
    bool silent = false;
    // Last, so that it starts once everything it uses exists.
    std::thread thread;
};

bool SdlVoice::Speaker::start_synthesiser()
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
        report_silence("la sintesi vocale italiana non si avvia (" + espeak_message(status) + ")");
        return false;
    }
    espeak_ng_SetParameter(espeakRATE, speaking_rate, 0);
    espeak_SetSynthCallback(on_samples);
    sample_rate = espeak_ng_GetSampleRate();
    return true;
}

bool SdlVoice::Speaker::open_device()
{
    SDL_AudioSpec wanted{};
    wanted.freq = sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        report_silence(std::string("nessun dispositivo audio (") + SDL_GetError() + ")");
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
    }
    return 0;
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

// Returns when the utterance has played, or at once when another text comes;
// the device is closed once nothing is left to play.
void SdlVoice::Speaker::wait_until_played()
{
    std::unique_lock lock(mutex);
    while (!pending && !quitting && SDL_GetQueuedAudioSize(device) > 0) {
        wake.wait_for(lock, drain_check_period);
    }
    if (!wake.wait_for(lock, last_buffer_time, [this] { return pending || quitting; })) {
        close_device();
    }
}

void SdlVoice::Speaker::run()
{
    silent = !start_synthesiser();
    for (;;) {
        std::string text;
        std::uint64_t of_generation = 0;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return pending || quitting; });
            if (quitting) {
                break;
            }
            text = std::move(*pending);
            pending.reset();
            of_generation = generation;
        }
        if (device != 0) {
            SDL_ClearQueuedAudio(device);
        }
        if (silent || text.empty()) {
            close_device();
            continue;
        }
        play(text, of_generation);
        if (device != 0) {
            wait_until_played();
        }
    }
    close_device();
    if (!silent) {
        espeak_ng_Terminate();
    }
}

SdlVoice::SdlVoice() = default;

SdlVoice::~SdlVoice()
{
    if (speaker_) {
        speaker_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlVoice::speak(const std::string& text)
{
    if (speaker_) {
        speaker_->post(text);
    }
}

void SdlVoice::say(const std::string& utterance)
{
    last_utterance_ = utterance;
    if (on_) {
        speak(utterance);
    }
}

void SdlVoice::repeat()
{
    if (on_ && !last_utterance_.empty()) {
        speak(last_utterance_);
    }
}

void SdlVoice::switch_on()
{
    if (on_) {
        return;
    }
    on_ = true;
    if (!speaker_ && !mute_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            report_silence(std::string("nessun dispositivo audio (") + SDL_GetError() + ")");
            mute_ = true;
            return;
        }
        speaker_ = std::make_unique<Speaker>();
    }
    speak(switched_on_words);
}

void SdlVoice::switch_off()
{
    if (!on_) {
        return;
    }
    on_ = false;
    speak("");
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
