#include "vehicles/opponent.h"

#include <algorithm>
#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/saved_store.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/road_units.h"
#include "race/shown.h"
#include "ui/ui_fade_out.h"
#include "vehicles/opponent_animation_handling.h"
#include "vehicles/player.h"
#include "vehicles/world_height.h"

namespace tr {

namespace {

// ---- speed model, in units per 1/60 s and multiples of the acceleration ----
constexpr float PUSH_LIMIT_FACTOR = 1.5f;
constexpr float PUSH_GAIN = 6;
// An absolute speed, while PUSH_LIMIT_FACTOR is a multiple of the vehicle's own top speed.
constexpr float PUSH_SPEED_CAP = 5.5f;
constexpr float OVERSPEED_BRAKE = 10;
constexpr float LAP_RACE_BAND = 100;
// A gap of 100 units doubles the reference speed in the lap race but adds only a tenth in the
// police chase.
constexpr float POLICE_BAND = 1000;
constexpr float MIN_TARGET_FACTOR = 0.5f;
constexpr float CHASE_ACCELERATION = 0.03f;
constexpr float CRUISE_ACCELERATION = 0.003f;
constexpr float SLOW_START_FACTOR = 0.3f;
constexpr float QUICK_STEP = 3;
// The rubber band measures from 10 units ahead of the player.
constexpr float BAND_LEAD = 10;

// ---- placement ----
constexpr float ARCH_WINDOW = 300;
constexpr float EDGE_NUDGE = 0.05f;

// ---- lane changes: frames between timer firings and the windows they act in ----
constexpr int LAP_RACE_TIMER_FRAMES = 201;
// Counted in frames, not seconds: at 60 frames a second a lane change is considered about every
// 2.5 s here and every 3.35 s in the lap race.
constexpr int TARGET_GAME_TIMER_FRAMES = 151;
constexpr float MIN_LANE_CHANGE_DISTANCE = 100;
constexpr float LAP_RACE_LANE_MIN_Z = 5;
constexpr float LAP_RACE_LANE_MAX_Z = 85;
constexpr float TARGET_GAME_LANE_MIN_Z = -500;
constexpr float TARGET_GAME_LANE_MAX_Z = 150;
constexpr float LAP_RACE_SIDE_MIN = 0.01f;
constexpr float LAP_RACE_SIDE_MAX = 0.03f;
constexpr float TARGET_GAME_SIDE_MIN = 0.05f;
constexpr float TARGET_GAME_SIDE_MAX = 0.08f;

// ---- jumps ----
constexpr float JUMP_RAY_HEIGHT = 1;
constexpr float JUMP_RAY_LENGTH = 20;
constexpr float JUMP_SPEED = 0.35f;
// With a frame step of 1/60 s the climb adds 0.35, 0.34 and so on down to 0.01, so a jump peaks
// near 6.3 units after 35 frames.
constexpr float JUMP_GRAVITY = 0.01f;
constexpr char HURDLE_TAG[] = "Hurdle";

// ---- name label ----
constexpr float LABEL_SCALE_PER_UNIT = 0.1f;
constexpr float LABEL_MIN_SCALE = 1;
constexpr float LABEL_MAX_SCALE = 10;
constexpr float LABEL_SCALE_RATE = 5;
constexpr int LABEL_PLACES_AHEAD = 3;
constexpr float LABEL_MAX_AHEAD = 50;
// Labels keep this share of the screen's height clear below the read-outs.
constexpr float LABEL_BAND_MARGIN = 0.03f;
// The target arrow's mesh spans this height above its tip (content's pointer arrow).
constexpr float MARKER_MESH_TOP = 0.64f;

struct PlateStep {
    int upTo;
    float width;
};
// Must stay in ascending order of upTo, because plateWidth takes the first step that fits.
constexpr PlateStep PLATE_WIDTHS[] = {{10, 0.5f}, {12, 0.6f},  {14, 0.65f},
                                      {16, 0.8f}, {18, 0.85f}, {20, 1.0f}};
constexpr float WIDEST_PLATE = 1.1f;

}  // namespace

// ---- start ----

void Opponent::OnStart() {
    dressRider();
    GamePlay* race = GamePlay::agent;
    const GameType gameType = race ? race->gameType : GameType::Rally;
    // The police chase's target cycle gives its targets their own health.
    if (gameType != GameType::HP) health = FULL_HEALTH;
    actualHealth = health;
    if (pointer) pointerScale = pointer->transform.localScale;
    if (gameType != GameType::HP) {
        if (healthBar && healthBar->parent()) healthBar->parent()->setActive(false);
        setShown(pointer, false);
    }
    findRollOn(gameType);
    if (positionLabel) {
        plBGOriginalScale = positionLabel->transform().localScale;
        // Names are shown in the lap race only.
        if (toGameType(eng::SavedStore::getInt(keys::GAME_TYPE)) != GameType::Rally)
            positionLabel->gameObject().setActive(false);
    }
    AssignNitroAtStart(gameType);
}

// One outfit is drawn for both body and cap, so the two match. A vehicle with no outfits keeps the
// textures it has.
void Opponent::dressRider() {
    if (plrBodyTexture.empty()) return;
    const int a = eng::Random::range(0, static_cast<int>(plrBodyTexture.size()));
    const eng::TexturePtr& outfit = plrBodyTexture[static_cast<size_t>(a)];
    for (auto* r : {plrRenderer.get(), plrCapRenderer.get()})
        if (r && r->material) r->material->mainTexture = outfit;
}

void Opponent::AssignNitroAtStart(GameType gameType) {
    isNitroAtStart = true;
    if (gameType == GameType::Rally || gameType == GameType::KnockOut)
        pushAllowance = PUSH_ALLOWANCE_LAP_RACE;
    else if (gameType == GameType::HP)
        pushAllowance = PUSH_ALLOWANCE_POLICE;
    else
        pushAllowance = 0;
    pushing = pushAllowance > 0;
    pushTopSpeed = 0;
}

// ---- every frame ----

void Opponent::OnUpdate() {
    GamePlay* race = GamePlay::agent;
    const Player* player = GamePlay::player;
    if (!race || !player) return;
    if (race->isPaused == 1) {
        if (OpponentAnimationHandling* rider = riderAnimation()) rider->PlayStandingAnim();
        return;
    }
    // A smashed car in flight is moved by its throw alone.
    if (race->gameType == GameType::SmashAndCrash && rollOn && rollOn->rollFlag) return;
    distanceFromPlayer = player->distance + BAND_LEAD - distance;
    updateLabel(*player, eng::Time::deltaTime);
    nudgeOntoRoad(*race);
    placeAlongRoad(*race, *player);
    const bool lapRace = race->gameType == GameType::Rally || race->gameType == GameType::KnockOut;
    if (race->raceStatus != RaceStatus::Waiting) {
        manageSpeed(*race, *player);
        manageJump();
        if (lapRace) manageTimer(*race);
        moveSideways();
    }
    if (race->gameType == GameType::HP) manageHPType(*race, *player);
    if (race->gameType == GameType::SmashAndCrash) manageSCType(*race, *player);
    if (race->gameType == GameType::HP || race->gameType == GameType::SmashAndCrash)
        manageTimer222(*race);
    manageChasing(*player);
}

// ---- name label ----

std::string Opponent::labelText(int rank, const std::string& name) {
    return std::to_string(rank) + rankSuffix(rank) + ". " + name;
}

// A label of 11 characters gets 0.6; one of more than 20 gets the widest plate.
float Opponent::plateWidth(int characters) {
    for (const PlateStep& step : PLATE_WIDTHS)
        if (characters <= step.upTo) return step.width;
    return WIDEST_PLATE;
}

// Only the three racers just ahead of the player show their names, grown with distance so
// they stay readable; every other label shrinks away.
void Opponent::updateLabel(const Player& player, float dt) {
    if (!positionLabel) return;
    if (rank != labelRank_ || name != labelName_) {
        labelRank_ = rank;
        labelName_ = name;
        labelShown_ = labelText(rank, name);
    }
    if (positionLabel->text != labelShown_) positionLabel->text = labelShown_;
    if (positionLabelBg) {
        eng::Vec3& plate = positionLabelBg->transform.localScale;
        plate.x = plateWidth(static_cast<int>(labelShown_.size()));
    }
    const eng::Vec3 me = transform().position();
    const eng::Vec3 them = player.transform().position();
    const float s = std::clamp(glm::distance(me, them) * LABEL_SCALE_PER_UNIT, LABEL_MIN_SCALE,
                               LABEL_MAX_SCALE);
    const bool justAhead = rank >= player.rank - LABEL_PLACES_AHEAD && rank <= player.rank - 1 &&
                           me.z - them.z < LABEL_MAX_AHEAD;
    const float e = justAhead ? s : 0.0f;
    eng::Transform& label = positionLabel->transform();
    label.localScale = eng::lerp(label.localScale, plBGOriginalScale * e, dt * LABEL_SCALE_RATE);
    const eng::GameObject* holder = label.gameObject().parent();
    const float holderHeight = holder == &gameObject() ? me.y
                               : holder                ? holder->transform.position().y
                                                       : 0;
    holdWorldHeight(label, LABEL_HEIGHT, holderHeight);
    labelFullScale_ = plBGOriginalScale * e;
}

// After every update of the frame, so the label is measured where the camera has moved to:
// a near rival's label sweeps far across the screen in one frame.
void Opponent::LateUpdate() {
    if (positionLabel && positionLabel->gameObject().activeInHierarchy())
        hideOverReadOuts(positionLabel->transform(), labelFullScale_);
    keepMarkerBelowReadOuts();
}

bool Opponent::markerOnScreen(int width, int height, eng::Vec2& tip, eng::Vec2& top) const {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera || !pointer) return false;
    const eng::Mat4 world = pointer->transform.worldMatrix();
    return camera->worldToScreen(eng::Vec3(world * eng::Vec4(0, 0, 0, 1)), width, height, tip) &&
           camera->worldToScreen(eng::Vec3(world * eng::Vec4(0, MARKER_MESH_TOP, 0, 1)), width,
                                 height, top);
}

