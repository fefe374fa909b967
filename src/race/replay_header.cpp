// Reading a replay's header: every field is checked for its form and its range before the
// run takes it, so a damaged file is refused with the field named instead of hanging the
// generator, never ending or overflowing a conversion.
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/text_escape.h"
#include "race/replay.h"

namespace tr {
namespace {

// Only the words after the prefix reach this comparison, and the match is exact: a line that
// starts "# stores" is not a saved value but an unknown name, which the reader skips.
constexpr std::string_view STORE_WORD = "store";
constexpr std::string_view HEADER_PREFIX = "# ";
// Both ends are accepted, so the header may hold -5 to 4. The number is cast to Outcome after this
// check, so an outcome added outside these bounds is refused until they are widened.
constexpr int MAX_OUTCOME = 4;
constexpr int MIN_OUTCOME = -5;

// Only spaces separate words, and a run of them makes no empty word; a tab stays inside its word.
// The words are views into `text`, which must outlive them.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        // The last word has no space after it, so find gives npos and min brings that down to the
        // size. In "0 12" the second word starts at 2, ends at 4 and is 2 long.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

template <typename T>
std::string shown(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The words of one header line after its name, taken field by field; the first problem is
// kept with the field's name.
class FieldReader {
  public:
    explicit FieldReader(std::string_view rest) : words_(wordsOf(rest)) {}

    // The readers chain by returning *this. Once one field has failed, the later ones take no word
    // and write nothing, so a caller may ask for a whole line's fields and look at problem() once
    // at the end.
    template <typename Int>
    FieldReader& whole(const char* field, Int& out, Int lo, Int hi) {
        const std::string_view word = take(field);
        if (!error_.empty()) return *this;
        // Strict: no sign on an unsigned field (a stream would wrap "-1" round to 2^64 - 1),
        // nothing after the digits, nothing that does not fit.
        Int value{};
        // from_chars stops at the first character it cannot use without calling that an error, so
        // `end` has to be compared too: "12x" converts to 12 but leaves `end` on the x and is
        // refused.
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size()) {
            error_ = "its " + std::string(field) + " reads " + quoted(word) +
                     ", not a whole number in range";
            return *this;
        }
        return inRange(field, value, lo, hi, out);
    }

    template <typename Real>
    FieldReader& real(const char* field, Real& out, double lo, double hi) {
        const std::string_view word = take(field);
        if (!error_.empty()) return *this;
        // A view has no terminating zero and strtof needs one, so the word is copied first. `end`
        // points into this copy and must be compared with it, not with `word`.
        const std::string text(word);
        char* end = nullptr;
        // The conversions set errno on a failure but never clear it, so an ERANGE left by an
        // earlier call would otherwise refuse a good number here.
        errno = 0;
        // Converted as the run's own reading converts it: single precision for a float, so
        // what is accepted here is never refused (or cut to zero) there.
        const double value = sizeof(Real) == sizeof(float)
                                 ? static_cast<double>(std::strtof(text.c_str(), &end))
                                 : std::strtod(text.c_str(), &end);
        // strtof also accepts "nan" and "inf", which a comparison with the range could not be
        // trusted to stop: NaN is neither below `lo` nor above `hi`. For a float, "1e50" overflows
        // to infinity and is refused here as well.
        if (end != text.c_str() + text.size() || !std::isfinite(value) || errno == ERANGE) {
            error_ = "its " + std::string(field) + " reads " + quoted(word) + ", not a number";
            return *this;
        }
        if (value < lo || value > hi) {
            error_ = outOfRange(field, word, shown(lo), shown(hi));
            return *this;
        }
        out = static_cast<Real>(value);
        return *this;
    }

    // Any text will do for a word; the only failure is that none is left. Checks on what it says
    // belong to the caller.
    FieldReader& word(const char* field, std::string& out) {
        const std::string_view w = take(field);
        if (error_.empty()) out = std::string(w);
        return *this;
    }

    // The first problem, or "" when every field was read and nothing was left over.
    std::string problem() const {
        if (!error_.empty()) return error_;
        // Leftover words count as damage: a line with one field and the words "1 2" ends with
        // next_ at 1 and two words held.
        if (next_ < words_.size()) return "it has more than its fields";
        return "";
    }

  private:
    // Hands out the words in order. An empty view always comes with error_ set, since wordsOf
    // makes no empty words, so callers test error_ and not the view.
    std::string_view take(const char* field) {
        if (!error_.empty()) return {};
        if (next_ >= words_.size()) {
            error_ = "its " + std::string(field) + " is missing";
            return {};
        }
        return words_[next_++];
    }

    template <typename Int>
    FieldReader& inRange(const char* field, Int value, Int lo, Int hi, Int& out) {
        if (value < lo || value > hi) {
            error_ = outOfRange(field, shown(value), shown(lo), shown(hi));
            return *this;
        }
        // Written only after both checks, so a refused field leaves the caller's old value in
        // place.
        out = value;
        return *this;
    }

    static std::string outOfRange(const char* field, std::string_view value, const std::string& lo,
                                  const std::string& hi) {
        return "its " + std::string(field) + " " + std::string(value) + " is out of range (" + lo +
               " to " + hi + ")";
    }

    // Views into the text given to the constructor: that text must stay alive and unchanged as
    // long as the reader is used.
    std::vector<std::string_view> words_;
    std::size_t next_ = 0;
    std::string error_;
};

// A saved value as the recorder wrote it: its kind, key and value, tab-separated, and a
// value of its kind.
std::string readStoreLine(std::string_view rest, eng::SavedStore::Entry& entry) {
    const auto tab1 = rest.find('\t');
    // With no first tab, tab2 becomes npos as well, so the one test below covers both missing
    // separators.
    const auto tab2 = tab1 == std::string_view::npos ? tab1 : rest.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) return "its saved value line is cut short";
    entry.kind = std::string(rest.substr(0, tab1));
    // The line is split before its fields are unescaped, so a tab that unescaping puts into a key
    // or value is not taken for a separator. Later plain tabs belong to the value.
    entry.key = eng::unescapeField(rest.substr(tab1 + 1, tab2 - tab1 - 1));
    entry.value = eng::unescapeField(rest.substr(tab2 + 1));
    const std::string field = "saved value " + quoted(entry.key);
    if (entry.kind == "int") {
        // The number is parsed only to prove the text good; the entry keeps the text. An empty
        // value is reported as missing, and "5 6" as having more than its fields.
        std::int32_t ignored = 0;
        FieldReader reader(entry.value);
        reader.whole(field.c_str(), ignored, INT32_MIN, INT32_MAX);
        return reader.problem();
    }
    if (entry.kind == "float") {
        float ignored = 0;
        FieldReader reader(entry.value);
        reader.real(field.c_str(), ignored, -static_cast<double>(FLT_MAX), FLT_MAX);
        return reader.problem();
    }
    if (entry.kind == "string") return "";
    return "its " + field + " is of an unknown kind " + quoted(entry.kind);
}

}  // namespace

