#pragma once
// A health gauge that turns its warning colour when health runs low, in every game type.
// Reads the race manager's health every frame against the health the race started with.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class HealthUI : public eng::Component {
  public:
    // Below this share of the starting health the bar warns; exactly at it nothing changes.
    static constexpr float LOW_SHARE = 0.6f;

    eng::Color _color{1, 0.2f, 0.15f, 1};

    void Start() override;
    void Update() override;

  private:
    float actualHealth = 0;
    eng::Ref<eng::Image> _image;
    eng::Color _initialColor;
};

}  // namespace tr
