#pragma once
// Bounds how many presented frames the driver may still be drawing. A software rasteriser
// behind a surface that presents nothing (the off-screen driver) otherwise lets frames pile
// up: each queued frame holds its binned scene in memory, and input shows up late.
// The SDL backend marks every present and waits before drawing a frame past the limit.
#include <epoxy/gl.h>

#include <deque>

namespace eng::gl {

class FrameFences {
  public:
    // One frame being drawn while the next is built: the rasteriser never runs dry.
    static constexpr int MAX_IN_FLIGHT = 2;

    FrameFences() = default;
    ~FrameFences();
    FrameFences(const FrameFences&) = delete;
    FrameFences& operator=(const FrameFences&) = delete;

    // After a swap: the frame just presented is in flight.
    void presented();
    // Before drawing: waits until fewer than MAX_IN_FLIGHT frames are still being drawn.
    void waitForRoom();
    int inFlight() const { return static_cast<int>(fences_.size()); }

  private:
    std::deque<GLsync> fences_;
};

}  // namespace eng::gl
