#pragma once
// The objects that live for the whole run, built once before the first scene: the advertising
// controller with its service. Built first, they also take their frame steps first.
#include "adverts/adverts_mode.h"

namespace scenes {

void buildRunObjects(tr::AdvertsMode adverts);

}  // namespace scenes
