#include "scenes/registry.h"

namespace scenes {

void registerAllScenes() {}

}  // namespace scenes
