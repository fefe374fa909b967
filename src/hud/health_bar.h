#pragma once
// The lap races' health gauge: fills its image by the race's health (full at 3). Read every
// frame from the race manager; hides its whole gauge in the target games.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class HealthBar : public eng::Component {
  public:
    void Start() override;
    void Update() override;

  private:
    eng::Ref<eng::Image> img;
};

// Hides the gauge around `obj` (its parent) in game types 3 and 4; true when it did.
bool hideGaugeInTargetGames(eng::GameObject& obj);

}  // namespace tr
