#pragma once
// Scripted input for a scene already running: frame numbers that count from the next frame
// (1 is the next frame), and clicks in the middle of interface elements.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace test_support {

inline void playFromNextFrame(eng::Engine& engine, const std::string& relative) {
    std::string shifted, line;
    std::istringstream in(relative);
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int frame = 0;
        std::string rest;
        words >> frame;
        std::getline(words, rest);
        shifted += std::to_string(eng::Time::frameCount + frame) + rest + "\n";
    }
    auto script = std::make_shared<eng::InputScript>();
    std::string error;
    ASSERT_TRUE(script->parse(shifted, error)) << error;
    engine.setInputScript(script);
}

// The middle of an interface element, as a script's "X Y".
inline std::string middleOf(eng::GameObject& element) {
    const eng::Rect r = eng::rectOf(element).screenRect();
    return std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
}

// Presses and lets go of the pointer in the middle of an element, and runs the frames that
// takes.
inline void clickMiddleOf(eng::Engine& engine, eng::GameObject& element) {
    playFromNextFrame(engine, "1 pointer down " + middleOf(element) + "\n2 pointer up\n");
    engine.runFrames(3);
}

}  // namespace test_support
