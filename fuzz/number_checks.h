// The properties of the lesson's number text, parser and rounding that hold for any input.
#pragma once

#include "model/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace fuzzchecks {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text with the full-width digits, point, signs and the ideographic blank in ASCII.
inline std::string narrowed(std::string_view s) {
    static constexpr std::pair<std::string_view, char> wide[] = {
        {"\uFF10", '0'}, {"\uFF11", '1'}, {"\uFF12", '2'}, {"\uFF13", '3'}, {"\uFF14", '4'},
        {"\uFF15", '5'}, {"\uFF16", '6'}, {"\uFF17", '7'}, {"\uFF18", '8'}, {"\uFF19", '9'},
        {"\uFF0E", '.'}, {"\uFF0B", '+'}, {"\uFF0D", '-'}, {"\u3000", ' '}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool replaced = false;
        for (const auto& [from, to] : wide)
            if (s.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                replaced = true;
                break;
            }
        if (!replaced)
            out += s[i++];
    }
    return out;
}

// The number at the start of a text, rewritten for strtod: blanks, sign, digits with one point,
// and an exponent after E or D only when digits follow it.
inline std::string leadingNumber(std::string_view text) {
    const std::string s = narrowed(text);
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    std::string out;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        out += s[i++];
    bool digits = false, point = false;
    for (; i < s.size() && (isDigit(s[i]) || (s[i] == '.' && !point)); ++i) {
        point = point || s[i] == '.';
        digits = digits || isDigit(s[i]);
        out += s[i];
    }
    if (!digits)
        return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        if (j < s.size() && isDigit(s[j])) {
            for (; j < s.size() && isDigit(s[j]); ++j)
                exponent += s[j];
            out += exponent;
        }
    }
    return out;
}

// What parseNumber must give: strtod of that number, an overflow held at the largest double.
inline double expectedNumber(std::string_view s) {
    const std::string n = leadingNumber(s);
    if (n.empty())
        return 0;
    const double v = std::strtod(n.c_str(), nullptr);
    return std::isinf(v) ? std::copysign(DBL_MAX, v) : v;
}

// An empty answer, or what went wrong.
inline std::string checkParse(std::string_view text) {
    const double v = model::parseNumber(text);
    if (!std::isfinite(v))
        return "parseNumber gave a value that is not finite";
    if (v != expectedNumber(text))
        return "parseNumber differs from strtod on the number the text begins with";
    return {};
}

// numberText's 15 significant digits read back to within their precision, and again to the
// same text.
inline std::string checkRoundTrip(double v) {
    if (!std::isfinite(v))
        return {};
    const std::string t = model::numberText(v);
    if (t.empty() || (t[0] != ' ' && t[0] != '-'))
        return "numberText has no blank or sign in front";
    const double back = model::parseNumber(t);
    if (std::fabs(back - v) > std::fabs(v) * 1e-14)
        return "numberText read back is not the value";
    if (model::numberText(back) != t)
        return "numberText of the value read back differs";
    return {};
}

inline std::string checkRounding(double v) {
    const std::int64_t lo = -1000, hi = INT32_MAX;
    const std::int64_t c = model::roundClamped(v, lo, hi);
    if (c < lo || c > hi || (std::isnan(v) && c != lo))
        return "roundClamped left its range";
    if (!std::isfinite(v))
        return {};
    const double r = model::roundHalfEven(v);
    if (r != std::floor(r) || std::fabs(r - v) > 0.5)
        return "roundHalfEven is not the nearest whole number";
    if (std::fabs(r - v) == 0.5 && std::fmod(r, 2.0) != 0)
        return "roundHalfEven took the odd neighbour of a half";
    return {};
}

// The input as text, and its first eight bytes as a double.
inline std::string checkNumbers(std::string_view input) {
    std::string problem = checkParse(input);
    if (problem.empty() && input.size() >= sizeof(double)) {
        double v;
        std::memcpy(&v, input.data(), sizeof v);
        problem = checkRoundTrip(v);
        if (problem.empty())
            problem = checkRounding(v);
    }
    if (problem.empty())
        problem = checkRounding(model::parseNumber(input));
    return problem;
}

} // namespace fuzzchecks
