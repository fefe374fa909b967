#pragma once
// The start countdown on its label: counts down to "GO!" while the start light turns from red
// to green, and sets the race running at "GO!". Game types 3 and 4 have none.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace tr {

class CountDown : public eng::Component {
  public:
    static constexpr float DEFAULT_INTERVAL = 0.5f;
    static constexpr float FAST_INTERVAL = 0.15f;
    static constexpr float LEAD_IN_SECONDS = 2.0f;

    float interval = 0;
    int maxValue = 3;
    eng::Ref<eng::GameObject> signal;
    eng::Vec3 actualScale{1, 1, 1};

    void Awake() override;
    void Start() override;
    eng::Routine startCountDown();

  private:
    void setSignalColor(const eng::Color& c);
    void show(int i);
};

}  // namespace tr
