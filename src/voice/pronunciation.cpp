#include "voice/pronunciation.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/cp437.hpp"

namespace pelixar {
namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The letters of code page 437: the Latin ones and the accented ones that
// Italian and its neighbours write.
bool is_letter(char c)
{
    const auto code = static_cast<std::uint8_t>(c);
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= 128 && code <= 154) ||
           (code >= 160 && code <= 165) || code == 225;
}

bool is_word_char(char c)
{
    return is_letter(c) || is_digit(c);
}

// The board's vertex letters; a figure is named by its corners in them.
bool is_vertex_letter(char c)
{
    return (c >= 'A' && c <= 'I') || c == 'L';
}

bool is_vowel(char c)
{
    return std::string_view("AEIOUaeiou").find(c) != std::string_view::npos;
}

// The blanks on either side of a slash or a colon between two numbers do not
// count: the board writes "1 / 4" and "64 : 2" with the print form of numbers.
std::string close_up_operators(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        out.push_back(c);
        if (c != '/' && c != ':') {
            continue;
        }
        out.pop_back();
        const std::size_t last = out.find_last_not_of(' ');
        const bool number_before = last != std::string::npos && is_digit(out[last]);
        if (number_before) {
            out.erase(last + 1);
        }
        out.push_back(c);
        const std::size_t next = text.find_first_not_of(' ', at + 1);
        if (number_before && next != std::string_view::npos && is_digit(text[next])) {
            at = next - 1;
        }
    }
    return out;
}

// What a phrase turns into, before it is written out.
struct Said {
    enum class Kind { words, pause, question };
    Kind kind;
    std::string text;
};

// A form matches at `at` when the text holds it there, as a whole word where
// the form starts or ends with a letter or a digit.
bool form_matches(std::string_view text, std::size_t at, std::string_view form)
{
    if (text.substr(at, form.size()) != form) {
        return false;
    }
    if (is_word_char(form.front()) && at > 0 && is_word_char(text[at - 1])) {
        return false;
    }
    const std::size_t end = at + form.size();
    return !(is_word_char(form.back()) && end < text.size() && is_word_char(text[end]));
}

std::optional<Pronunciation> pronunciation_at(std::string_view text, std::size_t at)
{
    std::optional<Pronunciation> best;
    for (const Pronunciation& entry : pronunciations) {
        if ((!best || entry.screen.size() > best->screen.size()) && form_matches(text, at, entry.screen)) {
            best = entry;
        }
    }
    return best;
}

