#pragma once
// Input scripts written from the next frame on: frame 1 of the text is the frame after the
// current one, so a test can script what follows wherever the run has got to.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/time.h"

namespace tr::test {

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

}  // namespace tr::test
