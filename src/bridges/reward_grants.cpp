/*
 * Turns log lines into reward requests and matches each request to a screen's grant operation.
 * RewardRequestWatcher parses lines as they are logged and queues the requests under its lock, and
 * take hands them out oldest first. operationFor names the operation for a request and scene, and
 * grant calls the offer registered under that name and number. Offers live in one static list that
 * has no lock.
 */
#include "bridges/reward_grants.h"

#include <algorithm>
#include <charconv>

namespace tr {
namespace {

constexpr std::string_view LEVEL_REQUEST = "WV_UN_";
constexpr std::string_view VEHICLE_REQUEST = "req to unlock veh ";

// The whole rest of the line is one whole number.
std::optional<int> numberAfter(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = line.substr(prefix.size());
    int value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // from_chars takes no leading space or plus sign and reports overflow in ec; end catches
    // leftovers. "WV_UN_12" gives 12, while "WV_UN_12b" and a bare "WV_UN_" give nothing.
    if (ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<RewardRequest> parseRewardRequest(std::string_view line) {
    if (auto level = numberAfter(line, LEVEL_REQUEST))
        return RewardRequest{RewardRequest::Kind::Level, *level, std::string(line)};
    if (auto vehicle = numberAfter(line, VEHICLE_REQUEST))
        return RewardRequest{RewardRequest::Kind::Vehicle, *vehicle, std::string(line)};
    return std::nullopt;
}

std::vector<RewardGrants::Offer>& RewardGrants::offers() {
    static std::vector<Offer> list;
    return list;
}

RewardGrants::Id RewardGrants::offer(std::string operation, int number,
                                     std::function<void()> grant) {
    // Ids start at 1, so 0 stands for no offer and withdrawing it removes nothing.
    static Id last = 0;
    if (!grant) {
        eng::log("RewardGrants: ignoring an offer of " + operation + " without an operation");
        return 0;
    }
    offers().push_back({++last, std::move(operation), number, std::move(grant)});
    return last;
}

void RewardGrants::withdraw(Id id) {
    std::erase_if(offers(), [id](const Offer& o) { return o.id == id; });
}

bool RewardGrants::grant(std::string_view operation, int number) {
    const auto& list = offers();
    // The oldest offer wins when two share a name and number.
    const auto it = std::find_if(list.begin(), list.end(), [&](const Offer& o) {
        return o.operation == operation && o.number == number;
    });
    if (it == list.end()) {
        eng::log("RewardGrants: nothing offers " + std::string(operation) + " for " +
                 std::to_string(number) + "; the reward is not given");
        return false;
    }
    // A copy: the grant may load a scene whose screens withdraw their offers.
    const std::function<void()> call = it->grant;
    eng::log("RewardGrants: reward given through " + std::string(operation) + " for " +
             std::to_string(number));
    call();
    return true;
}

// Vehicle requests ignore the scene; a level request matches any scene name containing RACE_SCENE,
// so "GamePlay2" would also go to RACE_COMPLETE.
std::string_view RewardGrants::operationFor(const RewardRequest& request, std::string_view scene) {
    if (request.kind == RewardRequest::Kind::Vehicle) return VEHICLE;
    return scene.find(RACE_SCENE) != std::string_view::npos ? RACE_COMPLETE : LEVEL_BUTTON;
}

// Writes nothing to the log itself: this runs inside a log write.
void RewardRequestWatcher::write(std::string_view line) {
    // Parsing before locking keeps ordinary log lines from waiting on the lock.
    auto request = parseRewardRequest(line);
    if (!request) return;
    const std::lock_guard lock(mutex_);
    pending_.push_back(std::move(*request));
}

std::optional<RewardRequest> RewardRequestWatcher::take() {
    const std::lock_guard lock(mutex_);
    if (pending_.empty()) return std::nullopt;
    RewardRequest first = std::move(pending_.front());
    pending_.erase(pending_.begin());
    return first;
}

}  // namespace tr
