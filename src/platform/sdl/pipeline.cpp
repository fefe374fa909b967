/*
 * Feeds two shader programs, plain and textured, and avoids sending values they already hold.
 * begin gives both the frame's shared uniforms; mode, blending and fog colour gather in state_ and
 * reach a program through sendState once it is the selected one. Model and surface uniforms go
 * straight to the selected program, so select must come before setModel and setSurface. init has
 * to succeed, with a GL context current, before anything is drawn.
 */
#include "platform/sdl/pipeline.h"

namespace eng::gl {
namespace {

// The order must match the fields of Uniforms exactly: they are all GLint, so a swapped pair would
// still compile and send values to the wrong place.
Uniforms locate(const Program& p) {
    return {p.uniform("uMode"),     p.uniform("uModel"),     p.uniform("uNormalMat"),
            p.uniform("uViewProj"), p.uniform("uCamPos"),    p.uniform("uBend"),
            p.uniform("uBendOn"),   p.uniform("uTexST"),     p.uniform("uColor"),
            p.uniform("uLit"),      p.uniform("uLightDir"),  p.uniform("uLightColor"),
            p.uniform("uAmbient"),  p.uniform("uFog"),       p.uniform("uFogColor"),
            p.uniform("uScreen"),   p.uniform("uBlended"),   p.uniform("uAlphaKeep"),
            p.uniform("uTex"),      p.uniform("uCamForward")};
}

}  // namespace

Pipeline::~Pipeline() {
    if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
    if (streamVao_) glDeleteVertexArrays(1, &streamVao_);
}

// Stops at the first program that fails to build, before the stream buffer exists; the destructor
// copes because both handles are still 0.
bool Pipeline::init(std::string& error) {
    for (int i = 0; i < 2; ++i) {
        Slot& s = slots_[i];
        if (!s.program.build(vertexShader(i == 1), fragmentShader(i == 1), error)) return false;
        s.u = locate(s.program);
        glUseProgram(s.program.id());
        // Set once, since bindTexture uses texture unit 0 throughout. glUniform writes to the
        // program in use, hence the glUseProgram before it.
        glUniform1i(s.u.tex, 0);
    }
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // The vertex array records the buffer bound at this moment, so streamVbo_ must be bound first.
    setVertexLayout();
    glBindVertexArray(0);
    current_ = -1;
    select(true);
    return true;
}

void Pipeline::begin(const FrameUniforms& f) {
    for (Slot& s : slots_) {
        glUseProgram(s.program.id());
        glUniformMatrix4fv(s.u.viewProj, 1, GL_FALSE, &f.viewProj[0][0]);
        glUniform3fv(s.u.camPos, 1, &f.cameraPos[0]);
        glUniform3fv(s.u.camForward, 1, &f.cameraForward[0]);
        glUniform3fv(s.u.bend, 1, &f.bend[0]);
        glUniform3fv(s.u.lightDir, 1, &f.lightDir[0]);
        glUniform3fv(s.u.lightColor, 1, &f.lightColor[0]);
        glUniform3fv(s.u.ambient, 1, &f.ambient[0]);
        glUniform2fv(s.u.fog, 1, &f.fog[0]);
        glUniform2fv(s.u.screen, 1, &f.screen[0]);
    }
    state_.fogColor = f.fogColor;
    // The loop changed the program behind select's back, so -1 forces a real switch. The
    // remembered texture is forgotten too, as others may have bound one since the last pass.
    current_ = -1;
    boundTexture_ = 0;
    select(true);
}

void Pipeline::select(bool textured) {
    const int want = textured ? 1 : 0;
    if (want != current_) {
        current_ = want;
        glUseProgram(slots_[current_].program.id());
    }
    sendState();
}

// Uniform values live in each program, so each slot remembers what it was last sent. If fog turns
// black while the textured program is active, the plain one catches up when selected. `fresh`
// forces the first send: GL uniforms start at 0, but the default alphaKeep is 1.
void Pipeline::sendState() {
    Slot& s = slots_[current_];
    if (!s.fresh && s.sent == state_) return;
    glUniform1i(s.u.mode, state_.mode);
    glUniform1f(s.u.blended, state_.blended);
    glUniform1f(s.u.alphaKeep, state_.alphaKeep);
    glUniform3fv(s.u.fogColor, 1, &state_.fogColor[0]);
    s.sent = state_;
    s.fresh = false;
}

void Pipeline::opaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    state_.blended = 0;
    state_.alphaKeep = 1;
    sendState();
}

// Both kinds share one blend function, source + destination × (1 - source alpha), which becomes
// plain addition at source alpha 0; alphaKeep tells the shader which is wanted.
void Pipeline::blended(bool additive) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    state_.blended = 1;
    state_.alphaKeep = additive ? 0.0f : 1.0f;
    sendState();
}

void Pipeline::setMode(DrawMode mode) {
    state_.mode = static_cast<int>(mode);
    sendState();
}

void Pipeline::setFogColor(const Vec3& c) {
    state_.fogColor = c;
    sendState();
}

void Pipeline::setModel(const Mat4& model) {
    glUniformMatrix4fv(u().model, 1, GL_FALSE, &model[0][0]);
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // gives normals a factor of (0.5, 1, 1).
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(u().normalMat, 1, GL_FALSE, &n[0][0]);
}

void Pipeline::setSurface(const Color& c, const Vec2& scale, const Vec2& offset, bool lit,
                          bool bends) {
    glUniform4f(u().color, c.r, c.g, c.b, c.a);
    glUniform4f(u().texST, scale.x, scale.y, offset.x, offset.y);
    glUniform1f(u().lit, lit ? 1.0f : 0.0f);
    glUniform1f(u().bendOn, bends ? 1.0f : 0.0f);
}

void Pipeline::bindTexture(GLuint tex) {
    if (tex == boundTexture_) return;
    boundTexture_ = tex;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
}

void Pipeline::drawStream(const std::vector<Vertex>& verts) {
    drawStream(verts.data(), verts.size());
}

// Expects whole triangles. The stream's vertex array stays bound afterwards, so mesh drawing must
// bind its own.
void Pipeline::drawStream(const Vertex* verts, size_t count) {
    if (count == 0) return;
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // Fresh storage every time, so a draw still queued keeps its own copy and nothing waits.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), verts,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

}  // namespace eng::gl