// The target's arrow grows with its distance; seen from the camera that introduces the target
// it can reach up into the read-outs, so there it is shrunk about its tip to stay under them.
void Opponent::keepMarkerBelowReadOuts() {
    const float bottom = RaceSceneState::current.readOutsBox.bottom;
    if (bottom < 0 || !pointer || !pointer->activeInHierarchy()) return;
    eng::Vec2 tip, top;
    if (!markerOnScreen(eng::Input::screenWidth(), eng::Input::screenHeight(), tip, top)) return;
    const float limit = bottom - LABEL_BAND_MARGIN * static_cast<float>(eng::Input::screenHeight());
    if (top.y <= limit || top.y <= tip.y) return;
    const float share = std::clamp((limit - tip.y) / (top.y - tip.y), 0.0f, 1.0f);
    pointer->transform.localScale *= share;
}

bool Opponent::labelScreenRect(int width, int height, eng::Rect& out) const {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera || !positionLabelBg) return false;
    // The plate's box spans a unit cube in its mesh's frame; a plate without a mesh child
    // is measured by its own frame.
    const eng::GameObject& plate = *positionLabelBg;
    const eng::GameObject* mesh = plate.childCount() > 0 ? plate.child(0) : &plate;
    const eng::Mat4 world = mesh->transform.worldMatrix();
    eng::Vec2 lo(0), hi(0);
    for (int c = 0; c < 4; ++c) {
        const eng::Vec3 corner(world * eng::Vec4(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, 0, 1));
        eng::Vec2 p;
        if (!camera->worldToScreen(corner, width, height, p)) return false;
        lo = c == 0 ? p : glm::min(lo, p);
        hi = c == 0 ? p : glm::max(hi, p);
    }
    out = eng::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return out.w > 0 && out.h > 0;
}

