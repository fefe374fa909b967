// Player: what the bike's trigger volume does to and with what it touches: vehicles, road
// objects, borders and hurdles, pick-ups and checkpoints.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/road_units.h"
#include "race/sound_base.h"
#include "vehicles/checkpoint.h"
#include "vehicles/opponent.h"
#include "vehicles/player.h"
#include "vehicles/roll_on.h"

namespace tr {

namespace {

// Turns each contact of the bike's trigger box into its effect on speed, health, vehicles and the
// race. OnTriggerEnter sorts contacts, first by Opponent component and then by tag, and passes
// them to hitVehicle, hitObstacle, pickUp or takeCheckpoint. hitVehicle branches again on the game
// type, since the same bump costs health in one mode and ends the run in another. Crashes are
// recorded in the static flags sideHitFlag and opponentHitFlag, which stay set until
// clearCrashFlags or a new Player resets them. restartAfterCrash then finds a free x on the road
// and opens a grace period in which vehicle hits cost no health.
constexpr char ROAD_OBJECT_TAG[] = "RoadObject";
constexpr char BORDER_TAG[] = "Border";
constexpr char HURDLE_TAG[] = "Hurdle";
constexpr char COIN_TAG[] = "Coin";
constexpr char FUEL_TAG[] = "Fuel";
constexpr char NITRO_TAG[] = "Nitro";
constexpr char CHECKPOINT_TAG[] = "Checkpoint";

// Takes a pointer to a SoundBase member, so the clip is looked up on the live instance at the
// moment of playing. Without an instance the call is silent, and callers need no check of their
// own.
void playSound(eng::AudioClipPtr SoundBase::*clip) {
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->*clip);
}

bool lapRace(const GamePlay& race) {
    return race.gameType == GameType::Rally || race.gameType == GameType::KnockOut;
}

float colliderLength(const eng::BoxCollider& c) {
    return c.bounds().size().z;
}

}  // namespace

// Rolls the vehicle away from the bike: a bike on its left sends it right. A vehicle without a
// RollOn component stays as it is.
void Player::throwAway(Opponent& vehicle, bool bikeIsLeft) {
    auto* roll = vehicle.getComponent<RollOn>();
    if (!roll) return;
    if (bikeIsLeft)
        roll->rollRight();
    else
        roll->rollLeft();
}

// Tells an end-on contact from a side one by comparing the z distance of the centres with a share
// of the two half lengths. A bike 2 long and a vehicle 4 long give half = 3, so the contact is
// end-on when the distance exceeds VERTICAL_SHARE * 3. The sign of dz does not matter; callers
// work out for themselves who is in front.
bool Player::isVertical(float dz, float bikeLength, float vehicleLength) {
    const float half = 0.5f * bikeLength + 0.5f * vehicleLength;
    eng::log("vet " + std::to_string(dz));
    eng::log("boxLength " + std::to_string(half));
    return std::fabs(dz) > VERTICAL_SHARE * half;
}

// The result never exceeds FUEL_CAP, so a nearly full tank gains less than FUEL_PICK_UP.
float Player::fuelAfterPickUp(float fuel) {
    return std::min(fuel + FUEL_PICK_UP, FUEL_CAP);
}

// Without a box collider the size is zero: effects then appear at the bike's own position, and
// isVertical works from the vehicle's length alone.
eng::Vec3 Player::colliderSize() const {
    const auto* box = getComponent<eng::BoxCollider>();
    return box ? box->bounds().size() : eng::Vec3(0);
}

// The effect is created at a world position and then parented to the bike, so it travels along
// with it. An unset template is skipped.
void Player::attachEffect(const eng::Template& effect, const eng::Vec3& at) {
    if (!effect) return;
    effect.instantiate(at).setParent(&gameObject(), true);
}

