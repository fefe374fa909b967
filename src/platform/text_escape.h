#pragma once
// One line of text per field: backslash escapes for the backslash, tab, line breaks and the
// other control characters ("\x1b"), so a saved key or value never breaks a line apart.
#include <string>
#include <string_view>

namespace eng {

std::string escapeField(std::string_view text);
// The text again; an escape it does not know keeps the character after the backslash.
std::string unescapeField(std::string_view text);

}  // namespace eng
