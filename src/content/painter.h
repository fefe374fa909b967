#pragma once
// A small software painter for the procedural pictures: flat fills, gradients and
// anti-aliased shapes on an RGBA canvas (rows from the bottom), plus a blocky pixel font for
// banners and badges.
#include <string>
#include <vector>

#include "platform/resources.h"

namespace content {

class Painter {
  public:
    Painter(int width, int height, const eng::Color& fill = eng::Color::clear());

    int width() const { return w_; }
    int height() const { return h_; }

    // Coordinates are pixels with the origin at the bottom-left corner.
    void fillRect(float x0, float y0, float x1, float y1, const eng::Color& c);
    void verticalGradient(float y0, float y1, const eng::Color& bottom, const eng::Color& top);
    void circle(float cx, float cy, float r, const eng::Color& c);
    void ring(float cx, float cy, float r0, float r1, const eng::Color& c);
    void roundRect(float x0, float y0, float x1, float y1, float radius, const eng::Color& c);
    void polygon(const std::vector<eng::Vec2>& pts, const eng::Color& c);
    // Blocky capitals, digits and a few signs; `cell` is the size of one font pixel.
    void text(const std::string& s, float x, float y, float cell, const eng::Color& c);
    static float textWidth(const std::string& s, float cell);
    void blend(int x, int y, const eng::Color& c, float coverage);
    eng::Color get(int x, int y) const;
    void set(int x, int y, const eng::Color& c);

    eng::TexturePtr toTexture(const std::string& name, bool repeat = true) const;

  private:
    // Coverage of a pixel by a shape given as a signed-distance function (negative inside).
    template <class F>
    void fillDistance(float x0, float y0, float x1, float y1, const eng::Color& c, F distance);

    int w_, h_;
    std::vector<eng::Color> px_;
};

}  // namespace content
