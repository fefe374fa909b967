/*
 * Builds the GLSL text for drawing the world, the backdrop and the interface, with one vertex and
 * one fragment source, each in a textured and an untextured form. Both stages must be built with
 * the same `textured` value, since it decides which varyings pass between them. The sources are
 * written for desktop GL, and a last step swaps the version line for WebGL 2.
 */
#include "platform/sdl/shaders.h"

#include "platform/sdl/bend_curve.h"

namespace eng::gl {

// Fog depth is measured from the unbent position, so bending doesn't change it: with uFog (10,
// 50), a depth of 30 gives 0.5. In mode 2, pixel (0, 0) is the bottom left corner: on an 800x600
// uScreen, (400, 300) lands at clip (0, 0).
std::string vertexShader(bool textured) {
    // The version line must come first in GLSL, so the define and the bend function follow it.
    return std::string("#version 330 core\n") + (textured ? "#define TEXTURED 1\n" : "") +
           bend::glslFunction() + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform int uMode;          // 0 world, 1 backdrop (positions in clip space), 2 screen pixels
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uBend;
uniform float uBendOn;
uniform vec4 uTexST;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uFog;
uniform vec2 uScreen;
uniform vec3 uCamForward;
uniform vec3 uFogColor;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
out float vFog;
#endif
void main() {
    // No branches: every value is worked out and the mode picks among them. A software
    // rasteriser runs both sides of a branch anyway, and compiles a vertex program without
    // them in half the time, which a first start pays for every program.
    vColor = aColor * uColor;
#ifdef TEXTURED
    vUv = aUv * uTexST.xy + uTexST.zw;
#endif
    vec3 world = (uModel * vec4(aPos, 1.0)).xyz;
    vec3 bent = uBendOn > 0.5 ? bendWorld(world, uCamPos, uBend) : world;
    vec4 placed = uViewProj * vec4(bent, 1.0);
    vec3 n = normalize(uNormalMat * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // A touch of sky light from above keeps shaded sides from going flat.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    vec3 light = uLit > 0.5 ? ambient + uLightColor * diffuse : vec3(1.0);
    // Fog by depth along the view, which interpolates exactly across large faces.
    float depth = dot(world - uCamPos, uCamForward);
    float fog = clamp((depth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    bool inWorld = uMode == 0;
    // The backdrop sits just in front of the far plane, so only pixels no mesh covered take
    // it; the interface sits at the near plane, so it passes the depth test over everything.
    vec4 onScreen = uMode == 1 ? vec4(aPos.xy, 0.999999, 1.0)
                               : vec4(aPos.xy / uScreen * 2.0 - 1.0, -1.0, 1.0);
    gl_Position = inWorld ? placed : onScreen;
    vColor.rgb *= inWorld ? light : vec3(1.0);
    fog = inWorld ? fog : 0.0;
#ifdef TEXTURED
    vFog = fog;
#else
    // Without a picture the fog can be mixed in here: one varying fewer per pixel.
    vColor.rgb = mix(vColor.rgb, uFogColor, fog);
#endif
}
)";
}

// Fog is mixed in before the multiply by alpha, so a see-through surface's fog fades with it. With
// uBlended 1 and alpha 0.5 the colour is halved; uAlphaKeep 0 then writes alpha 0.
std::string fragmentShader(bool textured) {
    return std::string("#version 330 core\n") + (textured ? "#define TEXTURED 1\n" : "") + R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
in float vFog;
uniform sampler2D uTex;
uniform vec3 uFogColor;
#endif
uniform float uBlended;     // 1 while blending: colour is premultiplied by alpha
uniform float uAlphaKeep;   // 1 for alpha blending, 0 for additive light
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 c = vColor * texture(uTex, vUv);
    c.rgb = mix(c.rgb, uFogColor, vFog);
#else
    vec4 c = vColor;
#endif
    // Premultiplied: one blend state serves see-through and additive drawing alike.
    fragColor = vec4(c.rgb * mix(1.0, c.a, uBlended), c.a * uAlphaKeep);
}
)";
}

namespace {
constexpr std::string_view DESKTOP_VERSION = "#version 330 core\n";
// GLSL ES gives fragment shaders no default float precision, so their float declarations need this
// one.
constexpr std::string_view WEBGL2_HEADER =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}  // namespace

std::string forTarget(std::string_view source, GlslTarget target) {
    // The match is exact: a source with any other first line, or an empty one, comes back
    // unchanged.
    if (target == GlslTarget::Desktop ||
        source.substr(0, DESKTOP_VERSION.size()) != DESKTOP_VERSION)
        return std::string(source);
    return std::string(WEBGL2_HEADER) + std::string(source.substr(DESKTOP_VERSION.size()));
}

}  // namespace eng::gl
