#pragma once
// The lap races' fuel gauge: fills its image in tenths of the tank (105 fills it). Read every
// frame from the race manager; hides its whole gauge in the target games.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class FuelBar : public eng::Component {
  public:
    static constexpr int STEPS = 10;

    void Start() override;
    void Update() override;

    // The fill for a fuel level: whole tenths of 100, so 99.9 shows 0.9 and 9.9 shows 0.
    static float fillFor(float fuel);

  private:
    eng::Ref<eng::Image> img;
};

}  // namespace tr
