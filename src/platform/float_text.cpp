/*
 * Turns floating-point text into values and back through the C library, reporting results the way
 * std::from_chars and std::to_chars do. Reading first finds how far a number reaches, then hands
 * just those characters to strtof or strtod. Writing prints with more and more digits until the
 * text reads back as the same value. The float and double overloads share one template for each
 * direction.
 */
#include "platform/float_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace eng::floattext {
namespace {

// What from_chars's general format takes: an optional '-', then digits with an optional
// point and exponent, or "inf", "infinity" or "nan" in any case. Returns where it ends.
const char* numberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    auto startsWith = [&](const char* word) {
        const std::size_t n = std::strlen(word);
        if (static_cast<std::size_t>(last - p) < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (lower(p[i]) != word[i]) return false;
        return true;
    };
    // The longer word is tried first, or "infinity" would end after three letters.
    if (startsWith("infinity")) return p + 8;
    if (startsWith("inf") || startsWith("nan")) return p + 3;
    const char* digits = p;
    while (p != last && *p >= '0' && *p <= '9') ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && *p >= '0' && *p <= '9') ++p;
        any = any || p != fraction;
    }
    // Without a digit before or after the point there is no number: "-" and "." give back first,
    // which parseAny reports as invalid_argument.
    if (!any) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        const char* exponent = e;
        while (e != last && *e >= '0' && *e <= '9') ++e;
        // An exponent counts only with a digit in it: "2e+" ends after the 2.
        if (e != exponent) p = e;
    }
    return p;
}

template <class T>
std::from_chars_result parseAny(const char* first, const char* last, T& value) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The copy gives the C functions their closing null and keeps from them what they would also
    // take: "0x10" reads as 0 and ends at the x.
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const T v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &stop))
                                           : static_cast<T>(std::strtod(text.c_str(), &stop));
    // ERANGE may also come with a tiny subnormal result, which is kept; only overflow to infinity
    // or underflow to zero fails, leaving value untouched.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

template <class T>
std::to_chars_result writeAny(char* first, char* last, T value) {
    char buffer[64];
    int length = 0;
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buffer, nullptr))
                                                  : static_cast<T>(std::strtod(buffer, nullptr));
        // 0.1 stops at one digit. NaN equals nothing, itself included, so it needs its own way
        // out.
        if (back == value || std::isnan(value)) break;
    }
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    // No closing null is written; the returned pointer marks the end.
    std::memcpy(first, buffer, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

}  // namespace

std::from_chars_result parse(const char* first, const char* last, double& value) {
    return parseAny(first, last, value);
}
std::from_chars_result parse(const char* first, const char* last, float& value) {
    return parseAny(first, last, value);
}
std::to_chars_result write(char* first, char* last, double value) {
    return writeAny(first, last, value);
}
std::to_chars_result write(char* first, char* last, float value) {
    return writeAny(first, last, value);
}

}  // namespace eng::floattext
