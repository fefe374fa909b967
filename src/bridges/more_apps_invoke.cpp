/*
 * Hands the component's stored address to openInBrowser and logs the call, whatever that returns.
 */
#include "bridges/more_apps_invoke.h"

#include "bridges/rate_us_invoke.h"
#include "platform/log.h"

namespace tr {

void MoreApps_Invoke::OpenMoreAppsURL() {
    openInBrowser(moreApps_url);
    eng::log("moreApps_url Invoked");
}

}  // namespace tr
