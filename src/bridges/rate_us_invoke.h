#pragma once
// Opens the store page where the player rates the game; a menu button calls OpenRateUsURL.
#include <string>

#include "bridges/platform_links.h"
#include "platform/object.h"

namespace tr {

class RateUs_Invoke : public eng::Component {
  public:
    std::string rateus_url = links::RATE_US_URL;

    void OpenRateUsURL();
};

// Hands an address to the desktop's browser (headless: to the recording stand-in).
bool openInBrowser(const std::string& url);

}  // namespace tr
