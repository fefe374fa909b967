#pragma once
// A computer-driven vehicle of the field: a rival (type 0) or traffic (type 1). Drawn at a z
// worked out from its road distance relative to the player's, it drives with its own speed
// rules (start push, rubber band, a short chase of the player), changes lanes on timers,
// jumps hurdles and carries a name label. It slows when it runs into another vehicle's back,
// takes checkpoints ahead of the player, and can be wrecked; the target games recycle it up the
// road. The race set-up gives it its speed band, name and livery; the engine drives it through
// the Vehicle hooks and its trigger.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "race/race_scene_state.h"
#include "vehicles/roll_on.h"
#include "vehicles/vehicle.h"

namespace tr {

class GamePlay;
class OpponentAnimationHandling;
class Player;

class Opponent : public Vehicle {
  public:
    static constexpr int TYPE_RACER = 0;
    static constexpr int TYPE_TRAFFIC = 1;
    static constexpr float FULL_HEALTH = 100;
    // Chase: the rival one place ahead of the player, within this many places of the lead.
    static constexpr int CHASE_MAX_RANK = 8;
    static constexpr float CHASE_START_AHEAD = 20;
    static constexpr float CHASE_DROP_BEHIND = 10;
    static constexpr float CHASE_SECONDS = 10;
    // Name labels are held at this world height, just over a rider's head.
    static constexpr float LABEL_HEIGHT = 3.2f;
    // The start push: a per-vehicle allowance spent at PUSH_COST per frame of push.
    static constexpr float PUSH_ALLOWANCE_LAP_RACE = 120;
    static constexpr float PUSH_ALLOWANCE_POLICE = 25;
    static constexpr float PUSH_COST = 0.2f;

    // The screen rectangle (pixels from the bottom-left) of the name label's plate as the main
    // camera sees it on a width x height screen; false when it is not on screen.
    bool labelScreenRect(int width, int height, eng::Rect& out) const;
    // Where the target arrow's tip and top are on a screen of this size, in pixels from the
    // bottom left; false when there is no arrow or camera, or it is behind the camera.
    bool markerOnScreen(int width, int height, eng::Vec2& tip, eng::Vec2& top) const;
    // Shrinks the target arrow about its tip so it stays under the read-out strip.
    void keepMarkerBelowReadOuts();

    // ---- fields ----
    int timerDelay = 0;
    eng::Ref<eng::GameObject> body;
    eng::Ref<eng::GameObject> center;
    eng::Ref<eng::GameObject> shadow;
    eng::Ref<eng::GameObject> positionLabelBg;
    eng::Ref<eng::Text3D> positionLabel;
    eng::Vec3 plBGOriginalScale{1, 1, 1};
    eng::Template dashEffectTemplate;
    float targetX = 0;
    float distanceFromPlayer = 0;
    float health = FULL_HEALTH;
    eng::Ref<eng::GameObject> pointer;
    eng::Ref<eng::GameObject> healthBar;
    int type = TYPE_RACER;
    eng::Template crashEffect;
    eng::MaterialPtr actualMaterial;
    int rollFlag = 0;
    // A rival's chase of the bike: none yet, chasing (matching the bike's speed), or spent (its
    // time ran out; none again until the bike has left it behind). Telemetry writes the code.
    enum class Chase : int { None = 0, Chasing = 1, Spent = 2 };
    Chase chaseFlag = Chase::None;
    eng::Vec3 pointerScale{1, 1, 1};
    eng::Ref<eng::GameObject> smokeEffect;
    eng::Ref<RollOn> rollOn;
    float actualHealth = FULL_HEALTH;
    float triggerFlag = 0;
    std::vector<eng::TexturePtr> plrBodyTexture;
    eng::Ref<eng::MeshRenderer> plrRenderer;
    eng::Ref<eng::MeshRenderer> plrCapRenderer;
    // Set whenever an opponent starts: the field opens with a push.
    static inline bool& isNitroAtStart = RaceSceneState::current.opponentNitroAtStart;

    // ---- the start push, kept per vehicle ----
    float pushAllowance = 0;
    // The vehicle's top speed when its push began; it returns to it when the push ends.
    float pushTopSpeed = 0;
    bool pushing = false;

    void OnStart() override;
    void OnUpdate() override;
    void LateUpdate() override;

    void hideVehicle();
    void showVehicle();

    // ---- contacts and wrecks (opponent_contacts.cpp) ----
    void OnTriggerEnter(eng::BoxCollider& other) override;
    // Wrecks the vehicle: smoke, no collider, bar and marker hidden, a black rank dot.
    void damageCar();
    // Share of the speed of the vehicle ahead that a vehicle keeps when it runs into its back.
    static float rearEndShare(GameType gameType);
    // The police-chase marker's growth with its distance from the camera: 1 … 4.
    static float markerGrowth(float dzFromCamera);

    // Label text for a rank and name: "2nd. Name".
    static std::string labelText(int rank, const std::string& name);
    // Plate width (x scale) of a label of this many characters.
    static float plateWidth(int characters);
    // Speed the rubber band aims for: the reference speed for the game type and distance.
    static float referenceSpeed(GameType gameType, float maxSpeed, float distanceFromPlayer);

  private:
    void AssignNitroAtStart(GameType gameType);
    void dressRider();
    void updateLabel(const Player& player, float dt);
    void hideOverReadOuts(eng::Transform& label, const eng::Vec3& fullScale);
    // Whether a label's screen box comes within `margin` of one of the race's buttons.
    static bool overButton(const eng::Rect& r, float margin);
    void nudgeOntoRoad(GamePlay& race);
    void placeAlongRoad(const GamePlay& race, const Player& player);
    bool whetherOnBorder(const GamePlay& race) const;
    void manageSpeed(GamePlay& race, const Player& player);
    void startPush(GamePlay& race);
    void powerOff();
    void approach(float target);
    void knockOutIfLast(GamePlay& race);
    void manageJump();
    bool hurdleAhead() const;
    OpponentAnimationHandling* riderAnimation() const;
    // The rival's own box, which its look-ahead rays skip; found once, not every frame.
    eng::BoxCollider* ownCollider() const;
    void manageTimer(GamePlay& race);
    void manageTimer222(GamePlay& race);
    void timerFunction(GamePlay& race);
    void timerFunction222(GamePlay& race);
    void moveSideways();
    void manageChasing(const Player& player);
    eng::Routine stopChasing();
    // opponent_contacts.cpp
    void rearEnd(const Opponent& ahead);
    void takeCheckpoint(eng::BoxCollider& gate);
    void manageHPType(GamePlay& race, const Player& player);
    void manageSCType(GamePlay& race, const Player& player);
    void manageTrafficCollision();
    void moveAhead(GamePlay& race, const Player& player, int minAhead);
    void findRollOn(GameType gameType);

    // The label's text is built again only when the rank or the name changes.
    int labelRank_ = -1;
    std::string labelName_;
    std::string labelShown_;
    // The label's full size this frame (none while it shrinks away).
    eng::Vec3 labelFullScale_{0};
    mutable eng::Ref<eng::BoxCollider> ownCollider_;
};

}  // namespace tr
