#pragma once
// Writes what the devices did, frame by frame, as an input script: the changes since the
// previous frame as the script's own commands, so loading the text back plays them again.
// Fed by whoever records a run (the game's replays), one call per frame.
#include <string>

#include "platform/input.h"

namespace eng {

class InputRecorder {
  public:
    // Starts from rest: nothing held, the pointer at the origin.
    void clear();
    // `frame` is the frame the state belongs to; `delta` its measured frame time, written
    // only when `writeDelta` (a run whose clock follows the wall).
    void record(int frame, const InputState& state, float delta, bool writeDelta);
    const std::string& text() const { return out_; }

  private:
    void line(int frame, const std::string& command);
    void keys(int frame, const InputState& s);
    void pointer(int frame, const InputState& s);
    void touches(int frame, const InputState& s);
    void pad(int frame, const InputState& s);
    void device(int frame, const InputState& s);

    InputState prev_;
    std::string out_;
};

// A float written so that reading it back gives the same float.
std::string exactNumber(float v);

}  // namespace eng
