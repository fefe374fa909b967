/*
 * Holds the help texts as fixed strings: goalOf picks one by game type, and controlsFor picks one
 * by the kind of device, which Start asks the platform for once before filling the label.
 */
#include "menus/help_screen.h"

#include "platform/input.h"
#include "progress/progress_keys.h"

namespace tr {

// The figures in these texts, such as the 15 rivals or the two laps, are typed in by hand, so a
// change to the race rules has to be repeated here. A game type without a case gets an empty
// string.
std::string HelpScreen::goalOf(GameType gameType) {
    switch (gameType) {
        case GameType::Rally:
            return "Lap Race: ride the laps against 15 rivals. Finish in the top three for a "
                   "medal and the next level.";
        case GameType::KnockOut:
            return "Knock-Out: two laps with checkpoints. Whenever a checkpoint is first reached "
                   "or a rider finishes, the last rider is out.";
        case GameType::HP:
            return "Police Chase: ram the marked cars until every target is taken down, before "
                   "the clock runs out.";
        case GameType::SmashAndCrash:
            return "Smash Mode: hit the given number of cars from the side before the timer "
                   "runs out.";
        default:
            return "";
    }
}

std::string HelpScreen::controlsFor(bool phone, bool tiltSensor) {
    // Tested before the plain phone case, which would otherwise catch tilt devices too. A tilt
    // sensor on anything but a phone changes nothing: it falls through to the keyboard, mouse and
    // gamepad text.
    if (phone && tiltSensor)
        return "Touch: tilt the device to steer; on-screen pedal, nitro and jump buttons; "
               "the pause button or the back button pauses.";
    if (phone)
        return "Touch: hold the on-screen pedal to ride and an arrow to steer (with a second "
               "finger, or slide onto it); nitro and jump buttons; the pause button or the back "
               "button pauses.";
    return "Keyboard: arrows or W A S D steer and ride, Space jumps, N or Left Shift fires "
           "nitro, Escape pauses. Menus: arrows or Tab move, Enter chooses, Escape goes back.\n"
           "Mouse: hold the on-screen pedal and slide onto an arrow to steer (the pedal stays "
           "held); Auto throttle in the options rides for you.\n"
           "Gamepad: left stick steers, triggers ride, south jumps, west fires nitro, start "
           "pauses. Menus: stick or d-pad move, south chooses, east goes back.";
}

void HelpScreen::Start() {
    if (controlsLabel)
        controlsLabel->text =
            controlsFor(eng::Input::isMobilePlatform(), eng::Input::hasTiltSensor());
}

}  // namespace tr
