/*
 * Turns a blade's contact with an opponent into damage and an impact effect and, once its health
 * runs out, into a wreck that is counted, announced and thrown; the hit sound plays in other game
 * types too.
 */
#include "vehicles/blades.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/sound_base.h"
#include "vehicles/opponent.h"
#include "vehicles/player.h"

namespace tr {

namespace {

void smash(GamePlay& race, Player& bike, Opponent& car) {
    const eng::Vec3 p = bike.transform().position();
    const bool bikeIsLeft = p.x < car.transform().position().x;
    // Puts the effect on the bike's flank facing the car: a bike at x = -1 with a collider 1 wide
    // and a car at x = 2 gives x = -0.5.
    const float side = bikeIsLeft ? 1.0f : -1.0f;
    car.health -= Blades::BLADE_DAMAGE;
    bike.attachEffect(bike.dashEffectTemplate,
                      eng::Vec3(p.x + side * bike.colliderSize().x * 0.5f, Blades::IMPACT_Y, p.z));
    // A car with 150 health survives the first touch with 50 left.
    if (car.health > 0) return;
    car.health = 0;
    car.damageCar();
    race.countDestroyed();
    race.startSmashedPopUp();
    Player::throwAway(car, bikeIsLeft);
}

}  // namespace

void Blades::OnTriggerEnter(eng::BoxCollider& other) {
    GamePlay* race = GamePlay::agent;
    if (!race || race->raceStatus == RaceStatus::Over || race->winFlag == 1) return;
    eng::log("***************blast enm" + other.gameObject().name);
    auto* car = other.gameObject().getComponent<Opponent>();
    if (!car) return;
    Player* bike = GamePlay::player;
    if (race->gameType == GameType::SmashAndCrash && bike && bike->isKnockedOut == 0)
        smash(*race, *bike, *car);
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->playerHitsOpponent);
}

}  // namespace tr
