#include "screen/numbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pelixar {

std::string number_text(float value)
{
    const double v = value;
    std::string text = v < 0 ? "-" : " ";
    const double magnitude = std::fabs(v);
    char digits[32];
    if (magnitude == std::floor(magnitude) && magnitude < 1e7) {
        std::snprintf(digits, sizeof digits, "%.0f", magnitude);
    } else {
        std::snprintf(digits, sizeof digits, "%.7G", magnitude);
        // Seven significant digits leave trailing zeros after a point; drop them.
        std::string form = digits;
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
    return text + digits;
}

std::string print_form(float value)
{
    return number_text(value) + " ";
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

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
    ReadNumber result;
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at + 1 < text.size() && text[at] == '&') {
        const char base_letter = text[at + 1];
        const int base = (base_letter == 'H' || base_letter == 'h') ? 16
                         : (base_letter == 'O' || base_letter == 'o') ? 8
                                                                        : 0;
        if (base != 0) {
            at += 2;
            double value = 0;
            while (at < text.size()) {
                int digit = -1;
                const char c = text[at];
                if (is_digit(c)) {
                    digit = c - '0';
                } else if (base == 16 && c >= 'a' && c <= 'f') {
                    digit = c - 'a' + 10;
                } else if (base == 16 && c >= 'A' && c <= 'F') {
                    digit = c - 'A' + 10;
                }
                if (digit < 0 || digit >= base) {
                    break;
                }
                value = std::min(value * base + digit, 1e300);
                result.any_digits = true;
                ++at;
            }
            result.value = to_single(negative ? -value : value);
            result.end = at;
            return result;
        }
    }
    std::string normal;
    while (at < text.size() && is_digit(text[at])) {
        normal.push_back(text[at++]);
        result.any_digits = true;
    }
    if (at < text.size() && text[at] == '.') {
        normal.push_back(text[at++]);
        while (at < text.size() && is_digit(text[at])) {
            normal.push_back(text[at++]);
            result.any_digits = true;
        }
    }
    if (!result.any_digits) {
        result.end = at;
        return result;
    }
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
        std::size_t exp_at = at + 1;
        std::string exponent = "e";
        if (exp_at < text.size() && (text[exp_at] == '+' || text[exp_at] == '-')) {
            exponent.push_back(text[exp_at++]);
        }
        bool exp_digits = false;
        while (exp_at < text.size() && is_digit(text[exp_at])) {
            // Keep the exponent short enough for the converter; more digits
            // than this only mean zero or overflow.
            if (exponent.size() < 8) {
                exponent.push_back(text[exp_at]);
            }
            exp_digits = true;
            ++exp_at;
        }
        if (exp_digits) {
            normal += exponent;
            at = exp_at;
        }
    }
    if (normal.front() == '.') {
        normal.insert(normal.begin(), '0');
    }
    double value = 0;
    const auto [ptr, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    (void)ptr;
    if (error == std::errc::result_out_of_range) {
        // Underflow gives zero, overflow the largest value.
        value = normal.find("e-") != std::string::npos ? 0.0 : std::numeric_limits<double>::max();
    }
    result.value = to_single(negative ? -value : value);
    result.end = at;
    return result;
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