// On failure `error` says why, and `h` may be half filled and must not be used. Lines may come in
// any order; a repeated line overwrites the earlier one, except that saved values add up.
bool readReplayHeader(const std::string& text, ReplayHeader& h, std::string& error) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != REPLAY_MAGIC) {
        error = "it is not a replay of this game (no replay header)";
        return false;
    }
    // Starts from the defaults, so an optional line that is absent does not leave a value from
    // whatever `h` held before.
    h = ReplayHeader{};
    bool sawResume = false, sawOutcome = false;
    // The header ends at the first line that does not begin with the prefix, a blank one included;
    // what follows is not read here.
    while (std::getline(in, line) && line.rfind(HEADER_PREFIX, 0) == 0) {
        const std::string_view body = std::string_view(line).substr(HEADER_PREFIX.size());
        // Without a space, `space` is the body's size, so the rest is empty and not out of bounds.
        // "# resume" alone thus fails with its start frame missing.
        const std::size_t space = std::min(body.find(' '), body.size());
        const std::string_view what = body.substr(0, space);
        if (what == STORE_WORD) {
            eng::SavedStore::Entry entry;
            // substr throws when it starts past the end. For "# store" the body is 5 long and
            // space + 1 is 6, which min brings back to 5, giving an empty rest that is reported as
            // cut short.
            const std::string problem =
                readStoreLine(body.substr(std::min(space + 1, body.size())), entry);
            if (!problem.empty()) {
                error = "its header line " + quoted(line) + " is damaged: " + problem;
                return false;
            }
            h.store.push_back(std::move(entry));
            continue;
        }
        // The reader's words point into `line`, so it must be finished with before the next
        // getline overwrites them.
        FieldReader f(body.substr(space));
        int on = 0;
        std::string mode;
        std::string beyond;  // a problem past the fields' own ranges
        if (what == "version") {
            f.word("build", h.version);
        } else if (what == "resume") {
            f.whole("start frame", h.frame, 0, INT_MAX)
                .real("game clock", h.preciseTime, 0, MAX_CLOCK_SECONDS)
                .real("real clock", h.realtime, 0, MAX_CLOCK_SECONDS)
                .real("time scale", h.timeScale, 0, MAX_TIME_SCALE);
            // Set even when a field was bad, which does no harm: the problem check below returns
            // before the flag is looked at.
            sawResume = true;
        } else if (what == "random") {
            // The bounds are spelled as std::uint64_t because `out`, `lo` and `hi` must all deduce
            // the same Int; a plain 0 would not compile.
            f.whole("seed", h.seed, std::uint64_t{0}, UINT64_MAX)
                .whole("random-stream position", h.draws, std::uint64_t{0}, MAX_RANDOM_DRAWS);
        } else if (what == "axes") {
            f.real("horizontal axis", h.axisHorizontal, -1, 1)
                .real("vertical axis", h.axisVertical, -1, 1);
        } else if (what == "frame-time") {
            f.real("frame time", h.fixedDeltaTime, 0, eng::InputScript::MAX_FRAME_SECONDS);
            // real() accepts its bounds, so 0 passes there and has to be refused separately.
            if (!(h.fixedDeltaTime > 0)) beyond = "its frame time is not above 0";
        } else if (what == "autopilot") {
            f.whole("autopilot switch", on, 0, 1);
            // The menus of a recorded race press their choices when its rider was the computer.
            h.run.autopilot = h.run.menuAutopilot = on != 0;
        } else if (what == "rider") {
            // The computer rider's skill and nitro switch; a header without them rode as an
            // expert with nitro.
            std::string nitro;
            f.word("rider skill", mode).word("nitro switch", nitro);
            // The words are judged only when both were read; otherwise a missing switch would be
            // judged as an empty one.
            if (f.problem().empty() && !parseRiderSkill(mode, h.run.autopilotSkill))
                beyond = "its rider skill " + quoted(mode) + " is unknown";
            else if (f.problem().empty() && nitro != "on" && nitro != "off")
                beyond = "its nitro switch " + quoted(nitro) + " is neither on nor off";
            h.run.autopilotNitro = nitro != "off";
        } else if (what == "adverts") {
            f.word("adverts mode", mode);
            if (mode != "off" && mode != "house")
                beyond = "its adverts mode " + quoted(mode) + " is unknown";
            h.advertsOff = mode == "off";
        } else if (what == "interstitial-gap") {
            f.real("interstitial gap", h.run.secondsSinceInterstitial, -1, MAX_CLOCK_SECONDS);
        } else if (what == "help-cards-dismissed") {
            f.whole("police chase card switch", h.run.dontShowPoliceChaseAlert, 0, 1)
                .whole("smash card switch", h.run.dontShowSmashAlert, 0, 1);
        } else if (what == "race") {
            f.whole("game type", h.gameType, INT32_MIN, INT32_MAX)
                .whole("level", h.level, INT32_MIN, INT32_MAX);
        } else if (what == "outcome") {
            // Read as a plain int, so that the range is checked before the number becomes an
            // Outcome.
            int outcome = 0;
            f.whole("outcome", outcome, MIN_OUTCOME, MAX_OUTCOME)
                .whole("position", h.rank, INT32_MIN, INT32_MAX)
                .real("race time", h.timeTaken, 0, MAX_CLOCK_SECONDS)
                .whole("end frame", h.endFrame, 0, INT_MAX);
            h.reached = static_cast<Outcome>(outcome);
            sawOutcome = true;
        } else {
            // Skips the check below, where the words nobody took would be reported as more than
            // its fields.
            continue;  // a note of a later build's, or a comment
        }
        // The field's own problem comes first: when a field failed, `beyond` may have been worked
        // out from a value that was never read.
        std::string problem = f.problem();
        if (problem.empty()) problem = beyond;
        if (!problem.empty()) {
            error = "its header line " + quoted(line) + " is damaged: " + problem;
            return false;
        }
    }
    // Only these three lines are required. An empty version stands for a missing version line, as
    // a line without its word has already failed.
    if (h.version.empty() || !sawResume || !sawOutcome) {
        error = "its header is incomplete";
        return false;
    }
    // Start and end frame stand on different lines, so they can be compared only once the whole
    // header is read.
    return raceFitsAReplay(h, error);
}