void Player::OnTriggerEnter(eng::BoxCollider& other) {
    GamePlay* race = GamePlay::agent;
    // Once the race is over or winFlag is 1, contacts change nothing more, so a finished result
    // cannot be altered by a late hit or pick-up.
    if (!race || race->raceStatus == RaceStatus::Over || race->winFlag == 1) return;
    eng::GameObject& obj = other.gameObject();
    // The component is tested before the tag, so a vehicle is handled as a vehicle whatever tag it
    // carries.
    if (auto* vehicle = obj.getComponent<Opponent>()) {
        hitVehicle(*race, *vehicle, other);
        return;
    }
    const std::string& tag = obj.tag;
    if (tag == ROAD_OBJECT_TAG || tag == BORDER_TAG) {
        hitObstacle(*race, false);
    } else if (tag == HURDLE_TAG) {
        // A bike at or above HURDLE_CLEAR_HEIGHT passes over the hurdle without any effect.
        if (transform().position().y < HURDLE_CLEAR_HEIGHT) hitObstacle(*race, true);
    } else if (tag == COIN_TAG || tag == FUEL_TAG || tag == NITRO_TAG) {
        pickUp(*race, obj);
    } else if (tag == CHECKPOINT_TAG) {
        takeCheckpoint(*race, other);
    }
}

// Clearing triggerFlag re-arms the vehicle: hitPoliceTarget takes health from it only while the
// flag is 0, so each new contact counts once. This runs even after the race is over.
void Player::OnTriggerExit(eng::BoxCollider& other) {
    if (auto* vehicle = other.gameObject().getComponent<Opponent>()) vehicle->triggerFlag = 0;
}

void Player::hitVehicle(GamePlay& race, Opponent& vehicle, const eng::BoxCollider& other) {
    const float bikeZ = transform().position().z;
    // Forward is +z, so a smaller z means the bike runs into the vehicle's back. Equal z counts as
    // not behind.
    const bool behind = bikeZ < vehicle.transform().position().z;
    if (behind) {
        eng::log("oppHit: " + vehicle.gameObject().name);
        if (eng::Random::range(0, 2) == 0) playSound(&SoundBase::horn);
    } else {
        // The vehicle is shoved left or right at random. This happens before the mode handlers
        // below, which read its position again and so decide left or right from the shoved place.
        const float side = eng::Random::range(0, 2) == 0 ? BUMP_SHOVE : -BUMP_SHOVE;
        vehicle.transform().translate(eng::Vec3(side, 0, 0));
    }
    // The lap race exchanges speeds first and then moves the vehicle out of the bike. The police
    // and smash modes use their own handlers and do not call separateFrom.
    if (lapRace(race)) {
        bumpLapRace(race, vehicle, behind);
        separateFrom(vehicle, other);
    }
    if (race.gameType == GameType::HP) hitPoliceTarget(race, vehicle, colliderLength(other));
    if (race.gameType == GameType::SmashAndCrash) hitSmashCar(race, vehicle, colliderLength(other));
    playSound(&SoundBase::playerHitsOpponent);
}

// The one in front sets the pace: the vehicle behind gets BUMP_SPEED_SHARE of the front one's
// forward speed. Only a bike that hits from behind loses health.
void Player::bumpLapRace(GamePlay& race, Opponent& vehicle, bool behind) {
    const eng::Vec3 p = transform().position();
    const float halfLength = colliderSize().z * 0.5f;
    if (!behind) {
        vehicle.speed.z = BUMP_SPEED_SHARE * speed.z;
        attachEffect(dashEffectTemplate, eng::Vec3(p.x, HIGH_EFFECT_Y, p.z - halfLength));
        return;
    }
    // The grace period spares the health point only; the bike still loses its speed below.
    // HealthGone is set when this hit leaves no health.
    if (!inRestartGrace()) {
        race.loseHealth(1);
        if (race.health <= 0) opponentHitFlag = OpponentHit::HealthGone;
    }
    speed.z = BUMP_SPEED_SHARE * vehicle.speed.z;
    attachEffect(dashEffectTemplate, eng::Vec3(p.x, HIGH_EFFECT_Y, p.z + halfLength));
}

