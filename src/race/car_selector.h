#pragma once
// Creates the player's vehicle from the saved "SelectedCar": `carTemplates` for game types
// 1, 2 and 4, `carTemplatesHP` for the police chase. Starts before the race manager.
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace tr {

class CarSelector : public eng::Component {
  public:
    std::vector<eng::Template> carTemplates;
    std::vector<eng::Template> carTemplatesHP;

    void Start() override;
    // 0-based entry of a list of `count` templates for the saved value; out of range gives 0.
    static int templateIndex(int savedCar, int count);
};

}  // namespace tr
