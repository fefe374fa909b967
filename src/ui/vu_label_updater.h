#pragma once
// A fixed race label: label 1 always reads "---" (a figure the race has not got). Its number
// is set by the scene; the engine runs it every frame.
#include "ui/vu_label.h"

namespace tr {

class VuLabelUpdater : public VuLabel {
  public:
    static constexpr int DASHES = 1;
    void Update() override;
};

}  // namespace tr
