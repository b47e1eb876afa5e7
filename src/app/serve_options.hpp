// The command line's rows that both programs share for the page's settings
// and the class server, over settings with the fields `author_line`, `exercise`, `voice`,
// `voice_speed`, `scanning`, `scan_step_ms`, `serve`, `lan`, `port` and
// `site`; and the page's settings and the server's request made of them.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.hpp"
#include "screen/cp437.hpp"
#include "server/serve_command.hpp"
#include "view/input_model.hpp"
#include "voice/voice_settings.hpp"

namespace pelixar {

// The scanning step when none is chosen, the window's and the page's.
inline constexpr int usual_scan_step_ms = 1200;

// --velocita: a factor of the voice's pace, with a point or a comma.
template <typename Settings> Refusal set_voice_speed(Settings& settings, std::string_view value)
{
    const std::optional<double> speed = voice_speed_in(value);
    if (!speed) {
        return "--velocita vuole un numero da 0.5 a 1.5";
    }
    settings.voice_speed = *speed;
    return std::nullopt;
}

template <typename Settings> Refusal set_scan_step(Settings& settings, std::string_view value)
{
    const std::optional<InputTime> ms = scan_step_in(value);
    if (!ms) {
        return "--passo vuole un numero intero di millisecondi da 300 a 20000";
    }
    settings.scan_step_ms = static_cast<int>(*ms);
    return std::nullopt;
}

template <typename Settings> Refusal set_port(Settings& settings, std::string_view value)
{
    const std::optional<int> port = number_in<int>(value);
    if (!port || *port < 1 || *port > 65535) {
        return "--porta vuole un numero da 1 a 65535 (di solito 8000)";
    }
    settings.port = *port;
    return std::nullopt;
}

template <typename Settings>
constexpr CommandOption<Settings> voice_speed_option = {"--velocita", "--speed", "N",
                                                        "la velocità della voce, da 0.5 a 1.5 (di solito 1)",
                                                        set_voice_speed<Settings>};
template <typename Settings>
constexpr CommandOption<Settings> scan_step_option = {
    "--passo", "--step", "MS", "il passo della scansione, in millisecondi (da 300 a 20000; 1200)",
    set_scan_step<Settings>};
template <typename Settings>
constexpr CommandOption<Settings> serve_option = {
    "--servi", "--serve", "",
    "serve la pagina ai tablet della classe, con le altre opzioni dentro (Ctrl+C la ferma)",
    switch_on<&Settings::serve>};
template <typename Settings>
constexpr CommandOption<Settings> lan_option = {
    "--lan", "", "", "con --servi, a tutta la rete della scuola, non solo a questo computer",
    switch_on<&Settings::lan>};
template <typename Settings>
constexpr CommandOption<Settings> port_option = {
    "--porta", "--port", "N", "con --servi, la porta (8000; se è in uso, la prima libera dopo)",
    set_port<Settings>};
template <typename Settings>
constexpr CommandOption<Settings> site_option = {
    "--sito", "--site", "CARTELLA", "con --servi, il sito nella CARTELLA invece di quello installato",
    keep_value<&Settings::site>};

// The page's settings the options ask for: the page takes the same defaults,
// so only a chosen step or speed is written.
template <typename Settings> PageSettings page_settings_of(const Settings& settings)
{
    PageSettings page;
    if (settings.author_line) {
        // The line as ?autore= takes it: the rule gives the same line again.
        page.author_text = cp437_to_utf8(*settings.author_line);
    }
    page.exercise = settings.exercise;
    page.voice = settings.voice;
    page.scanning = settings.scanning;
    if (settings.scan_step_ms != usual_scan_step_ms) {
        page.scan_step_ms = settings.scan_step_ms;
    }
    if (settings.voice_speed != usual_speed) {
        page.voice_speed = settings.voice_speed;
    }
    return page;
}

template <typename Settings> ServeRequest serve_request_of(const Settings& settings)
{
    ServeRequest request;
    request.site = settings.site;
    request.lan = settings.lan;
    request.port = settings.port;
    request.page = page_settings_of(settings);
    return request;
}

}  // namespace pelixar
