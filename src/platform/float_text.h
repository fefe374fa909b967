#pragma once
// Floating-point text in the way of std::from_chars and std::to_chars (no leading space or
// '+', no hex, the whole range reported), from the C library: the browser build's C++
// library (libc++ 13) has only the whole-number forms, and takes these in their place.
#include <charconv>

namespace eng::floattext {

std::from_chars_result parse(const char* first, const char* last, double& value);
std::from_chars_result parse(const char* first, const char* last, float& value);
// The shortest text that reads back as the same value.
std::to_chars_result write(char* first, char* last, double value);
std::to_chars_result write(char* first, char* last, float value);

}  // namespace eng::floattext
