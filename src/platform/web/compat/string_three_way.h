// Three-way comparison of strings, force-included only when the toolchain's libc++ lacks it.
#pragma once

#include <compare>
#include <string>

namespace std {

inline strong_ordering operator<=>(const string& a, const string& b) noexcept {
    return a.compare(b) <=> 0;
}

} // namespace std
