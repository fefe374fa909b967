// The shaders are written once, for the desktop's GLSL 3.30, and take OpenGL ES 3.0's version
// line in the browser build; ES turns no whole number into a float by itself.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/sdl/bend_curve.h"
#include "platform/sdl/shaders.h"

namespace {

using eng::gl::forTarget;
using eng::gl::GlslTarget;

constexpr char DESKTOP_SOURCE[] = "#version 330 core\n#define TEXTURED 1\nout vec4 fragColor;\n";

TEST(ShaderTarget, TheDesktopKeepsItsSource) {
    EXPECT_EQ(forTarget(DESKTOP_SOURCE, GlslTarget::Desktop), DESKTOP_SOURCE);
}

TEST(ShaderTarget, TheBrowserGetsTheEsVersionLineAndPrecisionBeforeTheSameBody) {
    const std::string es = forTarget(DESKTOP_SOURCE, GlslTarget::WebGl2);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u) << es;
    EXPECT_NE(es.find("precision highp float;"), std::string::npos) << es;
    // sizeof counts the terminating null, hence the minus 1: 19 - 1 = 18 characters dropped, and
    // the body starts at "#define".
    const std::string body = std::string(DESKTOP_SOURCE).substr(sizeof "#version 330 core\n" - 1);
    // Stops the test here, since the unsigned subtraction below would wrap if the result were
    // shorter than the body.
    ASSERT_GE(es.size(), body.size());
    EXPECT_EQ(es.substr(es.size() - body.size()), body);
    EXPECT_EQ(es.find("#version 330"), std::string::npos);
}

TEST(ShaderTarget, ASourceWithoutTheDesktopVersionLineIsLeftAsItIs) {
    // The last source has the right version line but indented by two spaces, so it must not count
    // as a match.
    for (const char* source :
         {"", "void main() {}\n", "#version 300 es\nvoid main() {}\n", "  #version 330 core\n"})
        EXPECT_EQ(forTarget(source, GlslTarget::WebGl2), source);
}

// forTarget leaves a source without this exact opening unchanged, so a program lacking it would
// reach the browser unconverted.
TEST(ShaderTarget, EveryProgramStartsWithTheDesktopVersionLine) {
    for (bool textured : {false, true}) {
        EXPECT_EQ(eng::gl::vertexShader(textured).rfind("#version 330 core\n", 0), 0u);
        EXPECT_EQ(eng::gl::fragmentShader(textured).rfind("#version 330 core\n", 0), 0u);
    }
}

TEST(ShaderTarget, TheBendFunctionsNumbersAreFloatLiterals) {
    const std::string glsl = eng::bend::glslFunction();
    // Finds digits with no letter, digit, underscore or dot on either side: "2 *" matches, "2.0"
    // and "vec3" do not.
    const std::regex wholeNumber(R"((^|[^\w.])\d+([^\w.]|$))");
    std::smatch found;
    EXPECT_FALSE(std::regex_search(glsl, found, wholeNumber)) << found.str() << " in\n" << glsl;
}

}  // namespace
