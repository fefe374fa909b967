/*
 * Builds the text of a level's kept records and springs in the new-record banner. recordLine and
 * recordFigures share one helper that joins time and score and returns an empty string when
 * neither is kept; each of them then decides how that empty result reads.
 */
#include "results/record_line.h"

#include "platform/tween.h"
#include "progress/progress_keys.h"
#include "progress/records.h"
#include "race/game_play.h"

namespace tr {
namespace {

constexpr char BEST_PREFIX[] = "Best ";
constexpr char SCORE_GAP[] = "  ";
constexpr char SCORE_LINE[] = "\n";
constexpr char SCORE_UNIT[] = " pts";

// Empty when the level has no record.
std::string figures(GameType gameType, int level, const char* gap) {
    const std::optional<float> time = recordTime(gameType, level);
    // Outside the target games the score is not looked up, so the time stands alone.
    const std::optional<int> score =
        isTargetGame(gameType) ? recordScore(gameType, level) : std::nullopt;
    std::string text;
    if (time) text = GamePlay::getTimeString(*time);
    if (!score) return text;
    // The gap goes in just between two parts: a score without a time reads "420 pts".
    if (!text.empty()) text += gap;
    return text + std::to_string(*score) + SCORE_UNIT;
}

}  // namespace

std::string recordLine(GameType gameType, int level, bool scoreOnNewLine) {
    const std::string text = figures(gameType, level, scoreOnNewLine ? SCORE_LINE : SCORE_GAP);
    return text.empty() ? text : BEST_PREFIX + text;
}

std::string recordFigures(GameType gameType, int level) {
    const std::string text = figures(gameType, level, SCORE_GAP);
    return text.empty() ? NO_RECORD_TEXT : text;
}

void showNewRecord(eng::GameObject& banner, bool announce) {
    banner.setActive(announce);
    if (!announce) return;
    // Starting from zero scale makes the tween grow the banner from nothing, also when it was
    // shown before.
    banner.transform.localScale = eng::Vec3(0);
    eng::Tweens::scale(banner, eng::Vec3(1), NEW_RECORD_POP_SECONDS).setEase(eng::Ease::OutBack);
}

}  // namespace tr
