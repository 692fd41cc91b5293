// Numbers as the lesson shows and reads them: " .5", " 12.5", the lenient parser, even rounding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace model {

// A blank before a number that is not negative, then its shortest decimal form (15
// significant digits), without a digit before the point below 1: " .5", " 1", "-.5".
std::string numberText(double v);

// Reads the number at the start of a text: leading blanks, an optional sign, digits, a point,
// digits and an exponent (E or D). Reading stops at the first character that cannot continue
// the number; a text that does not begin with one gives 0. Never fails: a value too large
// for a double becomes the largest finite double of its sign, one too small becomes 0.
// The text is UTF-8; full-width digits, point, signs and the ideographic blank read as their
// ASCII forms.
double parseNumber(std::string_view text);

// Nearest whole number, a value exactly halfway going to the even neighbour (412.5 → 412).
double roundHalfEven(double v);

// roundHalfEven(v) clamped into lo..hi; NaN gives lo.
std::int64_t roundClamped(double v, std::int64_t lo, std::int64_t hi);

} // namespace model