bool raceFitsAReplay(const ReplayHeader& h, std::string& why) {
    if (h.endFrame < h.frame) {
        why = "its end frame " + std::to_string(h.endFrame) + " comes before its start frame " +
              std::to_string(h.frame);
        return false;
    }
    // Comes after the order check, so the difference is not negative. In a header read above both
    // frames lie in 0 to INT_MAX, so it cannot overflow either: frames 100 to 700 make 600.
    if (h.endFrame - h.frame > MAX_RACE_FRAMES) {
        why = "its race of " + std::to_string(h.endFrame - h.frame) +
              " frames is longer than a replay keeps (" + std::to_string(MAX_RACE_FRAMES) + ")";
        return false;
    }
    if (h.draws > MAX_RANDOM_DRAWS) {
        why = "its random-stream position " + std::to_string(h.draws) + " is out of range (0 to " +
              std::to_string(MAX_RANDOM_DRAWS) + ")";
        return false;
    }
    // Written as a negated "within bounds" so that a NaN clock, for which every comparison is
    // false, is refused too.
    if (!(h.preciseTime <= MAX_CLOCK_SECONDS && h.realtime <= MAX_CLOCK_SECONDS)) {
        why = "its clocks run past " + shown(MAX_CLOCK_SECONDS) + " seconds";
        return false;
    }
    return true;
}

}  // namespace tr
