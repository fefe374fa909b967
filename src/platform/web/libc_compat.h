#pragma once
// Included first in every C++ file of the browser build, for what its C and C++ libraries
// (Emscripten's musl and libc++ 13) do otherwise than the desktop's.
#include <charconv>
#include <climits>

// musl's <limits.h> names the memory page size PAGE_SIZE, a name the game uses for its own.
#undef PAGE_SIZE

// libc++ 13 declares std::from_chars and std::to_chars for whole numbers only; these are the
// floating-point forms the game's parsers and the saved store use, over the C library.
#include "platform/float_text.h"

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return eng::floattext::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return eng::floattext::parse(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return eng::floattext::write(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return eng::floattext::write(first, last, value);
}
}  // namespace std
