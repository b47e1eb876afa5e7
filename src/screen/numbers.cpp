#include "screen/numbers.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <version>

namespace pelixar {

std::size_t write_whole_number_text(long value, char* out)
{
    out[0] = value < 0 ? '-' : ' ';
    // The magnitude as unsigned, so that the most negative value has one too.
    const unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    const auto [end, error] = std::to_chars(out + 1, out + 21, magnitude);
    (void)error;
    return static_cast<std::size_t>(end - out);
}

std::string number_text(float value)
{
    const double v = value;
    const char sign = v < 0 ? '-' : ' ';
    const double magnitude = std::fabs(v);
    if (magnitude < 1e7) {
        const auto whole = static_cast<long>(magnitude);
        if (static_cast<double>(whole) == magnitude) {
            char text[24];
            return {text, write_whole_number_text(v < 0 ? -whole : whole, text)};
        }
    }
    const std::string text(1, sign);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.7G", magnitude);
    // Seven significant digits leave trailing zeros after a point; drop them.
    const std::string form = digits;
    const auto exponent_at = form.find('E');
    std::string mantissa = form.substr(0, exponent_at);
    const std::string exponent = exponent_at == std::string::npos ? "" : form.substr(exponent_at);
    if (mantissa.find('.') != std::string::npos) {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.') {
            mantissa.pop_back();
        }
    }
    return text + mantissa + exponent;
}

std::string print_form(float value)
{
    return number_text(value) + " ";
}

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

struct ReadNumber {
    float value = 0;
    std::size_t end = 0;  // where reading stopped
    bool any_digits = false;
};

float to_single(double value)
{
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -limit, limit));
}

int digit_value(char c, int base)
{
    int digit = -1;
    if (is_digit(c)) {
        digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
    }
    return digit < base ? digit : -1;
}

int base_of(char letter)
{
    if (letter == 'H' || letter == 'h') {
        return 16;
    }
    if (letter == 'O' || letter == 'o') {
        return 8;
    }
    return 0;
}

// Hexadecimal or octal digits from `at`, which is just after "&H" or "&O".
ReadNumber read_based(std::string_view text, std::size_t at, int base, bool negative)
{
    ReadNumber result;
    double value = 0;
    for (; at < text.size(); ++at) {
        const int digit = digit_value(text[at], base);
        if (digit < 0) {
            break;
        }
        value = std::min(value * base + digit, 1e300);
        result.any_digits = true;
    }
    result.value = to_single(negative ? -value : value);
    result.end = at;
    return result;
}

// Appends the digits from `at` to `out`; returns where they end.
std::size_t copy_digits(std::string_view text, std::size_t at, std::string& out)
{
    while (at < text.size() && is_digit(text[at])) {
        out.push_back(text[at++]);
    }
    return at;
}

// An exponent from `at` appended to `number`; returns where it ends, or `at`
// itself when no digits follow the letter and its sign.
std::size_t read_exponent(std::string_view text, std::size_t at, std::string& number)
{
    if (at >= text.size() || (text[at] != 'E' && text[at] != 'e' && text[at] != 'D' && text[at] != 'd')) {
        return at;
    }
    std::size_t next = at + 1;
    std::string exponent = "e";
    if (next < text.size() && (text[next] == '+' || text[next] == '-')) {
        exponent.push_back(text[next++]);
    }
    const std::size_t digits_start = next;
    std::string digits;
    next = copy_digits(text, next, digits);
    if (next == digits_start) {
        return at;
    }
    // More digits than this only mean zero or overflow.
    number += exponent + digits.substr(0, 6);
    return next;
}

// The text holds only digits, a point and an exponent here.
double decimal_value(const std::string& number)
{
    double value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    const bool out_of_range = error == std::errc::result_out_of_range;
#else
    // A library without floating-point from_chars (the browser build's) reads
    // it with strtod; nothing in the program leaves the "C" locale.
    errno = 0;
    value = std::strtod(number.c_str(), nullptr);
    const bool out_of_range = errno == ERANGE;
#endif
    if (out_of_range) {
        // Underflow gives zero, overflow the largest value.
        return number.find("e-") != std::string::npos ? 0.0 : std::numeric_limits<double>::max();
    }
    return value;
}

// The grammar read at the start of a text:
//   number  = blanks [sign] (decimal | based)
//   decimal = digits ["." digits] [exponent]  |  "." digits [exponent]
//   exponent= ("E" | "e" | "D" | "d") [sign] digits
//   based   = "&" ("H" | "h") hexdigits  |  "&" ("O" | "o") octdigits
// Reading stops at the first character that cannot continue the number. An
// exponent without digits is not part of the number. Values beyond the single
// precision range are held at its largest value.
ReadNumber read_number_prefix(std::string_view text)
{
    std::size_t at = text.find_first_not_of(" \t\n");
    if (at == std::string_view::npos) {
        return {0, text.size(), false};
    }
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    if (at + 1 < text.size() && text[at] == '&' && base_of(text[at + 1]) != 0) {
        return read_based(text, at + 2, base_of(text[at + 1]), negative);
    }
    std::string number = "0";
    const std::size_t digits_start = at;
    at = copy_digits(text, at, number);
    std::size_t digit_count = at - digits_start;
    if (at < text.size() && text[at] == '.') {
        number.push_back('.');
        const std::size_t fraction_start = ++at;
        at = copy_digits(text, at, number);
        digit_count += at - fraction_start;
    }
    if (digit_count == 0) {
        return {0, at, false};
    }
    at = read_exponent(text, at, number);
    const double value = decimal_value(number);
    return {to_single(negative ? -value : value), at, true};
}

}  // namespace

float number_value(std::string_view text)
{
    return read_number_prefix(text).value;
}

std::optional<float> whole_number_value(std::string_view text)
{
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        return 0.0F;
    }
    const ReadNumber number = read_number_prefix(text);
    if (!number.any_digits) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(number.end);
    if (rest.find_first_not_of(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    return number.value;
}

std::string repeat_char(int count, std::uint8_t code)
{
    return count > 0 ? std::string(static_cast<std::size_t>(count), static_cast<char>(code)) : std::string{};
}

}  // namespace pelixar
