#include "progress/level_flow.h"

#include <string>

#include "platform/log.h"
#include "platform/saved_store.h"

namespace tr {

std::optional<LevelFlow> parseLevelFlow(std::string_view text) {
    if (text == LEVEL_FLOW_SELECTION) return LevelFlow::Selection;
    if (text == LEVEL_FLOW_BOARD) return LevelFlow::Board;
    return std::nullopt;
}

const char* levelFlowName(LevelFlow flow) {
    return flow == LevelFlow::Board ? LEVEL_FLOW_BOARD : LEVEL_FLOW_SELECTION;
}

LevelFlow levelFlow() {
    const std::string saved = eng::SavedStore::getString(keys::LEVEL_FLOW);
    if (saved.empty()) return LevelFlow::Selection;
    if (const auto flow = parseLevelFlow(saved)) return *flow;
    eng::log("Saved level flow '" + saved + "' is neither selection nor board; using selection");
    return LevelFlow::Selection;
}

RankEncoding rankEncodingForFlow(LevelFlow flow) {
    return flow == LevelFlow::Board ? RankEncoding::LevelBoard : RankEncoding::LevelSelection;
}

RankEncoding rankEncodingForFlow() {
    return rankEncodingForFlow(levelFlow());
}

int lockedRank(RankEncoding encoding) {
    return encoding == RankEncoding::LevelBoard ? BOARD_RANK_LOCKED : SELECTION_RANK_LOCKED;
}

int unlockedRank(RankEncoding encoding) {
    return encoding == RankEncoding::LevelBoard ? BOARD_RANK_UNLOCKED : SELECTION_RANK_UNLOCKED;
}

bool storeHoldsProgress() {
    if (eng::SavedStore::getInt(keys::FIRST_TIME_FLAG) != 0) return true;
    for (const GameType gameType : GAME_TYPES)
        for (const RankEncoding encoding : {RankEncoding::LevelSelection, RankEncoding::LevelBoard})
            for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level)
                if (eng::SavedStore::hasKey(rankKey(gameType, encoding, level))) return true;
    return false;
}

int convertRank(int value) {
    // The two encodings use 0 and -1 the other way round; both are their own inverse.
    if (value == SELECTION_RANK_LOCKED) return SELECTION_RANK_UNLOCKED;
    if (value == SELECTION_RANK_UNLOCKED) return SELECTION_RANK_LOCKED;
    return value;
}

void convertRanks(RankEncoding from, RankEncoding to) {
    if (from == to) return;
    for (const GameType gameType : GAME_TYPES)
        for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level) {
            const std::string key = rankKey(gameType, from, level);
            // An absent key reads 0, as the flow that owned it read it; but a level the board
            // never wrote (a game type never ridden there) becomes what a first run writes,
            // the first level open and the rest locked: read as locked, every level of it
            // would have stayed locked for good.
            const bool unwritten =
                from == RankEncoding::LevelBoard && !eng::SavedStore::hasKey(key);
            const int value = unwritten ? (level == FIRST_LEVEL ? unlockedRank(to) : lockedRank(to))
                                        : convertRank(eng::SavedStore::getInt(key));
            eng::SavedStore::setInt(rankKey(gameType, to, level), value);
        }
}

bool chooseLevelFlow(LevelFlow flow) {
    // Read before the new choice is written, since it tells which encoding the ranks are in now.
    // With nothing saved it is Selection, so choosing Board on a store without progress only saves
    // the choice.
    const LevelFlow saved = levelFlow();
    const bool convert = saved != flow && storeHoldsProgress();
    if (convert) {
        convertRanks(rankEncodingForFlow(saved), rankEncodingForFlow(flow));
        // Every rank is set now: the main menu's first-run set-up must not write over them.
        eng::SavedStore::setInt(keys::FIRST_TIME_FLAG, 1);
        eng::log(std::string("Level ranks converted from the ") + levelFlowName(saved) +
                 " flow to the " + levelFlowName(flow) + " flow");
    }
    eng::SavedStore::setString(keys::LEVEL_FLOW, levelFlowName(flow));
    return convert;
}

}  // namespace tr