void Opponent::hideOverReadOuts(eng::Transform& label, const eng::Vec3& fullScale) {
    const float bottom = RaceSceneState::current.readOutsBox.bottom;
    if (bottom < 0 || label.localScale == eng::Vec3(0)) return;
    // Measured at its full size, so a label growing back never flickers in over the band; a
    // label shrinking away is measured as it is.
    const eng::Vec3 shown = label.localScale;
    if (fullScale != eng::Vec3(0)) label.localScale = fullScale;
    eng::Rect r;
    const bool onScreen = labelScreenRect(eng::Input::screenWidth(), eng::Input::screenHeight(), r);
    // A label reaching into the read-outs' band is shut at once, not faded over them; the
    // margin covers the camera moving on after the label is placed.
    const float margin = LABEL_BAND_MARGIN * static_cast<float>(eng::Input::screenHeight());
    const bool covers = onScreen && (r.y + r.h > bottom - margin || overButton(r, margin));
    label.localScale = covers ? eng::Vec3(0) : shown;
}

bool Opponent::overButton(const eng::Rect& r, float margin) {
    for (const eng::Ref<eng::GameObject>& button : RaceSceneState::current.buttons) {
        if (!button || !button->activeInHierarchy()) continue;
        const eng::Rect b = eng::rectOf(*button).screenRect();
        if (r.x < b.x + b.w + margin && b.x - margin < r.x + r.w && r.y < b.y + b.h + margin &&
            b.y - margin < r.y + r.h)
            return true;
    }
    return false;
}

