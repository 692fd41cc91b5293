// Floating-point to_chars/from_chars for standard libraries that lack them (older libc++).
// Force-included by the browser build only when its check finds them missing.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

// With a precision, chars_format::general is defined to behave as printf's "%.*g", and the
// browser's C library never applies a locale, so snprintf gives the same digits.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    const char* spec = fmt == chars_format::scientific ? "%.*e"
                       : fmt == chars_format::fixed    ? "%.*f"
                                                       : "%.*g";
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, spec, precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buf) || n > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc{}};
}

// strtod reads a superset of the general form; the caller hands over a scanned number only.
// As in the standard: a result too large or rounded to zero is out of range, a subnormal is not.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(v) || v == 0))
        return {ptr, errc::result_out_of_range};
    value = v;
    return {ptr, errc{}};
}

} // namespace std
