/*
 * Turns a field into text free of control characters and back, with `unescapeField` reversing each
 * escape that `escapeField` writes.
 */
#include "platform/text_escape.h"

namespace eng {
namespace {

constexpr char HEX[] = "0123456789abcdef";
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DELETE_CHARACTER = 0x7f;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string escapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte such as 0xc3 is negative and would compare below
        // 0x20; the unsigned copy lets it through unchanged.
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < FIRST_PRINTABLE || byte == DELETE_CHARACTER) {
                    out += "\\x";
                    out += HEX[byte >> 4];
                    out += HEX[byte & 0xf];
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

std::string unescapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char n = text[++i];
        // Both digits must exist and be hexadecimal: "\x1b" gives 1 * 16 + 11 = 27. Otherwise the
        // code falls through and keeps just the 'x', so "\xg" becomes "xg".
        if (n == 'x' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
            continue;
        }
        out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    return out;
}

}  // namespace eng
