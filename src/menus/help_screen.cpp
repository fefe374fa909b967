#include "menus/help_screen.h"

#include "platform/input.h"
#include "progress/progress_keys.h"

namespace tr {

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

std::string HelpScreen::controlsFor(bool phone) {
    if (phone)
        return "Touch: tilt the device to steer; on-screen pedal, nitro and jump buttons; "
               "the pause button or the back button pauses.";
    return "Keyboard: arrows or W A S D steer and ride, Space jumps, N or Left Shift fires "
           "nitro, Escape pauses. Menus: arrows or Tab move, Enter chooses, Escape goes back.\n"
           "Gamepad: left stick steers, triggers ride, south jumps, west fires nitro, start "
           "pauses. Menus: stick or d-pad move, south chooses, east goes back.";
}

namespace {

// The break of `mark` in `text` nearest `middle`: the index of its space, or npos.
size_t nearestBreak(const std::string& text, const std::string& mark, size_t middle) {
    size_t best = std::string::npos;
    const auto distance = [middle](size_t i) { return i > middle ? i - middle : middle - i; };
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        const size_t space = at + mark.size() - 1;
        if (best == std::string::npos || distance(space) < distance(best)) best = space;
    }
    return best;
}

}  // namespace

std::pair<std::string, std::string> HelpScreen::tipLines(GameType gameType) {
    const std::string goal = goalOf(gameType);
    const size_t middle = goal.size() / 2;
    // A sentence or clause break counts when it lies within an eighth of the text of the
    // middle, so neither half runs much longer than the other.
    const size_t slack = goal.size() / 8;
    size_t cut = std::string::npos;
    for (const char* mark : {". ", ", "}) {
        const size_t at = nearestBreak(goal, mark, middle);
        if (at != std::string::npos && (at > middle ? at - middle : middle - at) <= slack) {
            cut = at;
            break;
        }
    }
    if (cut == std::string::npos) cut = nearestBreak(goal, " ", middle);
    if (cut == std::string::npos) return {goal, ""};
    return {goal.substr(0, cut), goal.substr(cut + 1)};
}

void HelpScreen::Start() {
    if (controlsLabel) controlsLabel->text = controlsFor(eng::Input::isMobilePlatform());
}

}  // namespace tr