// Triggers let the bike pass into a vehicle: a truck is longer and wider than any shove, so
// the bike rode on through it. The contact sets the two apart along their shallower overlap,
// the vehicle moving, and a lane change it had under way toward the bike is dropped.
void Player::separateFrom(Opponent& vehicle, const eng::BoxCollider& other) {
    const auto* own = getComponent<eng::BoxCollider>();
    if (!own) return;
    const eng::Bounds a = own->bounds();
    const eng::Bounds b = other.bounds();
    const eng::Vec3 d = b.center - a.center;
    // Per axis, the overlap is the sum of the half sizes minus the distance between centres. Half
    // widths of 0.5 and 1.5 with centres 1.6 apart overlap by 0.4; a result of zero or less on x
    // or z means the boxes do not overlap there and nothing is moved. Height is ignored.
    const eng::Vec3 overlap = a.extents + b.extents - glm::abs(d);
    if (overlap.x <= 0 || overlap.z <= 0) return;
    // The shallower axis needs the smaller move. Equal overlaps are resolved along z.
    if (overlap.x < overlap.z) {
        const float side = d.x < 0 ? -1.0f : 1.0f;
        // CONTACT_GAP is added so that the boxes end up apart instead of just touching. With equal
        // centres the vehicle goes to the right.
        vehicle.transform().localPosition.x += side * (overlap.x + CONTACT_GAP);
        vehicle.speed.x = 0;
        return;
    }
    const float shift = (d.z < 0 ? -1.0f : 1.0f) * (overlap.z + CONTACT_GAP);
    // Both distance counters move by the same shift as the transform, so they stay in step with
    // where the vehicle stands on the road.
    vehicle.distance += shift;
    vehicle.currDistance += shift;
    vehicle.transform().translate(eng::Vec3(0, 0, shift));
}

void Player::hitPoliceTarget(GamePlay& race, Opponent& vehicle, float vehicleLength) {
    // Traffic is not a target: touching it outside the grace period empties the bike's health at
    // once. Other vehicles lose POLICE_HIT_DAMAGE, and triggerFlag holds that to one loss per
    // contact.
    if (vehicle.type == Opponent::TYPE_TRAFFIC) {
        if (!inRestartGrace()) {
            race.emptyHealth();
            opponentHitFlag = OpponentHit::HealthGone;
        }
    } else if (vehicle.triggerFlag == 0) {
        vehicle.triggerFlag = 1;
        vehicle.health -= POLICE_HIT_DAMAGE;
    }
    const eng::Vec3 p = transform().position();
    const eng::Vec3 v = vehicle.transform().position();
    const bool bikeIsLeft = p.x < v.x;
    // Health is clamped before the wreck is shown: 10 left and a hit of 25 would give -15, stored
    // as 0. The return skips the bump and push below, so a wrecked vehicle is only rolled away.
    if (vehicle.health <= 0) {
        vehicle.health = 0;
        vehicle.damageCar();
        throwAway(vehicle, bikeIsLeft);
        race.startFocusDamagedOpponent();
        return;
    }
    const eng::Vec3 size = colliderSize();
    // End-on, the one behind takes a share of the front one's speed, as in bumpLapRace but with
    // POLICE_BUMP_SHARE.
    if (isVertical(p.z - v.z, size.z, vehicleLength)) {
        if (p.z < v.z) {
            speed.z = POLICE_BUMP_SHARE * vehicle.speed.z;
            attachEffect(dashEffectTemplate, eng::Vec3(p.x, LOW_EFFECT_Y, p.z + size.z * 0.5f));
        } else {
            vehicle.speed.z = POLICE_BUMP_SHARE * speed.z;
            attachEffect(dashEffectTemplate, eng::Vec3(p.x, LOW_EFFECT_Y, p.z - size.z * 0.5f));
        }
        return;
    }
    // A side contact pushes the vehicle away from the bike. With the bike at x 1 and the vehicle
    // at 2.5, side is +1 and the target becomes 2.5 + POLICE_PUSH; speed.x gets the same sign so
    // that it moves toward that target.
    const float side = bikeIsLeft ? 1.0f : -1.0f;
    attachEffect(dashEffectTemplate, eng::Vec3(p.x + side * size.x * 0.5f, HIGH_EFFECT_Y, p.z));
    vehicle.targetX = v.x + side * POLICE_PUSH;
    vehicle.speed.x = side * POLICE_PUSH_SPEED;
}

