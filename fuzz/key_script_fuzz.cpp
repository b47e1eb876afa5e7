// The script reader on any bytes, fed in pieces of any sizes: it gives what a
// plain character-by-character reading of the whole script gives (the code
// page 437 bytes, or the first bad character with its position and kind),
// and the keyboard then plays back exactly those bytes as keys.
//
// Input: a byte that sets the sizes of the pieces, then the script.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "program/scripted_run.hpp"
#include "screen/cp437.hpp"
#include "screen/surface.hpp"

namespace {

using pelixar::fuzz::check;
using Kind = pelixar::ScriptError::Kind;

struct Expected {
    std::string bytes;
    std::optional<Kind> error;
    std::size_t position = 0;
    std::size_t byte = 0;
};

// The whole script decoded a character at a time, written apart from the
// reader so that the two are compared.
Expected read_whole(std::string_view script)
{
    Expected expected;
    std::size_t at = 0;
    while (at < script.size()) {
        const pelixar::DecodedChar c = pelixar::decode_utf8(script.substr(at));
        ++expected.position;
        expected.byte = at + 1;
        if (c.code_point == 0xFFFD && c.length == 1) {
            expected.error = Kind::not_utf8;
            return expected;
        }
        const auto code = c.code_point < 0x20 ? std::optional<std::uint8_t>(c.code_point)
                                              : pelixar::unicode_to_cp437(c.code_point);
        if (!code) {
            expected.error = Kind::no_code_page_437_form;
            return expected;
        }
        expected.bytes.push_back(static_cast<char>(*code));
        at += c.length;
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const std::size_t piece = data[0] % 7 + 1;
    const std::string_view script(reinterpret_cast<const char*>(data) + 1, size - 1);

    pelixar::ScriptReader reader;
    for (std::size_t at = 0; at < script.size(); at += piece) {
        reader.add(script.substr(at, piece));
    }
    const pelixar::ParsedScript parsed = std::move(reader).finish();
    const Expected expected = read_whole(script);
    check(parsed.error.has_value() == expected.error.has_value(), "an error where the whole reading has one");
    if (parsed.error) {
        check(parsed.error->kind == *expected.error, "the same kind of error");
        check(parsed.error->position == expected.position, "the error at the same character");
        check(parsed.error->byte == expected.byte, "the error at the same byte");
        check(parsed.error->message.find("il carattere " + std::to_string(expected.position) + " (") == 0,
              "the message names the character");
        check(parsed.keys.empty(), "no keys from a script with an error");
        return 0;
    }
    check(std::string(parsed.keys.begin(), parsed.keys.end()) == expected.bytes, "the same bytes");

    pelixar::ScriptedKeyboard keyboard(parsed.keys);
    const pelixar::Surface screen;
    std::size_t keys = 0;
    for (const char byte : expected.bytes) {
        if (byte == '\r') {
            continue;
        }
        const pelixar::Key key = keyboard.next_key(screen);
        const pelixar::Key meant = byte == '\n'   ? pelixar::Key::enter()
                                   : byte == '\b' ? pelixar::Key::backspace()
                                                  : pelixar::Key::character(static_cast<std::uint8_t>(byte));
        check(key == meant, "each byte plays back as its key");
        ++keys;
    }
    check(keyboard.keys_used() == keys, "every key counted");
    try {
        keyboard.next_key(screen);
        check(false, "no key after the script");
    } catch (const pelixar::KeysSpent&) {
    }
    return 0;
}
