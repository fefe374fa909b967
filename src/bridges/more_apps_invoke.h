#pragma once
// Opens the page that lists the maker's other games; a menu button calls OpenMoreAppsURL.
#include <string>

#include "bridges/platform_links.h"
#include "platform/object.h"

namespace tr {

class MoreApps_Invoke : public eng::Component {
  public:
    std::string moreApps_url = links::MORE_APPS_URL;

    void OpenMoreAppsURL();
};

}  // namespace tr
