// Number text, number parsing and rounding, independent of the process's locale.
#include "model/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace model {

std::string numberText(double v) {
    if (v == 0)
        v = 0; // no "-0"
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    std::string digits(buf, end);
    for (char& c : digits) // as printf's "%.15G", but never with the locale's decimal comma
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const bool negative = digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.')
        digits.erase(0, 1);
    return (negative ? "-" : " ") + digits;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Whatever a number is made of; the first other character ends it.
bool inNumber(char c) {
    return isDigit(c) || isBlank(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' ||
           c == 'd' || c == 'D';
}

// A Japanese input method types digits, point, signs and blank in their full-width forms
// (U+FF0B, U+FF0D, U+FF0E, U+FF10..FF19, U+3000); they read as the ASCII ones. The copy ends
// with the first character that can be no part of a number, where the number ends, so a long
// text after it is never copied.
std::string narrowed(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size() && (out.empty() || inNumber(out.back())); ++i) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
        if (i + 2 < s.size() && b(0) == 0xEF && b(1) == 0xBC) {
            const unsigned c = b(2);
            if ((c >= 0x90 && c <= 0x99) || c == 0x8B || c == 0x8D || c == 0x8E) {
                out += static_cast<char>(c - 0x60); // each sits U+FEE0 above its ASCII form
                i += 2;
                continue;
            }
        }
        if (i + 2 < s.size() && b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80) {
            out += ' ';
            i += 2;
            continue;
        }
        out += s[i];
    }
    return out;
}

struct Scanned {
    std::string text;        // sign, mantissa and exponent in the form from_chars reads
    long long magnitude = 0; // decimal exponent of the leading significant digit, roughly
    bool nonZero = false;
};

// Collects the longest prefix that forms a number; empty text when there is none.
Scanned scanNumber(std::string_view s) {
    Scanned out;
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            out.text += '-';
        ++i;
    }
    std::string mantissa;
    long long intDigits = 0, leadingFracZeros = 0;
    bool seenPoint = false, seenDigit = false, seenSignificant = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            seenDigit = true;
            if (c != '0')
                seenSignificant = true;
            if (!seenPoint && seenSignificant)
                ++intDigits;
            if (seenPoint && !seenSignificant)
                ++leadingFracZeros;
            mantissa += c;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            mantissa += c;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return {};
    out.text += mantissa;
    out.nonZero = seenSignificant;
    out.magnitude = intDigits > 0 ? intDigits : -leadingFracZeros;

    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        bool negativeExp = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            negativeExp = s[j++] == '-';
        if (j < s.size() && isDigit(s[j])) {
            long long exp = 0;
            std::string expText;
            for (; j < s.size() && isDigit(s[j]); ++j) {
                if (exp < 1000000000)
                    exp = exp * 10 + (s[j] - '0');
                expText += s[j];
            }
            out.text += negativeExp ? "e-" : "e";
            out.text += expText;
            out.magnitude += negativeExp ? -exp : exp;
        }
    }
    return out;
}

} // namespace

double parseNumber(std::string_view text) {
    const Scanned n = scanNumber(narrowed(text));
    if (n.text.empty() || n.text == "-")
        return 0;
    double value = 0;
    const char* first = n.text.data();
    const char* last = first + n.text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        const bool negative = n.text[0] == '-';
        if (!n.nonZero || n.magnitude <= 0)
            return negative ? -0.0 : 0.0;
        const double big = std::numeric_limits<double>::max();
        return negative ? -big : big;
    }
    if (ec != std::errc())
        return 0;
    return value;
}

double roundHalfEven(double v) {
    if (!std::isfinite(v))
        return v;
    const double down = std::floor(v);
    const double diff = v - down;
    if (diff > 0.5)
        return down + 1;
    if (diff < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// Every point of every stroke comes through here. Below 2^52, adding 2^52 leaves no bit for a
// fraction, so the floating-point unit's own rounding, to nearest and half to even, does it.
std::int64_t roundClamped(double v, std::int64_t lo, std::int64_t hi) {
    if (std::isnan(v))
        return lo;
    constexpr double noFraction = 0x1p52;
    const double r = std::abs(v) < noFraction
                         ? (v + std::copysign(noFraction, v)) - std::copysign(noFraction, v)
                         : v;
    if (r <= static_cast<double>(lo))
        return lo;
    if (r >= static_cast<double>(hi))
        return hi;
    return static_cast<std::int64_t>(r);
}

} // namespace model
