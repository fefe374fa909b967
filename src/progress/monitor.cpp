#include "progress/monitor.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {

// Repeats are deliberate: 12 = 0, 17/47/94 = 1, 50 = 13 (the completion screen relies on them);
// the draw keeps them out of one race together.
// clang-format off
const std::array<std::string, Monitor::ROSTER_SIZE> Monitor::playerNames = {
    "Marco", "Luca", "Tomas", "Nadia", "Pavel", "Rico", "Ines", "Bruno", "Felix", "Yara", // 0
    "Oskar", "Lena", "Marco", "Dario", "Hugo", "Mila", "Sven", "Luca", "Ivo", "Zara", // 10
    "Kenji", "Anouk", "Milo", "Greta", "Teo", "Soren", "Elif", "Rafael", "Jonas", "Noor", // 20
    "Aldo", "Kaia", "Viktor", "Ottavio", "Petra", "Emre", "Liv", "Basil", "Cyrus", "Mirela", // 30
    "Anton", "Dimitri", "Nico", "speedy", "Femi", "Ruben", "Tarik", "Luca", "Selma", "Bogdan", // 40
    "Dario", "Juno", "Edda", "tiger", "Ansel", "Carmen", "Yusuf", "Lotta", "Fabio", "Ilse", // 50
    "Koa", "Rhea", "Stellan", "Amara", "Gideon", "lucky", "Ossi", "Marit", "Leandro", "Zeno", // 60
    "Hana", "Tobin", "Ulla", "Caspar", "Noemi", "Ravi", "Sergei", "Ida", "Matteo", "shadow", // 70
    "Kofi", "Brisa", "Emil", "Talia", "Arvid", "Xenia", "Lior", "Beatriz", "Ugo", "Tamsin", // 80
    "Niko", "Runa", "Elio", "Wren", "Luca", "Casimir", "Dorian", "Maren", "rocket", "Quinn", // 90
};
// clang-format on

namespace {

constexpr int NO_PLAYER_FLAG = -1;

// A rival may not share the player's flag, nor another rival's flag or name: two riders
// called alike in one race cannot be told apart in the standings.
bool isTaken(int v, const std::vector<int>& slots, int playerFlag) {
    if (v % FLAG_COUNT == playerFlag) return true;
    const std::string& name = Monitor::playerNames[static_cast<size_t>(v)];
    for (int s : slots) {
        if (s == v || s % FLAG_COUNT == v % FLAG_COUNT) return true;
        if (Monitor::playerNames[static_cast<size_t>(s)] == name) return true;
    }
    return false;
}

// The draw can always be completed: there are 16 flags, at most one is kept for the player, and 15
// rivals need one each. Raising RIVAL_COUNT above 15 would make the loop endless whenever the
// player has a valid flag.
std::vector<int> drawAndSave() {
    const int selectedFlag = eng::SavedStore::getInt(keys::SELECTED_FLAG);
    const bool flagInRange = selectedFlag >= 1 && selectedFlag <= FLAG_COUNT;
    if (selectedFlag != 0 && !flagInRange) {
        eng::log("Monitor: SelectedFlag " + std::to_string(selectedFlag) +
                 " is outside 1..16; no flag is kept free for the player");
    }
    // Unset or out of range, f = -1 matches no residue and so excludes nothing; it is not
    // computed from the saved value, which may be INT_MIN.
    const int playerFlag = flagInRange ? selectedFlag - 1 : NO_PLAYER_FLAG;
    std::vector<int> slots;
    slots.reserve(Monitor::RIVAL_COUNT);
    while (static_cast<int>(slots.size()) < Monitor::RIVAL_COUNT) {
        const int v = eng::Random::range(0, Monitor::ROSTER_SIZE);
        if (!isTaken(v, slots, playerFlag)) slots.push_back(v);
    }
    std::string text;
    // A separator follows the last index too; the parser stops after 15 pieces and never looks at
    // the empty piece behind it.
    for (int s : slots) {
        text += std::to_string(s);
        text += Monitor::SEPARATOR;
    }
    eng::SavedStore::setString(keys::SELECTED_PLAYER_NAME_INDEXES, text);
    eng::log("selectedIndexStr: " + text);
    return slots;
}

// The whole piece must be a number: "12x" fails because parsing stops before the end, an empty
// piece or an overflowing number fails through `ec`, and "-3" or "100" fails the range check.
std::optional<int> parseIndex(std::string_view piece) {
    int value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    if (value < 0 || value >= Monitor::ROSTER_SIZE) return std::nullopt;
    return value;
}

// The first 15 pieces between separators; anything after them is ignored.
std::optional<std::vector<int>> parseSelection(std::string_view text) {
    std::vector<int> indexes;
    std::size_t start = 0;
    while (static_cast<int>(indexes.size()) < Monitor::RIVAL_COUNT) {
        // Too few pieces end here: for "5;7" the second piece ends at 3, the text's size, so
        // `start` becomes 4. `start` equal to the size is still a valid position and gives an
        // empty piece, which `parseIndex` refuses.
        if (start > text.size()) return std::nullopt;
        const std::size_t end = std::min(text.find(Monitor::SEPARATOR, start), text.size());
        const std::optional<int> index = parseIndex(text.substr(start, end - start));
        if (!index) return std::nullopt;
        indexes.push_back(*index);
        start = end + 1;
    }
    return indexes;
}

}  // namespace

void Monitor::shufflePlayerIndexes() {
    drawAndSave();
}

std::vector<int> Monitor::getSelectedPlayersIndexes() {
    const std::string saved = eng::SavedStore::getString(keys::SELECTED_PLAYER_NAME_INDEXES);
    if (std::optional<std::vector<int>> indexes = parseSelection(saved)) return *indexes;
    eng::log("Monitor: saved rival selection \"" + saved +
             "\" is missing or malformed; drawing a fresh one");
    // The new draw is saved as well, so the next call reads these same rivals.
    return drawAndSave();
}

}  // namespace tr
