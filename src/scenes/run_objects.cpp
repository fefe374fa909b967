/*
 * Creates the advertising object and gives it a service made for the requested mode once that is
 * resolved.
 */
#include "scenes/run_objects.h"

#include "bridges/ads_handler.h"
#include "platform/object.h"

namespace scenes {

void buildRunObjects(tr::AdvertsMode adverts) {
    auto& ads = eng::createObject("AdsHandler").addComponent<tr::AdsHandler>();
    ads.useService(tr::makeAdvertService(tr::resolveAdvertsMode(adverts)));
}

}  // namespace scenes
