// The browser build's floating-point from_chars/to_chars forms, held to the desktop's own.
#include "platform/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace {

using eng::floattext::parse;
using eng::floattext::write;

// Every case is read by both and must end at the same place with the same verdict and value.
TEST(FloatText, ReadsTextAsTheStandardLibraryDoes) {
    // Besides plain numbers the list holds texts that stop early: "1e" and "1e+" end after the 1,
    // and "0x1p3" reads as 0 and ends at the x. A leading plus or space is an error, and 1e999 is
    // out of range.
    const std::vector<std::string> texts = {"0",        "-0",
                                            "1.5",      "-2.25",
                                            ".5",       "5.",
                                            "1e3",      "1E-3",
                                            "2.5e+2",   "1e",
                                            "1e+",      "3.0x",
                                            "12abc",    "",
                                            "-",        ".",
                                            "+1",       " 1",
                                            "abc",      "0x1p3",
                                            "inf",      "-INF",
                                            "infinity", "nan",
                                            "1e999",    "-1e999",
                                            "1e-999",   "123456789012345678901234567890",
                                            "0.1",      "1.7976931348623157e308",
                                            "4.9e-324", "7"};
    for (const std::string& text : texts) {
        const char* first = text.data();
        const char* last = first + text.size();
        // No text in the list spells -7, so a success reported without storing a value shows up as
        // a mismatch.
        double ours = -7, theirs = -7;
        const auto a = parse(first, last, ours);
        const auto b = std::from_chars(first, last, theirs);
        EXPECT_EQ(a.ptr - first, b.ptr - first) << "'" << text << "'";
        EXPECT_EQ(a.ec, b.ec) << "'" << text << "'";
        // Values are compared only after a success, and NaN is left out because it never equals
        // itself.
        if (b.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(ours, theirs) << "'" << text << "'";
            // -0.0 equals 0.0, so a lost minus sign would pass the comparison above.
            EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << "'" << text << "'";
        }
        // Float needs its own pass because its range is narrower: 1.7976931348623157e308 fits a
        // double but is out of range here.
        float oursF = -7, theirsF = -7;
        const auto c = parse(first, last, oursF);
        const auto d = std::from_chars(first, last, theirsF);
        EXPECT_EQ(c.ptr - first, d.ptr - first) << "float '" << text << "'";
        EXPECT_EQ(c.ec, d.ec) << "float '" << text << "'";
        if (d.ec == std::errc() && !std::isnan(theirsF)) {
            EXPECT_EQ(oursF, theirsF) << "float '" << text << "'";
        }
    }
}

// A saved float written this way reads back as the very same value, in the fewest digits.
TEST(FloatText, WrittenFloatsReadBackExactly) {
    // The values include both zeros, the largest finite magnitude, the smallest normal and the
    // smallest subnormal float, where a digit too few would change the value or its class.
    const std::vector<float> values = {0.0f,
                                       -0.0f,
                                       1.0f,
                                       0.1f,
                                       64.89938f,
                                       -3.4028235e38f,
                                       1.17549435e-38f,
                                       1.4e-45f,
                                       100000.0f,
                                       123456789.0f,
                                       std::numeric_limits<float>::infinity()};
    for (float v : values) {
        char buffer[32];
        // The text has no terminating null, so written.ptr is the only mark of its end.
        const auto written = write(buffer, buffer + sizeof buffer, v);
        ASSERT_EQ(written.ec, std::errc()) << v;
        float back = 0;
        // The standard library reads it back rather than parse, so matching errors in parse and
        // write cannot cancel out.
        const auto read = std::from_chars(buffer, written.ptr, back);
        ASSERT_EQ(read.ptr, written.ptr) << std::string(buffer, written.ptr);
        EXPECT_EQ(back, v) << std::string(buffer, written.ptr);
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    char text[8];
    const auto shortest = write(text, text + sizeof text, 0.1f);
    // Widened to double, 0.1f is about 0.100000001, so formatting it as a double would give more
    // digits than the float needs.
    EXPECT_EQ(std::string(text, shortest.ptr), "0.1");
    char tiny[2];
    // "0.125" takes five characters and the buffer has two, so this must report an error instead
    // of a cut-off number.
    EXPECT_EQ(write(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

}  // namespace
