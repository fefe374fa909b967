#pragma once
// Readable, stable names for the cases of parameterized tests. A case type gives
// `std::string caseName(const Case&)` next to it (letters, digits and underscores only) and a
// PrintTo that prints it; ByCaseName hands it to INSTANTIATE_TEST_SUITE_P as the name
// generator. Listings then show names, never a case's bytes (which hold addresses).
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

namespace case_names {

struct ByCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param);
    }
};

// Free text as a name part: letters and digits kept, every other character '_'.
inline std::string identifier(std::string text) {
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return text;
}

// A number as a name part: "Minus4" for -4, "0_5" for 0.5 (six significant digits).
template <class Number>
std::string number(Number v) {
    std::ostringstream os;
    if constexpr (std::is_enum_v<Number>)
        os << static_cast<std::underlying_type_t<Number>>(v);
    else
        os << v;
    // The sign is dropped from the text rather than negated away, which INT_MIN cannot be.
    std::string text = os.str();
    if (!text.empty() && text[0] == '-') text = "Minus" + text.substr(1);
    return identifier(text);
}

// For case types whose `name` field is their readable name: `using case_names::caseName;` and
// `using case_names::PrintTo;` in the test's namespace name and print them by it.
template <class Case>
requires requires(const Case& c) {
    std::string(c.name);
}
std::string caseName(const Case& c) {
    return c.name;
}
template <class Case>
requires requires(const Case& c) {
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace case_names
