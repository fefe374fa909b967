#pragma once
// Common ground of the race's live labels: the text label on the object, its scale at start,
// the short pop of that scale and the zero-filled number formats. VuTextUpdater and
// VuLabelUpdater derive from it; the engine drives them through their Start and Update.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class VuLabel : public eng::Component {
  public:
    // How long each half of the pop takes.
    static constexpr float POP_SECONDS = 0.1f;

    // What the label shows; set by the scene.
    int number = 0;
    eng::Ref<eng::Label> textComponent;
    eng::Vec3 ActualScale{1};

    void Start() override;

    // Grows the object to ActualScale × scale, then springs it back (scaleActual).
    void scaleEffect(float scale);
    // Stops the object's tweens and springs its scale back to ActualScale, overshooting a little.
    void scaleActual();

    // Four digits: 7 reads "0007", -7 "000-7", 12345 "12345".
    static std::string stringIn00xFormat(int n);
    // Six digits the same way: 7 reads "000007".
    static std::string stringIn00xxxFormat(int n);

  protected:
    // Assigns the text only when the label shows something else; true when it did.
    bool show(const std::string& text);
};

}  // namespace tr
