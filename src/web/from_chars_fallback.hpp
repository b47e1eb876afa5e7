// Included before every core source in the browser build. The C++ library of
// Debian's emscripten (libc++ 14) lacks std::from_chars for double, which the
// number reader uses; this supplies it with strtod on the same narrow input
// (digits, a point and an exponent in the "C" locale). Newer libraries have
// their own, and this file then adds nothing.
#pragma once

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general)
{
    // strtod needs a terminated string.
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = strtod(text.c_str(), &end);
    const auto used = end - text.c_str();
    if (used == 0) {
        return {first, errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {first + used, errc::result_out_of_range};
    }
    value = read;
    return {first + used, errc{}};
}

}  // namespace std

#endif