// ---- placement ----

void Opponent::nudgeOntoRoad(GamePlay& race) {
    eng::Vec3& p = transform().localPosition;
    // Only a vehicle exactly at road height is corrected, which is why manageJump sets the height
    // to exactly 0 on landing. The correction is gradual: one unit outside takes about 20 frames.
    if (p.y != 0) return;
    if (p.x > race.maxX)
        p.x -= EDGE_NUDGE;
    else if (p.x < race.minX)
        p.x += EDGE_NUDGE;
}

// True within 300 units of the lap line on either side: on a lap of 2000, below 300 or above 1700.
bool Opponent::whetherOnBorder(const GamePlay& race) const {
    const float lapLength = static_cast<float>(race.lapLength);
    return lapLength - currDistance < ARCH_WINDOW ||
           lapLength - currDistance > lapLength - ARCH_WINDOW;
}

// Vehicles on other laps are drawn as if on the player's; near the lap arch, those that have
// crossed it are drawn beyond it.
void Opponent::placeAlongRoad(const GamePlay& race, const Player& player) {
    // Both distances are within the lap, so this alone would put a vehicle 20 units into its lap
    // 1930 behind a player at 1950 of 2000. The arch case below corrects that.
    float z = currDistance - player.currDistance;
    if (race.lapArch && whetherOnBorder(race)) {
        const float archZ = race.lapArch->transform.position().z;
        const float r = static_cast<float>(race.lapLength) - currDistance;
        if (archZ > 0 && archZ < ARCH_WINDOW) {
            // With the arch at z 50, a vehicle 20 units short of the line is drawn at 30 and one
            // 20 units past it at 70.
            if (r < ARCH_WINDOW)
                z = archZ - r;
            else if (r > static_cast<float>(race.lapLength) - ARCH_WINDOW)
                z = archZ + currDistance;
        }
    }
    transform().setPositionZ(z);
}

// ---- speed ----

float Opponent::referenceSpeed(GameType gameType, float maxSpeed, float d) {
    if (gameType == GameType::Rally || gameType == GameType::KnockOut)
        return maxSpeed * (1 + d / LAP_RACE_BAND);
    if (gameType == GameType::HP) return maxSpeed * (1 + d / POLICE_BAND);
    return maxSpeed;
}

void Opponent::manageSpeed(GamePlay& race, const Player& player) {
    if (race.raceStatus == RaceStatus::Running && isNitroAtStart && pushing) startPush(race);
    float& v = speed.z;
    if (v > maxSpeed) v -= OVERSPEED_BRAKE * acceleration;
    const float band = referenceSpeed(race.gameType, maxSpeed, distanceFromPlayer);
    float target = isKnockedOut != 0 ? 0.0f : std::max(band, MIN_TARGET_FACTOR * maxSpeed);
    if (chaseFlag == Chase::Chasing && target > maxSpeed) {
        target = player.speed.z;
        acceleration = CHASE_ACCELERATION * player.speed.z;
    } else if (chaseFlag == Chase::None) {
        acceleration = CRUISE_ACCELERATION * maxSpeed;
    }
    approach(target);
    if (race.gameType == GameType::SmashAndCrash && race.winFlag == 1 &&
        transform().position().z > player.transform().position().z)
        v = player.maxSpeed;
    knockOutIfLast(race);
}

