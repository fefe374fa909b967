#pragma once
// The line that says, on every screen that shows progress, that the run's progress waits in
// memory because the disk refused it (a full disk), and that tries to save it again every few
// seconds, so freed space brings saving back without another race. Built onto a screen by
// `SaveNotice::build`; it shows nothing while every value is saved.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class SaveNotice : public eng::Component {
  public:
    static constexpr float RETRY_SECONDS = 3;
    static constexpr int FONT_SIZE = 16;

    // A notice strip along the top edge of `parent` (a screen's canvas).
    static SaveNotice& build(eng::GameObject& parent);

    eng::Ref<eng::Label> label;
    eng::Ref<eng::GameObject> strip;

    void Start() override;
    void Update() override;

  private:
    void show();
    double triedAt_ = 0;
};

}  // namespace tr
