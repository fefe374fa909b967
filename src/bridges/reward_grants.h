#pragma once
// Rewarded unlocks between the screens and the advertising controller. A screen that offers a
// video writes its request line to the log; the controller reads it there, shows the video and,
// once it has been watched, calls the screen's grant operation by name. Screens offer their
// grant operations here for as long as they can take a grant. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace tr {

// A request line, read back: what is asked for, and for which level or vehicle.
struct RewardRequest {
    enum class Kind { Level, Vehicle };
    Kind kind = Kind::Level;
    int number = 0;
    std::string line;
};

// "WV_UN_" + level, or "req to unlock veh " + vehicle; anything else is no request.
std::optional<RewardRequest> parseRewardRequest(std::string_view line);

class RewardGrants {
  public:
    using Id = std::uint64_t;
    // The grant operations, by the names the requests are answered with.
    static constexpr char LEVEL_BUTTON[] = "ButtonResponderLevel.OnRewaredAdUnlockLevel";
    static constexpr char RACE_COMPLETE[] = "RaceComplete.OnRewarded";
    static constexpr char VEHICLE[] = "VehicleRewardVidoHandler.OnRewardUnlockVehicle";
    // The scene whose level request the race completion screen answers.
    static constexpr char RACE_SCENE[] = "GamePlay";

    // `number` is the level or vehicle the operation grants. Returns the id to withdraw with.
    static Id offer(std::string operation, int number, std::function<void()> grant);
    static void withdraw(Id id);
    // Calls the operation offered for that number; false (with a log line) when none is.
    static bool grant(std::string_view operation, int number);
    // The operation that answers a request made in a scene.
    static std::string_view operationFor(const RewardRequest& request, std::string_view scene);

  private:
    struct Offer {
        Id id;
        std::string operation;
        int number;
        std::function<void()> grant;
    };
    static std::vector<Offer>& offers();
};

// Offers a grant operation for its own lifetime: a member of the screen that takes the grant.
class RewardGrantOffer {
  public:
    RewardGrantOffer() = default;
    RewardGrantOffer(std::string operation, int number, std::function<void()> grant)
        : id_(RewardGrants::offer(std::move(operation), number, std::move(grant))) {}
    ~RewardGrantOffer() { RewardGrants::withdraw(id_); }
    RewardGrantOffer(const RewardGrantOffer&) = delete;
    RewardGrantOffer& operator=(const RewardGrantOffer&) = delete;

  private:
    RewardGrants::Id id_ = 0;
};

// Reads the log for request lines and keeps them until the controller takes them. Worker
// threads write to the log too, hence the lock.
class RewardRequestWatcher : public eng::LogSink {
  public:
    void write(std::string_view line) override;
    std::optional<RewardRequest> take();

  private:
    std::mutex mutex_;
    std::vector<RewardRequest> pending_;
};

}  // namespace tr