void Opponent::startPush(GamePlay& /*race*/) {
    if (pushTopSpeed == 0) pushTopSpeed = maxSpeed;
    float& v = speed.z;
    // The gain stops at 1.5 times the top speed, and the cap bounds fast vehicles whose limit
    // would lie above 5.5. The allowance is spent even in frames without a gain, so the push lasts
    // equally long either way.
    if (v < PUSH_LIMIT_FACTOR * maxSpeed)
        v = std::min(v + PUSH_GAIN * acceleration, PUSH_SPEED_CAP);
    pushAllowance -= PUSH_COST;
    if (pushAllowance <= 0 || isKnockedOut != 0) powerOff();
}

void Opponent::powerOff() {
    pushing = false;
    eng::log("Opp Nitrus Power Off.");
    // Sets the speed as well as the limit. A vehicle knocked out in mid-push therefore slows down
    // from its top speed through approach.
    speed.z = maxSpeed = pushTopSpeed;
}

// A vehicle with no health does not speed up.
void Opponent::approach(float target) {
    float& v = speed.z;
    const float a = acceleration;
    if (v < target && health > 0) {
        // With a target of 4, speeds below 1.2 gain three steps a frame and higher ones a single
        // step. The clamp in each branch stops the speed from swinging around the target.
        v += v < SLOW_START_FACTOR * target ? QUICK_STEP * a : a;
        if (v > target) v = target;
    } else if (v > target) {
        v -= QUICK_STEP * a;
        if (v < target) v = target;
    }
}

void Opponent::knockOutIfLast(GamePlay& race) {
    if (race.knockOutFlag != 1 || rank != race.totalOpponents + 1 || isKnockedOut != 0) return;
    if (rankDot) rankDot->gameObject().addComponent<UIFadeOut>().shouldScale = true;
    isKnockedOut = 1;
    if (pushing) powerOff();
    gameObject().setParent(nullptr, true);
    race.riderKnockedOut();
    race.popUpKOLabel();
}

// ---- jumps ----

// The rider's animation sits on the mount that carries the body; cars have none.
OpponentAnimationHandling* Opponent::riderAnimation() const {
    if (!body || !body->parent()) return nullptr;
    return body->parent()->getComponent<OpponentAnimationHandling>();
}

// With no hurdle in the scene no ray is cast. The ray starts one unit above the vehicle's position
// and reaches 20 units forward, passing over its own box.
bool Opponent::hurdleAhead() const {
    if (!eng::Physics::anyTagged(HURDLE_TAG)) return false;
    const eng::Vec3 from = transform().position() + eng::Vec3(0, JUMP_RAY_HEIGHT, 0);
    return eng::Physics::firstHitHasTag(from, transform().forward(), JUMP_RAY_LENGTH, HURDLE_TAG,
                                        ownCollider());
}

eng::BoxCollider* Opponent::ownCollider() const {
    if (!ownCollider_) ownCollider_ = getComponent<eng::BoxCollider>();
    return ownCollider_.get();
}

void Opponent::manageJump() {
    eng::Vec3& p = transform().localPosition;
    // Only a rival on the ground looks for a hurdle ahead.
    if (yVel == 0 && hurdleAhead()) {
        yVel = JUMP_SPEED;
        if (OpponentAnimationHandling* rider = riderAnimation()) rider->playJump();
    }
    p.y += yVel;
    if (p.y > 0) {
        yVel -= JUMP_GRAVITY * eng::Time::deltaTime * FRAMES_PER_SECOND;
    } else if (yVel != 0) {
        // A zero yVel marks the vehicle as grounded and lets it look for the next hurdle.
        yVel = 0;
        p.y = 0;
    }
}

// ---- lane changes ----

void Opponent::manageTimer(GamePlay& race) {
    if (++timerDelay < LAP_RACE_TIMER_FRAMES) return;
    timerDelay = 0;
    timerFunction(race);
}

