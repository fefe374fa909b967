/*
 * Opens web addresses through the running engine's URL opener. openInBrowser returns false when no
 * engine exists; OpenRateUsURL logs its call whether or not the page opened.
 */
#include "bridges/rate_us_invoke.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace tr {

bool openInBrowser(const std::string& url) {
    if (!eng::Engine::exists()) {
        eng::log("Desktop: no engine to open " + url + " with");
        return false;
    }
    return eng::Engine::current().backend().urlOpener().openUrl(url);
}

void RateUs_Invoke::OpenRateUsURL() {
    openInBrowser(rateus_url);
    eng::log("OpenRateUsURL Invoked");
}

}  // namespace tr