void Player::hitSmashCar(GamePlay& race, Opponent& vehicle, float vehicleLength) {
    const eng::Vec3 p = transform().position();
    const eng::Vec3 v = vehicle.transform().position();
    const eng::Vec3 size = colliderSize();
    // Side contacts are settled first and only push the car away. What follows deals with end-on
    // contacts alone.
    if (!isVertical(p.z - v.z, size.z, vehicleLength)) {
        const float side = p.x < v.x ? 1.0f : -1.0f;
        attachEffect(dashEffectTemplate, eng::Vec3(p.x + side * size.x * 0.5f, SIDE_EFFECT_Y, p.z));
        vehicle.targetX = v.x + side * SMASH_PUSH;
        vehicle.speed.x = side * SMASH_PUSH_SPEED;
        return;
    }
    // A wrecked car's back and the two armoured bikes do not bust.
    const bool busts = p.z < v.z && vehicle.health != 0 && number != UNBUSTABLE_BIKE_A &&
                       number != UNBUSTABLE_BIKE_B;
    // This also covers a bike that is in front of the car: it is not knocked out, and the car
    // takes on a share of the bike's speed.
    if (!busts) {
        vehicle.speed.z = SMASH_FRONT_SHARE * speed.z;
        attachEffect(dashEffectTemplate, eng::Vec3(p.x, LOW_EFFECT_Y, p.z - size.z * 0.5f));
        return;
    }
    // The bike takes the car's full speed, so it does not drive on through it while the smashed
    // pop-up starts.
    speed.z = vehicle.speed.z;
    race.shakeCamera();
    isKnockedOut = 1;
    race.startSmashedPopUp();
    attachEffect(dashEffectTemplate, eng::Vec3(p.x, LOW_EFFECT_Y, p.z + size.z * 0.5f));
}

// In smash and crash any obstacle stops the bike and knocks it out. In the other modes it is a
// side crash, and hurdle changes only the log line.
void Player::hitObstacle(GamePlay& race, bool hurdle) {
    const eng::Vec3 p = transform().position();
    if (race.gameType == GameType::SmashAndCrash) {
        speed.z = 0;
        race.shakeCamera();
        isKnockedOut = 1;
        race.startSmashedPopUp();
        attachEffect(dashEffectTemplate,
                     eng::Vec3(p.x, LOW_EFFECT_Y, p.z + colliderSize().z * 0.5f));
    } else {
        // The sign of x picks the side. While that side's flag is set, touching it again does not
        // cut the speed a second time; touching the opposite side does. At exactly x = 0 only the
        // sound plays.
        if (p.x > 0 && sideHitFlag != SideHit::Right)
            crashSideways(SideHit::Right, hurdle ? "Crash" : "RightSide");
        if (p.x < 0 && sideHitFlag != SideHit::Left)
            crashSideways(SideHit::Left, hurdle ? "Crash" : "LeftSide");
    }
    playSound(&SoundBase::playerHitsObtacles);
}

// Unlike attachEffect, the effect here gets no parent, so it stays where the crash happened while
// the bike moves on.
void Player::crashSideways(SideHit flag, const char* logLine) {
    const eng::Vec3 p = transform().position();
    speed.z *= CRASH_SPEED_SHARE;
    if (crashEffect)
        crashEffect.instantiate(eng::Vec3(p.x, HIGH_EFFECT_Y, p.z - colliderSize().z * 0.5f));
    sideHitFlag = flag;
    eng::log(logLine);
}

void Player::pickUp(GamePlay& race, eng::GameObject& item) {
    // The position is copied before the item is destroyed or hidden, because the effect needs it.
    const eng::Vec3 at = item.transform.position();
    const std::string& tag = item.tag;
    if (tag == COIN_TAG) {
        attachEffect(coinEffectTemplate, at);
        eng::destroy(&item);
        race.collectCoin();
        playSound(&SoundBase::coinCollected);
        return;
    }
    if (tag == FUEL_TAG) {
        attachEffect(fuelEffectTemplate, at);
        // Hidden, not destroyed: the group shows it again for the next lap.
        item.setActive(false);
        race.refuel(fuelAfterPickUp(race.fuel));
    } else {
        // OnTriggerEnter lets only three tags through, so what is neither coin nor fuel is nitro.
        // Any new tag admitted there needs its own branch here.
        attachEffect(nitroEffectTemplate, at);
        eng::destroy(&item);
        race.collectNitroCharge();
    }
    playSound(&SoundBase::fuelNitroCollected);
}

