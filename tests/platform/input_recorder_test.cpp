// The input recorder's text, read back as an input script, gives every frame's state again:
// keys, quick clicks and drags, touches, tilt, the pad's axes, buttons and d-pad, the screen,
// typed text and measured frame times.
#include "platform/input_recorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/text_escape.h"

namespace eng {
namespace {

// What a frame's state means to the game, field by field.
void expectSame(const InputState& a, const InputState& b, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(a.keys, b.keys);
    EXPECT_EQ(a.pointerHeld, b.pointerHeld);
    EXPECT_EQ(a.pointerTapped, b.pointerTapped);
    EXPECT_EQ(a.mousePosition, b.mousePosition);
    // A fatal check, because the loop below indexes both lists by the length of the first. It
    // leaves only this function, so the caller goes on to the next frame.
    ASSERT_EQ(a.touches.size(), b.touches.size());
    for (size_t i = 0; i < a.touches.size(); ++i) {
        EXPECT_EQ(a.touches[i].fingerId, b.touches[i].fingerId);
        EXPECT_EQ(a.touches[i].position, b.touches[i].position);
        EXPECT_EQ(a.touches[i].phase, b.touches[i].phase);
    }
    EXPECT_EQ(a.acceleration, b.acceleration);
    EXPECT_EQ(a.padHorizontal, b.padHorizontal);
    EXPECT_EQ(a.padVertical, b.padVertical);
    EXPECT_EQ(a.padDpadX, b.padDpadX);
    EXPECT_EQ(a.padDpadY, b.padDpadY);
    EXPECT_EQ(a.padJump, b.padJump);
    EXPECT_EQ(a.padNitro, b.padNitro);
    EXPECT_EQ(a.padCancel, b.padCancel);
    EXPECT_EQ(a.screenWidth, b.screenWidth);
    EXPECT_EQ(a.screenHeight, b.screenHeight);
    EXPECT_EQ(a.mobilePlatform, b.mobilePlatform);
    EXPECT_EQ(a.tiltSensor, b.tiltSensor);
    EXPECT_EQ(a.typedText, b.typedText);
}

// Builds twelve states, each mostly a copy of an earlier one, so a frame's own lines show what
// changes in it. Index i is played as frame i + 1.
std::vector<InputState> aBusyMinute() {
    std::vector<InputState> frames(12);
    for (auto& f : frames) f.acceleration = {0.1f, -0.2f, -0.97f};
    frames[1].setKey(Key::Up, true);
    frames[2] = frames[1];
    frames[2].pointerHeld = false;  // a quick click: down and up inside one frame
    frames[2].pointerTapped = true;
    frames[2].mousePosition = {640.25f, 359.5f};
    // Copied from frames[1], not frames[2], so the one-frame tap does not carry over into the
    // drag.
    frames[3] = frames[1];
    frames[3].mousePosition = {640.25f, 359.5f};
    frames[3].pointerHeld = true;  // a drag
    frames[4] = frames[3];
    frames[4].mousePosition = {700.125f, 300};
    frames[5] = frames[4];
    frames[5].pointerHeld = false;
    // A third has no short exact form, so the axis comes back equal only if enough digits are
    // written.
    frames[5].padHorizontal = -0.3333333f;
    frames[5].padJump = true;
    frames[6] = frames[5];
    frames[6].padDpadX = 1;
    frames[6].typedText = "Ann";
    frames[7] = frames[6];
    // Typed text belongs to the one frame it arrived in, while padDpadX stays set from the frame
    // before.
    frames[7].typedText.clear();
    frames[7].padJump = false;
    frames[7].padCancel = true;
    frames[7].screenWidth = 800;
    frames[7].screenHeight = 600;
    frames[8] = frames[7];
    frames[8].padCancel = false;
    frames[8].acceleration = {0.7f, 0.1f, -0.7f};
    frames[8].mobilePlatform = true;
    frames[8].touches = {{3, {100.5f, 200}, {0, 0}, TouchPhase::Began}};
    frames[9] = frames[8];
    frames[9].touches = {{3, {120.5f, 210}, {0, 0}, TouchPhase::Moved}};
    frames[10] = frames[9];
    // The finger rests at its last position, so the replay must report it as Stationary rather
    // than repeat Moved.
    frames[10].touches = {{3, {120.5f, 210}, {0, 0}, TouchPhase::Stationary}};
    frames[10].tiltSensor = false;  // a browser refused the tilt: the race steers by arrows
    frames[11] = frames[10];
    frames[11].touches = {{3, {120.5f, 210}, {0, 0}, TouchPhase::Ended}};
    return frames;
}

// Records all frames, parses the resulting text and applies it frame by frame in order. Frames
// count from 1, as a script line for frame 0 is rejected. Each frame gets a different duration, so
// a time read from the wrong frame is noticed.
TEST(InputRecorderTest, ItsTextPlaysEveryFrameBackTheSame) {
    const auto frames = aBusyMinute();
    InputRecorder recorder;
    for (size_t i = 0; i < frames.size(); ++i)
        recorder.record(static_cast<int>(i) + 1, frames[i], 0.016f + 0.001f * i, true);

    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(recorder.text(), error)) << error << "\n" << recorder.text();
    for (size_t i = 0; i < frames.size(); ++i) {
        const int frame = static_cast<int>(i) + 1;
        // A fresh state each time means that apply itself must supply what earlier frames left
        // held, such as the Up key pressed on frame 2.
        InputState replayed;
        script.apply(frame, replayed);
        expectSame(replayed, frames[i], frame);
        ASSERT_TRUE(script.deltaAt(frame).has_value());
        EXPECT_EQ(*script.deltaAt(frame), 0.016f + 0.001f * i);
    }
}

// The last argument false says the frame time was not measured, so no time is written. The 48
// repeats add nothing, and the text stays a single press line with nothing for fields at their
// defaults.
TEST(InputRecorderTest, WritesNothingForFramesWithoutChangeOrMeasuredTime) {
    InputRecorder recorder;
    InputState s;
    s.setKey(Key::Left, true);
    recorder.record(1, s, 0.016f, false);
    const std::string once = recorder.text();
    for (int frame = 2; frame < 50; ++frame) recorder.record(frame, s, 0.016f, false);
    EXPECT_EQ(recorder.text(), once);
    EXPECT_EQ(once, "1 press Left\n");
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Saved keys and values go into one-line fields and come back the same.
TEST(TextEscapeTest, EveryByteComesBackFromItsOneLineField) {
    std::string all;
    // Starts at 1, so the null byte is not covered. The cast turns values from 128 up into the
    // matching bytes.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    for (const std::string& text :
         {std::string(""), std::string("plain"), std::string("tab\there\\n"), all}) {
        const std::string field = escapeField(text);
        // Tabs and line breaks must not appear raw, or they would split the one-line field.
        EXPECT_EQ(field.find_first_of("\t\n\r"), std::string::npos);
        EXPECT_EQ(unescapeField(field), text);
    }
    // Malformed input still gives text: the unknown escape \q loses its backslash and keeps the q,
    // and a lone backslash at the end stays.
    EXPECT_EQ(unescapeField("a\\q\\"), "aq\\");
}

}  // namespace
}  // namespace eng