// A capital Latin letter: A to Z and the accented capitals of Latin-1, whose
// small letter stands 0x20 after it.
bool is_capital_letter(char32_t u)
{
    return (u >= U'A' && u <= U'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
}

// The letters of code page 437 that are capitals (Ç, Ä, Å, É, Æ, Ö, Ü, Ñ among them).
bool is_capital(char c)
{
    return is_capital_letter(cp437_to_unicode(static_cast<std::uint8_t>(c)));
}

std::string lower_case_utf8(std::string_view cp437_text)
{
    std::string lower;
    for (const char c : cp437_text) {
        char32_t u = cp437_to_unicode(static_cast<std::uint8_t>(c));
        if (is_capital_letter(u)) {
            u += 0x20;
        }
        lower += static_cast<char>(unicode_to_cp437(u).value_or(static_cast<std::uint8_t>(c)));
    }
    return cp437_to_utf8(lower);
}

std::string spelled(std::string_view letters)
{
    std::string out;
    for (const char c : letters) {
        if (!out.empty()) {
            out += ' ';
        }
        out += letter_names[static_cast<std::size_t>(c - 'A')];
    }
    return out;
}

std::string word_said(std::string_view word)
{
    const auto ascii_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (word.size() == 1 && ascii_letter(word[0])) {
        const char capital = static_cast<char>(word[0] & ~0x20);
        return std::string(letter_names[static_cast<std::size_t>(capital - 'A')]);
    }
    if (word.size() > 1 && std::all_of(word.begin(), word.end(), is_vertex_letter) &&
        !is_vowel(word.back())) {
        return spelled(word);
    }
    return lower_case_utf8(word);
}

// The last letter of a word, a vowel, with a grave accent.
std::string with_grave_accent(std::string word)
{
    constexpr std::string_view plain = "aeiou";
    constexpr std::array<std::string_view, 5> accented = {"à", "è", "ì", "ò", "ù"};
    const std::size_t vowel = plain.find(word.back());
    if (vowel != std::string_view::npos) {
        word.pop_back();
        word += accented[vowel];
    }
    return word;
}

// A number with its sign and decimal point, read from `at`; returns its end.
std::size_t read_number(std::string_view text, std::size_t at, std::string& said)
{
    if (text[at] == '-') {
        said += "meno ";
        ++at;
    }
    const std::size_t digits = at;
    while (at < text.size() && is_digit(text[at])) {
        ++at;
    }
    said += text.substr(digits, at - digits);
    if (at + 1 < text.size() && text[at] == '.' && is_digit(text[at + 1])) {
        const std::size_t fraction = ++at;
        while (at < text.size() && is_digit(text[at])) {
            ++at;
        }
        said += " virgola ";
        said += text.substr(fraction, at - fraction);
    }
    return at;
}

bool number_starts(std::string_view text, std::size_t at)
{
    if (is_digit(text[at])) {
        return true;
    }
    return text[at] == '-' && at + 1 < text.size() && is_digit(text[at + 1]) &&
           (at == 0 || !is_word_char(text[at - 1]));
}

// A fraction of the table is said as such; a minus sign before a number is
// not the dash of the table.
bool starts_with_a_number(const std::optional<Pronunciation>& entry)
{
    return entry && is_digit(entry->screen.front());
}

std::vector<Said> said_parts(std::string_view text)
{
    std::vector<Said> parts;
    const auto words = [&parts](std::string said) { parts.push_back({Said::Kind::words, std::move(said)}); };
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (number_starts(text, at) && !starts_with_a_number(pronunciation_at(text, at))) {
            std::string said;
            at = read_number(text, at, said);
            words(said);
        } else if (const auto entry = pronunciation_at(text, at)) {
            if (entry->spoken.empty()) {
                parts.push_back({Said::Kind::pause, {}});
            } else {
                words(std::string(entry->spoken));
            }
            at += entry->screen.size();
        } else if (c == ':') {
            // Between two numbers a colon divides; elsewhere it introduces.
            const bool divides =
                at > 0 && is_digit(text[at - 1]) && at + 1 < text.size() && is_digit(text[at + 1]);
            parts.push_back(divides ? Said{Said::Kind::words, "diviso"} : Said{Said::Kind::pause, {}});
            ++at;
        } else if (c == '?') {
            parts.push_back({Said::Kind::question, {}});
            ++at;
        } else if (c == '.' || c == '!') {
            parts.push_back({Said::Kind::pause, {}});
            ++at;
        } else if (is_letter(c)) {
            std::size_t end = at;
            while (end < text.size() && is_letter(text[end])) {
                ++end;
            }
            std::string said = word_said(text.substr(at, end - at));
            if (end < text.size() && text[end] == '\'' && is_vowel(text[end - 1])) {
                said = with_grave_accent(said);
                ++end;
            }
            words(said);
            at = end;
        } else {
            // Blanks, brackets, quotes and signs with no name are not said.
            ++at;
        }
    }
    return parts;
}

// A run of letters reads as a word when it holds a vowel, never four
// consonants in a row, and does not end in two: "trap" and "qu" are words,
// "xz" and "abd" are not.
bool reads_as_word(std::string_view letters)
{
    // The accented letters are vowels but for the cedillas, the tilde and the sharp s.
    const auto vowel = [](char c) {
        const auto code = static_cast<std::uint8_t>(c);
        return is_vowel(c) || (code >= 128 && is_letter(c) &&
                               std::string_view("\x80\x87\xA4\xA5\xE1").find(c) == std::string_view::npos);
    };
    if (letters.size() < 2 || std::none_of(letters.begin(), letters.end(), vowel)) {
        return false;
    }
    int consonants = 0;
    for (const char c : letters) {
        consonants = vowel(c) ? 0 : consonants + 1;
        if (consonants == 4) {
            return false;
        }
    }
    return consonants < 2;
}