// The gate is marked and the count raised before the race is asked to knock out the last one. This
// happens in every game type.
void Player::takeCheckpoint(GamePlay& race, eng::BoxCollider& gate) {
    Checkpoint::markTaken(gate);
    checkpointsPassed += 1;
    race.knockOutLastOne();
}

// A vehicle that stopped in the bike's lane (a knocked-out rival brakes to a standstill)
// leaves a rear-ended bike with no speed, and steering needs speed: restarted where it
// stopped, the bike could only ride into it again and crash at once.
void Player::restartAfterCrash(bool sideCrash) {
    const GamePlay* race = GamePlay::agent;
    if (!race) return;
    eng::Vec3 p = transform().position();
    // After a side crash the search starts from the middle of the road, x = 0, to get away from
    // the edge; otherwise from where the bike stopped. Only x changes, so no distance is gained or
    // lost.
    p.x = clearSpotX(*race, sideCrash ? 0.0f : p.x);
    transform().setPosition(p);
    restartGrace_ = RESTART_GRACE_SECONDS;
}

namespace {

// Inactive objects, those without an Opponent and vehicles without a box collider do not block a
// restart spot.
void addVehicleBox(const eng::GameObject& obj, std::vector<eng::Bounds>& boxes) {
    if (!obj.activeInHierarchy() || !obj.getComponent<Opponent>()) return;
    if (const auto* box = obj.getComponent<eng::BoxCollider>()) boxes.push_back(box->bounds());
}

}  // namespace

float Player::clearSpotX(const GamePlay& race, float preferred) const {
    const auto* own = getComponent<eng::BoxCollider>();
    if (!own) return preferred;
    const eng::Bounds bike = own->bounds();
    // The field, and the knocked-out rivals, which leave it but stay on the road.
    std::vector<eng::Bounds> vehicles;
    if (race.opponentsParent)
        for (const eng::GameObject* child : race.opponentsParent->children())
            addVehicleBox(*child, vehicles);
    for (const auto& root : gameObject().world().roots()) addVehicleBox(*root, vehicles);
    // The limits keep the whole bike on the road: a road from -6 to 6 and a half width of 0.5 give
    // -5.5 to 5.5. std::clamp below needs lo <= hi, so the road must be at least as wide as the
    // bike.
    const float lo = race.minX + bike.extents.x;
    const float hi = race.maxX - bike.extents.x;
    // The collider's centre may be off the transform, so the offset is added before x is compared
    // with other boxes.
    const float dxToCentre = bike.center.x - transform().position().x;
    auto clear = [&](float x) {
        const float centre = x + dxToCentre;
        return std::none_of(vehicles.begin(), vehicles.end(), [&](const eng::Bounds& v) {
            // A vehicle blocks x when it reaches into the bike's stretch of road, widened behind
            // and ahead, and is also too close sideways. A bike from z 10 to 12 with margins of 2
            // and 8 checks the stretch from 8 to 20.
            return v.max().z > bike.min().z - RESTART_CLEAR_BEHIND &&
                   v.min().z < bike.max().z + RESTART_CLEAR_AHEAD &&
                   std::fabs(v.center.x - centre) <
                       v.extents.x + bike.extents.x + RESTART_SIDE_ROOM;
        });
    };
    const float from = std::clamp(preferred, lo, hi);
    // Enough steps to get from one edge to the other, wherever the search starts: a span of 11
    // with a step of 0.5 gives 23.
    const int steps = static_cast<int>((hi - lo) / RESTART_LANE_STEP) + 1;
    for (int i = 0; i <= steps; ++i) {
        // The search widens from the start, left before right: from 0 with a step of 0.5 it tries
        // 0, -0.5, 0.5, -1 and so on. The first clear x is therefore the nearest one on this grid.
        for (float side : {-1.0f, 1.0f}) {
            const float x = from + side * static_cast<float>(i) * RESTART_LANE_STEP;
            if (x >= lo && x <= hi && clear(x)) return x;
        }
    }
    eng::log("Player: no clear spot to restart on; the bike restarts where it stopped");
    return preferred;
}

// While sideHitFlag keeps its value, hitObstacle ignores further touches on that side, so the
// flags must be cleared before a restarted bike can crash there again.
void clearCrashFlags() {
    Player::sideHitFlag = SideHit::None;
    Player::opponentHitFlag = OpponentHit::None;
}

}  // namespace tr
