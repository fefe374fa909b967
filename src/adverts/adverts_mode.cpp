/*
 * Settles which advert mode applies and builds the matching service: a word is parsed to a mode,
 * the saved setting may override it, and the result picks the service.
 */
#include "adverts/adverts_mode.h"

#include <string>

#include "adverts/house_advert_service.h"
#include "platform/log.h"
#include "platform/saved_store.h"

namespace tr {
namespace {

constexpr int ADVERTS_ON = 0;
constexpr int ADVERTS_OFF = 1;

}  // namespace

bool parseAdvertsMode(std::string_view text, AdvertsMode& out) {
    if (text == "house") {
        out = AdvertsMode::House;
        return true;
    }
    if (text == "off") {
        out = AdvertsMode::Off;
        return true;
    }
    // The caller's value is left untouched when the word is unknown.
    return false;
}

AdvertsMode resolveAdvertsMode(AdvertsMode commandLine) {
    const int saved = eng::SavedStore::getInt(ADVERTS_OFF_KEY, ADVERTS_ON);
    if (saved == ADVERTS_OFF) return AdvertsMode::Off;
    if (saved != ADVERTS_ON)
        eng::log(std::string("Adverts: the saved ") + ADVERTS_OFF_KEY + " holds " +
                 std::to_string(saved) + " (0 or 1 expected); read as 0");
    // The saved setting can only turn adverts off: with 0 saved, a command line of Off stays Off.
    return commandLine;
}

std::unique_ptr<AdvertService> makeAdvertService(AdvertsMode mode) {
    if (mode == AdvertsMode::Off) return nullptr;
    return std::make_unique<HouseAdvertService>();
}

}  // namespace tr