// The name of one letter as typed: capitals by the letter and "maiuscola",
// accented letters with their accent.
std::string letter_said(char c)
{
    const auto code = static_cast<std::uint8_t>(c);
    if (code >= 'a' && code <= 'z') {
        return std::string(letter_names[static_cast<std::size_t>(code - 'a')]);
    }
    if (is_capital(c)) {
        return cp437_to_utf8(std::string(1, c)) + " maiuscola";
    }
    constexpr std::array<std::pair<std::uint8_t, std::string_view>, 6> accented = {{
        {133, "a accentata"},
        {138, "e accentata"},
        {130, "e accentata acuta"},
        {141, "i accentata"},
        {149, "o accentata"},
        {151, "u accentata"},
    }};
    for (const auto& [letter, said] : accented) {
        if (letter == code) {
            return std::string(said);
        }
    }
    return cp437_to_utf8(std::string(1, c));
}

// A run of letters as typed.
std::string letters_said(std::string_view letters)
{
    if (!reads_as_word(letters)) {
        std::string out;
        for (const char c : letters) {
            if (!out.empty()) {
                out += ' ';
            }
            out += letter_said(c);
        }
        return out;
    }
    std::string out = word_said(letters);
    if (std::all_of(letters.begin(), letters.end(), is_capital)) {
        return out + " tutto maiuscolo";
    }
    std::string capitals;
    for (const char c : letters) {
        if (is_capital(c)) {
            capitals += capitals.empty() ? " con " : " e ";
            capitals += letter_said(c);
        }
    }
    return out + capitals;
}

// The name of a sign as typed; `at` is where it stands in `text`.
std::string sign_said(std::string_view text, std::size_t at)
{
    constexpr std::array<std::pair<char, std::string_view>, 22> names = {{
        {'\xF8', "simbolo dei gradi"},
        {'\'', "apostrofo"},
        {',', "virgola"},
        {'.', "punto"},
        {'*', "asterisco"},
        {'/', "barra"},
        {'=', "uguale"},
        {'+', "più"},
        {'?', "punto di domanda"},
        {'!', "punto esclamativo"},
        {':', "due punti"},
        {';', "punto e virgola"},
        {'(', "parentesi aperta"},
        {')', "parentesi chiusa"},
        {'"', "virgolette"},
        {'<', "minore"},
        {'>', "maggiore"},
        {'%', "per cento"},
        {'&', "e commerciale"},
        {'_', "trattino basso"},
        {'#', "cancelletto"},
        {'@', "chiocciola"},
    }};
    const char c = text[at];
    if (c == '-') {
        return number_starts(text, at) ? "meno" : "trattino";
    }
    for (const auto& [sign, said] : names) {
        if (sign == c) {
            return std::string(said);
        }
    }
    return "simbolo " + cp437_to_utf8(std::string(1, c));
}

}  // namespace

std::string spoken_exactly(std::string_view typed)
{
    std::string out;
    const auto add = [&out](const std::string& said) {
        if (!out.empty()) {
            out += ' ';
        }
        out += said;
    };
    std::size_t at = 0;
    while (at < typed.size()) {
        std::size_t end = at + 1;
        if (typed[at] == ' ') {
            end = typed.find_first_not_of(' ', at);
            end = end == std::string_view::npos ? typed.size() : end;
            add(end - at == 1 ? std::string("spazio") : std::to_string(end - at) + " spazi");
        } else if (is_digit(typed[at])) {
            end = typed.find_first_not_of("0123456789", at);
            end = end == std::string_view::npos ? typed.size() : end;
            add(std::string(typed.substr(at, end - at)));
        } else if (is_letter(typed[at])) {
            while (end < typed.size() && is_letter(typed[end])) {
                ++end;
            }
            add(letters_said(typed.substr(at, end - at)));
        } else {
            add(sign_said(typed, at));
        }
        at = end;
    }
    return out;
}

std::string spoken_text(std::string_view screen_text)
{
    std::string out;
    bool pause_due = false;
    for (const Said& part : said_parts(close_up_operators(screen_text))) {
        switch (part.kind) {
        case Said::Kind::pause:
            pause_due = !out.empty();
            break;
        case Said::Kind::question:
            if (!out.empty() && out.back() != '?') {
                out += '?';
            }
            pause_due = false;
            break;
        case Said::Kind::words:
            if (!out.empty()) {
                out += pause_due ? ", " : " ";
            }
            out += part.text;
            pause_due = false;
            break;
        }
    }
    return out;
}

}  // namespace pelixar
