#pragma once
// Whether the run shows the house adverts: the command line's choice and the player's saved
// setting, either of which turns them off.
#include <memory>
#include <string_view>

#include "bridges/advert_service.h"

namespace tr {

enum class AdvertsMode { House, Off };

// The saved setting: 1 turns the adverts off, 0 (or nothing saved) leaves them to the command
// line.
inline constexpr char ADVERTS_OFF_KEY[] = "AdvertsOff";

// "house" or "off"; false for anything else.
bool parseAdvertsMode(std::string_view text, AdvertsMode& out);
// The command line's mode, turned off by the saved setting. A saved value other than 0 or 1
// is reported and read as 0.
AdvertsMode resolveAdvertsMode(AdvertsMode commandLine);
// The service for a mode: the house service, or none when the adverts are off.
std::unique_ptr<AdvertService> makeAdvertService(AdvertsMode mode);

}  // namespace tr
