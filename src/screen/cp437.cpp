// Code page 437 and Unicode. Every byte stands for one character (the graphic
// characters for 0x01-0x1F and 0x7F, a blank for 0x00); the way back accepts
// exactly those characters, plus the control codes as themselves.
#include "screen/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace pelixar {
namespace {

// Bytes 0x00-0x1F; byte 0 shows as a blank.
constexpr std::array<char32_t, 32> low_characters = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // blank ☺ ☻ ♥ ♦ ♣ ♠ •
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // ► ◄ ↕ ‼ ¶ § ▬ ↨
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // ↑ ↓ → ← ∟ ↔ ▲ ▼
};

constexpr char32_t house = 0x2302;  // ⌂, byte 0x7F

// Bytes 0x80-0xFF.
constexpr std::array<char32_t, 128> high_characters = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // Ç ü é â ä à å ç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // ê ë è ï î ì Ä Å
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // É æ Æ ô ö ò û ù
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // á í ó ú ñ Ñ ª º
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // └ ┴ ┬ ├ ─ ┼ ╞ ╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // α ß Γ π Σ σ µ τ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // Φ Θ Ω δ ∞ φ ε ∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // ° ∙ · √ ⁿ ² ■ no-break space
};

using Entry = std::pair<char32_t, std::uint8_t>;

// The bytes that show a character other than themselves, sorted by character
// for the way back; printable ASCII needs no table.
constexpr auto sorted_entries = [] {
    constexpr std::size_t count =
        (low_characters.size() - 1) + 1 + high_characters.size();  // 0x01-0x1F, 0x7F, 0x80-0xFF
    std::array<Entry, count> entries{};
    std::size_t next = 0;
    for (std::size_t i = 1; i < low_characters.size(); ++i) {
        entries[next++] = {low_characters[i], static_cast<std::uint8_t>(i)};
    }
    entries[next++] = {house, 0x7F};
    for (std::size_t i = 0; i < high_characters.size(); ++i) {
        entries[next++] = {high_characters[i], static_cast<std::uint8_t>(0x80 + i)};
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}();

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t code)
{
    if (code < 0x20) {
        return low_characters[code];
    }
    if (code < 0x7F) {
        return code;
    }
    if (code == 0x7F) {
        return house;
    }
    return high_characters[code - 0x80];
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t c)
{
    if (c < 0x80) {
        return static_cast<std::uint8_t>(c);
    }
    const auto* const found =
        std::lower_bound(sorted_entries.begin(), sorted_entries.end(), c,
                         [](const Entry& entry, char32_t key) { return entry.first < key; });
    if (found == sorted_entries.end() || found->first != c) {
        return std::nullopt;
    }
    return found->second;
}

bool is_control_character(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

std::optional<std::uint8_t> typed_text_byte(char32_t c)
{
    if (is_control_character(c)) {
        return std::nullopt;
    }
    return unicode_to_cp437(c);
}

std::string cp437_to_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(byte)));
    }
    return out;
}

DecodedChar decode_utf8(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    constexpr DecodedChar malformed{0xFFFD, 1};
    const auto byte_at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte_at(0);
    if (lead < 0x80) {
        return {lead, 1};
    }

    // The allowed range of the second byte is narrowed after some leads, which
    // is what rules out overlong forms, surrogates and values above U+10FFFF.
    std::size_t length = 0;
    char32_t code_point = 0;
    unsigned second_low = 0x80;
    unsigned second_high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        if (lead == 0xE0) {
            second_low = 0xA0;
        }
        if (lead == 0xED) {
            second_high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        if (lead == 0xF0) {
            second_low = 0x90;
        }
        if (lead == 0xF4) {
            second_high = 0x8F;
        }
    } else {
        return malformed;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) {
            // Right so far, and ended: more bytes could complete it.
            return {malformed.code_point, malformed.length, true};
        }
        const unsigned next = byte_at(i);
        const unsigned low = i == 1 ? second_low : 0x80;
        const unsigned high = i == 1 ? second_high : 0xBF;
        if (next < low || next > high) {
            return malformed;
        }
        code_point = (code_point << 6) | (next & 0x3F);
    }
    return {code_point, length};
}

std::string utf8_to_cp437(std::string_view utf8, std::uint8_t replacement)
{
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        const DecodedChar c = decode_utf8(utf8.substr(at));
        bytes.push_back(static_cast<char>(unicode_to_cp437(c.code_point).value_or(replacement)));
        at += c.length;
    }
    return bytes;
}

std::string ascii_capitals(std::string_view text)
{
    std::string converted(text);
    for (char& c : converted) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return converted;
}

std::string ascii_small(std::string_view text)
{
    std::string converted(text);
    for (char& c : converted) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return converted;
}

}  // namespace pelixar