// Shares timerDelay with manageTimer; OnUpdate calls one or the other by game type, so they do not
// disturb each other's count.
void Opponent::manageTimer222(GamePlay& race) {
    if (++timerDelay < TARGET_GAME_TIMER_FRAMES) return;
    timerDelay = 0;
    timerFunction222(race);
}

void Opponent::timerFunction(GamePlay& race) {
    const eng::Vec3 p = transform().position();
    if (p.z <= LAP_RACE_LANE_MIN_Z || p.z >= LAP_RACE_LANE_MAX_Z) return;
    // targetX doubles as the busy mark: it is nonzero during a lane change and moveSideways sets
    // it back to 0.
    if (distance <= MIN_LANE_CHANGE_DISTANCE || targetX != 0) return;
    if (p.x > 0) {
        // The target lies on the side towards and past the middle, and speed.x gets the matching
        // sign, which moveSideways relies on. A vehicle at exactly 0 stays in its lane.
        targetX = eng::Random::range(race.minX, p.x);
        speed.x = eng::Random::range(-LAP_RACE_SIDE_MAX, -LAP_RACE_SIDE_MIN);
    } else if (p.x < 0) {
        targetX = eng::Random::range(p.x, race.maxX);
        speed.x = eng::Random::range(LAP_RACE_SIDE_MIN, LAP_RACE_SIDE_MAX);
    }
}

void Opponent::timerFunction222(GamePlay& race) {
    const eng::Vec3 p = transform().position();
    // Unlike the lap race, this window takes in vehicles up to 500 units behind the player, and a
    // vehicle at exactly 0 moves towards minX.
    if (p.z <= TARGET_GAME_LANE_MIN_Z || p.z >= TARGET_GAME_LANE_MAX_Z) return;
    if (distance <= MIN_LANE_CHANGE_DISTANCE || targetX != 0) return;
    if (p.x >= 0) {
        targetX = eng::Random::range(race.minX, p.x);
        speed.x = eng::Random::range(-TARGET_GAME_SIDE_MAX, -TARGET_GAME_SIDE_MIN);
    } else {
        targetX = eng::Random::range(p.x, race.maxX);
        speed.x = eng::Random::range(TARGET_GAME_SIDE_MIN, TARGET_GAME_SIDE_MAX);
    }
}

// Steps until the target is passed, so it can end up to one step beyond: from 1.98 towards 2 at
// 0.03 it stops at 2.01. Clearing both values frees the timers to start another change.
void Opponent::moveSideways() {
    float& x = transform().localPosition.x;
    if (speed.x > 0 && x < targetX) {
        x += speed.x;
        if (x > targetX) targetX = speed.x = 0;
    } else if (speed.x < 0 && x > targetX) {
        x += speed.x;
        if (x < targetX) targetX = speed.x = 0;
    }
}

// ---- chasing ----

void Opponent::manageChasing(const Player& player) {
    const bool mayStart =
        chaseFlag == Chase::None && rank <= CHASE_MAX_RANK && player.rank == rank + 1;
    // Without a chase to start or to drop, the gap to the bike is not needed.
    if (!mayStart && chaseFlag == Chase::None) return;
    const float dz = transform().position().z - player.transform().position().z;
    if (mayStart && dz <= CHASE_START_AHEAD) {
        chaseFlag = Chase::Chasing;
        startRoutine("stopChasing", stopChasing());
    }
    if (dz < -CHASE_DROP_BEHIND && chaseFlag != Chase::None) {
        // A chase ended by falling behind must not cut short the next one.
        stopRoutine("stopChasing");
        chaseFlag = Chase::None;
    }
}

eng::Routine Opponent::stopChasing() {
    co_await eng::WaitSeconds{CHASE_SECONDS};
    chaseFlag = Chase::Spent;
}

// ---- shown and hidden ----

void Opponent::hideVehicle() {
    setShown(center, false);
    setShown(shadow, false);
    // The smoke is destroyed, not hidden, so showVehicle does not bring it back.
    if (smokeEffect) eng::destroy(smokeEffect);
}

void Opponent::showVehicle() {
    setShown(center, true);
    setShown(shadow, true);
}

}  // namespace tr
