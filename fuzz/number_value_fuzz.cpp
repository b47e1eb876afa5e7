// number_value on any bytes: never NaN or infinite, its print form never
// longer than 40 characters, a whole number below ten million read back exactly
// from its print form, and a text that reads whole as a number gives the same
// value as its start.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "screen/numbers.hpp"

using pelixar::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float value = pelixar::number_value(text);
    check(std::isfinite(value), "number_value is a finite number");
    const std::string form = pelixar::print_form(value);
    check(form.size() <= 40, "the print form fits in a row");
    check(pelixar::number_text(value).size() <= 14, "number_text is at most 14 characters");
    check(form.front() == (value < 0 ? '-' : ' ') && form.back() == ' ',
          "the print form has its sign and blank");
    if (value == std::floor(value) && std::fabs(value) < 1e7F) {
        check(pelixar::number_value(form) == value, "a whole number reads back from its print form");
    }
    if (const auto whole = pelixar::whole_number_value(text);
        whole && text.find_first_not_of(' ') != std::string_view::npos) {
        check(*whole == value, "a text that is a whole number reads the same as its start");
    }
    return 0;
}
