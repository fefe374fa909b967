/*
 * Rides the bike by reading the world afresh each frame and turning it into a target lane, a
 * steering value, jumps and nitro. drive runs the steps, and their order matters because they
 * share ahead_, the list of obstacles: scanVehicles empties and fills it, scanHurdles and
 * giveUpPrey add to it, and laneClear and chooseLane read it. targetX lives on between frames;
 * hunts and pick-ups propose a lane in it, and chooseLane has the last word except during a pass
 * in the smash game. Distances called dz run along z from the bike, positive ahead.
 */
#include "vehicles/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/race_screens.h"
#include "vehicles/opponent.h"
#include "vehicles/pick_up_item.h"
#include "vehicles/player.h"
#include "vehicles/roll_on.h"

namespace tr {

namespace {

// Sideways extent of a hurdle: its collider when it has one, else its own x ± 1.
void hurdleSpan(const eng::GameObject& hurdle, float& lo, float& hi) {
    if (const auto* box = hurdle.getComponent<eng::BoxCollider>()) {
        const eng::Bounds b = box->bounds();
        lo = b.min().x;
        hi = b.max().x;
        return;
    }
    const float x = hurdle.transform.position().x;
    lo = x - 1;
    hi = x + 1;
}

// Both tests are strict, so a hurdle that only touches the bike's path is not in it. With the bike
// at x 0 its path is -1 to 1: a hurdle from 0.5 to 3 is in the way, one from 1 to 3 is not.
bool inPath(const eng::GameObject& hurdle, float bikeX, float minDz, float maxDz, float bikeZ) {
    if (!hurdle.activeInHierarchy()) return false;
    const float dz = hurdle.transform.position().z - bikeZ;
    if (dz <= minDz || dz >= maxDz) return false;
    float lo = 0, hi = 0;
    hurdleSpan(hurdle, lo, hi);
    return bikeX + Autopilot::BIKE_HALF_WIDTH > lo && bikeX - Autopilot::BIKE_HALF_WIDTH < hi;
}

// Walks the whole subtree and keeps inactive hurdles too, since the list is cached; whether a
// hurdle is active is asked each time the list is used.
void collectHurdles(eng::GameObject& obj, std::vector<eng::Ref<eng::GameObject>>& out) {
    if (obj.tag == Autopilot::HURDLE_TAG) out.emplace_back(obj);
    for (int i = 0; i < obj.childCount(); ++i) collectHurdles(*obj.child(i), out);
}

}  // namespace

const char* riderSkillName(RiderSkill skill) {
    switch (skill) {
        case RiderSkill::Novice:
            return "novice";
        case RiderSkill::Club:
            return "club";
        case RiderSkill::Expert:
            break;
    }
    return "expert";
}

// The match is exact, case included, and skill is left untouched when no name fits.
bool parseRiderSkill(const std::string& name, RiderSkill& skill) {
    for (RiderSkill s : {RiderSkill::Novice, RiderSkill::Club, RiderSkill::Expert}) {
        if (name != riderSkillName(s)) continue;
        skill = s;
        return true;
    }
    return false;
}

bool Autopilot::personIsDriving() {
    return eng::Input::getAxis("Horizontal") != 0 || eng::Input::getAxis("Vertical") != 0;
}

void Autopilot::dismissHelpCard(GamePlay& race) {
    // After a tap the card gets HELP_RETAP_FRAMES to close: tapped in frame 100, it is tapped
    // again from frame 130 if still open.
    if (!race.helpCardOpen() || eng::Time::frameCount < nextHelpTap_) return;
    eng::GameObject* resume = race.helpResume.get();
    if (!resume) {
        eng::log("Autopilot: the help card has no resume button to press");
        return;
    }
    // The tap lands in the middle of the button's screen rectangle: x 100 and width 200 give 200.
    const eng::Rect r = eng::rectOf(*resume).screenRect();
    eng::Engine::current().injectTap(eng::Vec2(r.x + r.w / 2, r.y + r.h / 2));
    nextHelpTap_ = eng::Time::frameCount + HELP_RETAP_FRAMES;
}

void Autopilot::takeContinue() {
    // The hook may be unset, in which case there is nothing to take.
    if (RaceScreens::takeContinue) RaceScreens::takeContinue();
}

bool Autopilot::drive(Player& bike, GamePlay& race) {
    if (personIsDriving()) return false;
    if (race.raceStatus == RaceStatus::Over) return true;
    race.pressThrottle();
    // The prey is chosen before the scan, because scanVehicles leaves it out of the obstacles. The
    // hurdles come after the vehicles, because scanVehicles starts by clearing the list both write
    // to.
    choosePrey(bike, race);
    scanVehicles(bike, race);
    refreshHurdles(race);
    scanHurdles(bike);
    float pickUpX = 0;
    // The smash game's pick-ups give no boost and no fuel, and riding for them meets car backs.
    const bool ridesForPickUps =
        skill != RiderSkill::Novice && race.gameType != GameType::SmashAndCrash;
    // Pick-ups only set the lane when nothing is hunted. When no case here applies, targetX keeps
    // its value from the last frame and the rider holds its lane.
    if (!prey_ && ridesForPickUps) {
        if (reachablePickUp(bike, race, pickUpX))
            targetX = pickUpX;
        else if (skill == RiderSkill::Expert && race.fuel <= Player::FUEL_LOW)
            // Low on fuel, with no can in reach: from the middle a can on any lane comes in
            // reach sooner than from an edge.
            targetX = (laneLow(race) + laneHigh(race)) * 0.5f;
    }
    // A failed pass puts the car back among the obstacles before chooseLane runs, so the new lane
    // already avoids it. In the other games chooseLane starts from the lane proposed above and
    // keeps it if it is clear.
    if (!passingPrey(bike, race)) targetX = chooseLane(bike, race);
    race.steer(steering(bike));
    // Outside a running race the rider still holds throttle and steering, but does not jump or go
    // on to the nitro choices below.
    if (race.raceStatus != RaceStatus::Running) return true;
    if (hurdleAhead(bike)) bike.jump();
    if (race.gameType == GameType::Rally || race.gameType == GameType::KnockOut)
        raceNitro(bike, race);
    else if (laneClear(bike.transform().position().x, false))
        useNitro(race);
    return true;
}

void Autopilot::raceNitro(const Player& bike, GamePlay& race) {
    // Asked before the skill is looked at, since the call also advances the frame count that the
    // expert's plan relies on.
    const bool tailed = rivalTailed(bike, race);
    if (skill == RiderSkill::Club) {
        useNitro(race);
        return;
    }
    if (skill == RiderSkill::Expert && expertWantsNitro(bike, race, tailed)) useNitro(race);
}

bool Autopilot::expertWantsNitro(const Player& bike, const GamePlay& race, bool tailed) const {
    if (race.nitroCount <= 0 || race.nitro > 0) return false;
    // Checks the lane being steered for, not the one under the bike, as the boost will mostly be
    // ridden there.
    if (!laneClear(targetX, false)) return false;
    // Last in the knock-out is no time to wait for a straight.
    if (race.gameType == GameType::KnockOut && bike.rank > race.totalOpponents) return true;
    if (inOrNearBend(bike, race)) return false;
    if (race.fuel <= LOW_FUEL) return true;
    // The distance left in the whole race. With 3 laps of 2000 and 4500 ridden, 1500 are left: two
    // charges open a window of 1800, so nitro may go, while a single charge waits until 900 are
    // left.
    const float left =
        static_cast<float>(race.totalLaps) * static_cast<float>(race.lapLength) - bike.distance;
    // A rival just ahead still fights a pass until it has been tailed a while.
    return left <= FINAL_DASH * static_cast<float>(race.nitroCount) && (tailFrames_ == 0 || tailed);
}

bool Autopilot::inOrNearBend(const Player& bike, const GamePlay& race) {
    const float d = bike.distance;
    // For a bend from 1000 to 1300 this holds from just past 880 until just before 1300.
    return race.bendStartDistance - d < BEND_CAUTION && race.bendEndDistance - d > 0;
}

// A rival close ahead on the screen, counted in frames while it stays there.
bool Autopilot::rivalTailed(const Player& bike, const GamePlay& race) {
    bool close = false;
    if (race.opponentsParent) {
        const float myZ = bike.transform().position().z;
        const eng::GameObject& parent = *race.opponentsParent;
        for (int i = 0; i < parent.childCount() && !close; ++i) {
            const eng::GameObject* child = parent.child(i);
            if (!child->activeSelf()) continue;
            const float dz = child->transform.position().z - myZ;
            if (dz > 0 && dz < TAIL_RANGE) close = true;
        }
    }
    // The count does not record which rival is close, so it runs on when one takes another's
    // place. A single frame with nobody in range sends it back to zero; the result turns true at
    // the 660th frame in a row.
    tailFrames_ = close ? tailFrames_ + 1 : 0;
    return tailFrames_ >= TAIL_FRAMES;
}

void Autopilot::choosePrey(const Player& bike, GamePlay& race) {
    // prey_ is a plain pointer, so it is dropped and chosen anew each frame rather than carried
    // over.
    prey_ = nullptr;
    if (race.gameType == GameType::HP) huntPoliceTarget(bike, race);
    if (race.gameType == GameType::SmashAndCrash) huntSmashCar(bike, race);
}

// Rams the target from behind: each entry into it costs it health, and the bump drops the
// bike back out of it for the next one.
void Autopilot::huntPoliceTarget(const Player& bike, GamePlay& race) {
    const auto* target =
        race.targetOpponent ? race.targetOpponent->getComponent<Opponent>() : nullptr;
    // Leaving here keeps prey_ empty, so a target without health left is treated as an ordinary
    // obstacle if scanVehicles finds it.
    if (!target || !race.targetOpponent->activeSelf() || target->health <= 0) return;
    prey_ = race.targetOpponent.get();
    const eng::Vec3 t = target->transform().position();
    // Negative when the target is behind. drive has already pressed the throttle by now, so a cut
    // below comes after that press within the same frame.
    const float dz = t.z - bike.transform().position().z;
    targetX = std::clamp(t.x, laneLow(race), laneHigh(race));
    // A novice holds the throttle and overshoots; the others let the target come back.
    if (dz < TARGET_BEHIND && skill != RiderSkill::Novice && bike.speed.z >= STALLED_SPEED)
        race.cutThrottle();
    if (dz > TARGET_NITRO_AHEAD && race.raceStatus == RaceStatus::Running) useNitro(race);
}

// The nearest intact car ahead with room beside it, passed on the nearer side close enough
// for the blades.
void Autopilot::huntSmashCar(const Player& bike, const GamePlay& race) {
    if (!race.opponentsParent || bike.isKnockedOut == 1) return;
    const eng::Vec3 me = bike.transform().position();
    // A novice goes only for the cars close ahead; the others pick theirs from afar.
    const float lookAhead =
        skill == RiderSkill::Novice ? NOVICE_SMASH_LOOK_AHEAD : SMASH_LOOK_AHEAD;
    std::vector<std::pair<float, const eng::GameObject*>> cars;
    for (const auto* child : race.opponentsParent->children()) {
        if (!child->activeSelf()) continue;
        const auto* box = child->getComponent<eng::BoxCollider>();
        const auto* car = child->getComponent<Opponent>();
        // The collider is needed again below, where its width sets how far beside the car the bike
        // must pass.
        if (!box || !box->enabled || !car || (car->rollOn && car->rollOn->rollFlag)) continue;
        const float dz = child->transform.position().z - me.z;
        if (dz <= SMASH_LOOK_BEHIND || dz >= lookAhead) continue;
        if (skill == RiderSkill::Novice &&
            std::fabs(child->transform.position().x - me.x) > NOVICE_SMASH_REACH)
            continue;
        cars.emplace_back(dz, child);
    }
    // Cars at the same distance keep their order under the parent, so the choice between them does
    // not depend on the sort.
    std::stable_sort(cars.begin(), cars.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const float lo = laneLow(race);
    const float hi = laneHigh(race);
    for (const auto& nearest : cars) {
        const eng::GameObject* car = nearest.second;
        const auto* box = car->getComponent<eng::BoxCollider>();
        // Measured from the car's middle to the bike's. A car 2 wide gives 1 + 0.95 = 1.95, so
        // with the car at x 4 and the bike at 0 the pass runs at 2.05. The blades reach 1.5 from
        // the bike's middle and so cut 0.55 into the car.
        const float gap = box->bounds().size().x * 0.5f + BLADE_SIDE_GAP;
        const float carX = car->transform.position().x;
        float side = me.x < carX ? -1.0f : 1.0f;
        // The nearer side is swapped once if it falls outside the band; the far side is then
        // checked in turn, and a car that fails on both is skipped for the next nearest.
        if (carX + side * gap < lo || carX + side * gap > hi) side = -side;
        const float x = carX + side * gap;
        // A car at the road's edge leaves no room to pass it on the blades.
        if (x < lo || x > hi) continue;
        prey_ = car;
        targetX = x;
        return;
    }
}

bool Autopilot::passingPrey(const Player& bike, const GamePlay& race) {
    if (race.gameType != GameType::SmashAndCrash || !prey_) return false;
    const float dz = prey_->transform.position().z - bike.transform().position().z;
    // The look-ahead moves with the car: at 20 ahead, obstacles up to 32 matter; once level with
    // it, only those up to 12.
    if (laneClear(targetX, false, dz + SMASH_PASS_BEYOND)) return true;
    giveUpPrey(bike);
    return false;
}

void Autopilot::giveUpPrey(const Player& bike) {
    const eng::Vec3 p = prey_->transform.position();
    const float dz = p.z - bike.transform().position().z;
    prey_ = nullptr;
    // scanVehicles skipped this car while it was prey, so it is added by hand within the same
    // range. It counts as closing by default and blocks its lane at full range.
    if (dz > LOOK_BESIDE && dz < LOOK_AHEAD) ahead_.push_back({p.x, dz});
}

// Compares last frame's racers with the parent they have now, so racers_ may be rebuilt only at
// the end; refilled earlier, it would no longer show who left. Each leaver is stored once, and
// references that have gone empty are removed.
void Autopilot::keepDroppedRacers(const eng::GameObject& parent) {
    for (const auto& racer : racers_) {
        if (!racer || racer->parent() == &parent) continue;
        if (std::find(dropped_.begin(), dropped_.end(), racer) == dropped_.end())
            dropped_.push_back(racer);
    }
    dropped_.erase(
        std::remove_if(dropped_.begin(), dropped_.end(), [](const auto& r) { return !r; }),
        dropped_.end());
    racers_.clear();
    for (int i = 0; i < parent.childCount(); ++i) racers_.emplace_back(*parent.child(i));
}

void Autopilot::scanVehicles(const Player& bike, const GamePlay& race) {
    ahead_.clear();
    if (!race.opponentsParent) return;
    const eng::Vec3 me = bike.transform().position();
    const eng::GameObject& parent = *race.opponentsParent;
    keepDroppedRacers(parent);
    // Last frame's sightings move to seenBefore_ before the new ones are gathered; the swap also
    // lets both lists keep their storage.
    seenBefore_.swap(seen_);
    seen_.clear();
    const bool lapRace = race.gameType == GameType::Rally || race.gameType == GameType::KnockOut;
    auto look = [&](const eng::GameObject* vehicle) {
        if (!vehicle->activeSelf() || vehicle == prey_) return;
        const eng::Vec3 p = vehicle->transform.position();
        const float dz = p.z - me.z;
        if (dz <= LOOK_BESIDE || dz >= LOOK_AHEAD) return;
        seen_.push_back({vehicle, dz});
        // In the target games every car counts: touching traffic busts the bike.
        bool closing = true;
        // A vehicle with no sighting last frame stays marked as closing, the cautious choice. In a
        // lap race one that went from 30 to 29.97 ahead closes by 0.03 and counts; one that went
        // to 29.99 does not.
        for (const Seen& s : seenBefore_)
            if (s.vehicle == vehicle && lapRace) closing = s.dz - dz > CLOSING_PER_FRAME;
        ahead_.push_back({p.x, dz, closing});
    };
    for (int i = 0; i < parent.childCount(); ++i) look(parent.child(i));
    for (const auto& racer : dropped_) look(racer.get());
}

bool Autopilot::laneClear(float x, bool changing, float farthest) const {
    const float nearest = changing ? LOOK_BESIDE : 0.0f;
    // An obstacle blocks only if it is within both the distance range and the lane's width. For a
    // lane at x 4, one at x 6 is in it and one at 6.5 is just out. One that is not closing blocks
    // at 10 ahead but not at 30.
    return std::none_of(ahead_.begin(), ahead_.end(), [&](const Obstacle& o) {
        return o.dz > nearest && o.dz < farthest && (o.closing || o.dz < NEAR_BLOCK) &&
               std::fabs(o.x - x) < PATH_HALF_WIDTH;
    });
}

float Autopilot::laneLow(const GamePlay& race) {
    return race.minX + EDGE_MARGIN;
}

float Autopilot::laneHigh(const GamePlay& race) {
    // On a road narrower than twice the margin the high edge would fall below the low one, and
    // std::clamp needs them in order. With minX 0 and maxX 4 both edges become 3.
    return std::max(laneLow(race), race.maxX - EDGE_MARGIN);
}

float Autopilot::chooseLane(const Player& bike, const GamePlay& race) const {
    const float lo = laneLow(race);
    const float hi = laneHigh(race);
    const float x = bike.transform().position().x;
    const float kept = std::clamp(targetX, lo, hi);
    // The present lane is checked without the space beside the bike, so a vehicle alongside does
    // not by itself drive the rider out of it.
    if (laneClear(kept, false)) return kept;
    // Try the lanes across the road, nearest first; if all are blocked, the one whose first
    // vehicle is farthest away.
    float best = kept;
    float bestCost = INFINITY;
    float freest = kept;
    float freestDz = -INFINITY;
    // The choices are spread evenly with both edges included: a band from -7 to 7 gives -7, -3.5,
    // 0, 3.5 and 7.
    for (int i = 0; i < LANE_CHOICES; ++i) {
        const float lane = LANE_CHOICES == 1
                               ? (lo + hi) * 0.5f
                               : lo + (hi - lo) * static_cast<float>(i) / (LANE_CHOICES - 1);
        if (laneClear(lane, true)) {
            // Cost is the sideways way from where the bike is now, not from its old target. On a
            // tie the lane with the lower x, tried first, stays.
            const float cost = std::fabs(lane - x);
            if (cost < bestCost) {
                bestCost = cost;
                best = lane;
            }
            continue;
        }
        // Looks at every obstacle in the lane, closing or not, so blocked lanes are compared by
        // the first thing standing in them.
        float firstDz = INFINITY;
        for (const Obstacle& o : ahead_)
            if (std::fabs(o.x - lane) < PATH_HALF_WIDTH) firstDz = std::min(firstDz, o.dz);
        if (firstDz > freestDz) {
            freestDz = firstDz;
            freest = lane;
        }
    }
    // The cost is still infinite only if no lane was clear.
    return std::isinf(bestCost) ? freest : best;
}

float Autopilot::steering(const Player& bike) const {
    const float error = targetX - bike.transform().position().x;
    // Proportional up to the limit: an error of 0.75 is half of STEER_FULL_ERROR and steers 0.5 ×
    // 1.33 = 0.665; from 1.5 on it is the full 1.33.
    return std::clamp(error / STEER_FULL_ERROR, -1.0f, 1.0f) * STEER_MAX;
}

void Autopilot::refreshHurdles(const GamePlay& race) {
    const eng::Ref<eng::GameObject>* slots[] = {&race.road_111, &race.road_222, &race.road_333};
    for (size_t i = 0; i < blocks_.size(); ++i) {
        BlockHurdles& cached = blocks_[i];
        // Road blocks are recycled, never changed: a block's hurdles are gathered once.
        if (cached.block == *slots[i]) continue;
        cached.block = *slots[i];
        // Cleared even when the slot is now empty, so that hurdles of the block that left do not
        // linger in the cache.
        cached.hurdles.clear();
        if (cached.block) collectHurdles(*cached.block, cached.hurdles);
    }
}

void Autopilot::scanHurdles(const Player& bike) {
    const float myZ = bike.transform().position().z;
    // A hurdle is entered by its middle x and counts as closing. The jump test is finer and uses
    // the hurdle's sideways extent, so a wide hurdle can call for a jump without blocking the lane
    // here.
    auto add = [&](const eng::GameObject& hurdle) {
        if (!hurdle.activeInHierarchy()) return;
        const eng::Vec3 p = hurdle.transform.position();
        const float dz = p.z - myZ;
        if (dz > 0 && dz < LOOK_AHEAD) ahead_.push_back({p.x, dz});
    };
    for (const BlockHurdles& cached : blocks_)
        for (const auto& hurdle : cached.hurdles)
            if (hurdle) add(*hurdle);
    // Hurdles can also stand as roots of the world, outside the road blocks; for these only the
    // root's own tag is looked at.
    for (const auto& root : bike.gameObject().world().roots())
        if (root->tag == HURDLE_TAG) add(*root);
}

bool Autopilot::reachablePickUp(const Player& bike, const GamePlay& race, float& x) const {
    // With room in the tank fuel comes first: a long race is lost on fuel, not on coins.
    const bool wantsFuel =
        skill == RiderSkill::Expert && race.fuel <= Player::FUEL_CAP - Player::FUEL_PICK_UP;
    // Each search starts with the look-ahead as its nearest distance, so the same comparison that
    // finds the nearest also shuts out what lies too far.
    PickUpChoice fuel{PICK_UP_LOOK_AHEAD};
    PickUpChoice any{PICK_UP_LOOK_AHEAD};
    nearestPickUps(bike, race, wantsFuel, fuel, any);
    // Fuel wins even when another pick-up is nearer; with no can in reach the rider falls back on
    // whatever is.
    const PickUpChoice& chosen = wantsFuel && fuel.found ? fuel : any;
    if (!chosen.found) return false;
    x = chosen.x;
    return true;
}

void Autopilot::nearestPickUps(const Player& bike, const GamePlay& race, bool withFuel,
                               PickUpChoice& fuel, PickUpChoice& any) const {
    const eng::Vec3 me = bike.transform().position();
    const float lo = laneLow(race);
    const float hi = laneHigh(race);
    const float reach = skill == RiderSkill::Expert ? PICK_UP_REACH : CLUB_PICK_UP_REACH;
    const auto& roots = bike.gameObject().world().roots();
    for (size_t place = 0; place < roots.size(); ++place) {
        const auto& root = roots[place];
        // A root with no children holds no pick-ups: skip its component search.
        if (!root->activeSelf() || root->childCount() == 0 || !holdsPickUps(place, *root)) continue;
        for (int i = 0; i < root->childCount(); ++i) {
            const eng::GameObject* item = root->child(i);
            if (!item->activeSelf() || item->pendingDestroy()) continue;
            const eng::Vec3 p = item->transform.position();
            const float dz = p.z - me.z;
            // The sideways limit grows with distance: 50 ahead, an expert reaches 5 to either side
            // and a club rider 1.5.
            if (dz <= 0 || p.x < lo || p.x > hi || std::fabs(p.x - me.x) > dz * reach) continue;
            const bool isFuel = withFuel && item->tag == FUEL_TAG;
            // The lane check walks all obstacles, so it is made only for an item that would
            // improve one of the two choices. It covers the first LOOK_AHEAD units, even for an
            // item farther off.
            const bool nearer = !(dz >= any.nearest) || (isFuel && !(dz >= fuel.nearest));
            if (!nearer || !laneClear(p.x, true)) continue;
            // A can competes in both searches, each against its own nearest: with a coin at 40 and
            // a can at 70, any stays at 40 and fuel becomes 70.
            for (PickUpChoice* c : {&any, isFuel ? &fuel : nullptr}) {
                if (!c || dz >= c->nearest) continue;
                c->nearest = dz;
                c->x = p.x;
                c->found = true;
            }
        }
    }
}

bool Autopilot::holdsPickUps(size_t place, const eng::GameObject& root) const {
    if (knownRoots_.size() <= place) knownRoots_.resize(place + 1);
    KnownRoot& known = knownRoots_[place];
    // Entries go by place in the root list, so when roots shift the pointer no longer matches and
    // the entry is looked up afresh. A new entry has no root and fails the same test.
    if (known.root.get() != &root || known.components != root.components().size()) {
        known.root = eng::Ref<const eng::GameObject>(root);
        known.components = root.components().size();
        known.pickUps = root.getComponent<PickUpItem>() != nullptr;
    }
    return known.pickUps;
}

bool Autopilot::hurdleAhead(const Player& bike) {
    // With vertical speed the bike is already in a jump or a fall, so no new one is asked for.
    if (bike.yVel != 0) return false;
    const eng::Vec3 me = bike.transform().position();
    // At a speed of 1 the reach is 30 and hurdles between 2 and 30 ahead trigger the jump. At 0.05
    // it is 1.5, below JUMP_TOO_LATE, so there is no range left to check. Rolling backwards counts
    // as standing.
    const float reach = std::max(bike.speed.z, 0.0f) * JUMP_LEAD_FRAMES;
    if (reach <= JUMP_TOO_LATE) return false;
    for (const BlockHurdles& cached : blocks_)
        for (const auto& hurdle : cached.hurdles)
            if (hurdle && inPath(*hurdle, me.x, JUMP_TOO_LATE, reach, me.z)) return true;
    for (const auto& root : bike.gameObject().world().roots()) {
        if (root->tag == HURDLE_TAG && inPath(*root, me.x, JUMP_TOO_LATE, reach, me.z)) return true;
    }
    return false;
}

// The nitro choices above all end here, so the permission, the novice's ban and the stock are
// checked in one place. Callers may ask every frame: while nitro is above zero no further charge
// is spent.
void Autopilot::useNitro(GamePlay& race) const {
    if (!nitroAllowed || skill == RiderSkill::Novice) return;
    if (race.nitro > 0 || race.nitroCount <= 0) return;
    // The smash game's charges give no boost; the rider keeps them.
    if (race.gameType == GameType::SmashAndCrash) return;
    race.spendNitro();
}

}  // namespace tr
