// Player: creation and start steps, rider outfit and livery.
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/saved_store.h"
#include "progress/bike_catalog.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/map_manager.h"
#include "race/road_units.h"
#include "race/sound_base.h"
#include "vehicles/autopilot.h"
#include "vehicles/player.h"

namespace tr {

namespace {

// Dashboard face per game type: entry 0 for the lap race, entry 1 for the target games.
constexpr size_t LAP_RACE_FACE = 0;
constexpr size_t TARGET_GAME_FACE = 1;

void setActive(const eng::Ref<eng::GameObject>& obj, bool active) {
    if (obj) obj->setActive(active);
}

// For a component, the whole object it sits on is switched, not the component alone.
template <class T>
void setActive(const eng::Ref<T>& c, bool active) {
    if (c) c->gameObject().setActive(active);
}

void setMainTexture(const eng::MaterialPtr& mat, const eng::TexturePtr& tex) {
    if (mat) mat->mainTexture = tex;
}

// The running race decides. The saved game type is read only when there is no race.
GameType currentGameType() {
    if (GamePlay::agent) return GamePlay::agent->gameType;
    return toGameType(eng::SavedStore::getInt(keys::GAME_TYPE));
}

}  // namespace

// Liveries count from 1, and the last texture is kept back for the police chase. With 5 textures,
// 1 to 4 are accepted, while 0, 5 or a negative number gives DEFAULT_PLAYER_TEXTURE.
int Player::validLivery(int saved, int liveryCount) {
    const int lastSelectable = liveryCount - 1;
    if (saved < 1 || saved > lastSelectable) return DEFAULT_PLAYER_TEXTURE;
    return saved;
}

std::string Player::lapCaptionText(GameType gameType) {
    if (gameType == GameType::HP) return "TAKEDOWNS";
    if (gameType == GameType::SmashAndCrash) return "SMASHED";
    return "LAP";
}

void Player::OnAwake() {
    GamePlay* race = GamePlay::agent;
    // Every race records the first livery; only the police chase shows the police one, so
    // only other races check the saved choice against this bike.
    if (eng::SavedStore::getInt(keys::PLAYER_TEXTURE) == 0)
        eng::SavedStore::setInt(keys::PLAYER_TEXTURE, DEFAULT_PLAYER_TEXTURE);
    if (currentGameType() != GameType::HP) savedLivery();
    dressRider();
    readStats();
    // From here on other code can reach the bike through GamePlay::player; OnDestroy takes the
    // pointer back.
    GamePlay::player = this;
    if (race && race->lapArch) {
        eng::Transform& arch = race->lapArch->transform;
        eng::Vec3 p = arch.position();
        // Only z is changed, which puts the arch START_LINE_GAP ahead of the bike; its x and
        // height stay as placed.
        p.z = transform().position().z + START_LINE_GAP;
        arch.setPosition(p);
    } else {
        eng::log("Player: no lap arch to place before the bike");
    }
    // A new race starts upright, whatever the last one left in the shared flags.
    sideHitFlag = SideHit::None;
    opponentHitFlag = OpponentHit::None;
    setActive(leavesRight, false);
    setActive(leavesLeft, false);
    setActive(nitroEffect, false);
    fuelLowFlag_ = 0;
    // Either gauge may be absent; each keeps its own full length.
    if (healthBar) orgHealthScaleX_ = healthBar->transform.localScale.x;
    // The full length must be read before updatePositionLabel first runs, because that overwrites
    // the same scale with a share of it. Read later, a shortened bar would pass for a full one.
    if (fuelBar) orgFuelScaleX_ = fuelBar->transform.localScale.x;
    setActive(siren, toGameType(eng::SavedStore::getInt(keys::GAME_TYPE)) == GameType::HP);
}

// Besides returning the livery, this writes a replacement back to the store, and OnAwake calls it
// for that effect alone. With 5 textures a saved 7 is logged and replaced by the default.
int Player::savedLivery() {
    const int saved = eng::SavedStore::getInt(keys::PLAYER_TEXTURE);
    const int livery = validLivery(saved, static_cast<int>(textures.size()));
    if (livery == saved) return livery;
    // Nothing saved yet reads 0: liveries are numbered from 1.
    if (saved != 0) {
        eng::log("Saved PlayerTexture " + std::to_string(saved) +
                 " is not a livery of this bike (" + std::to_string(textures.size()) +
                 " textures), using " + std::to_string(livery));
    }
    eng::SavedStore::setInt(keys::PLAYER_TEXTURE, livery);
    return livery;
}

void Player::dressRider() {
    if (plrBodyTexture.empty()) {
        eng::log("Player: no rider outfits, the rider keeps its material");
        return;
    }
    // The upper bound must be exclusive, as the result is used directly as an index. Both
    // renderers get the same outfit.
    const int a = eng::Random::range(0, static_cast<int>(plrBodyTexture.size()));
    const eng::TexturePtr& outfit = plrBodyTexture[static_cast<size_t>(a)];
    if (plrRenderer) setMainTexture(plrRenderer->material, outfit);
    if (plrCarRenderer) setMainTexture(plrCarRenderer->material, outfit);
}

// Acceleration is derived from top speed, so the speed rating raises both. Handling and brake go
// to the race, and without one only speed and acceleration are set.
void Player::readStats() {
    maxSpeed = static_cast<float>(bikeRating(number, BikeStat::Speed)) / SPEED_RATING_DIVISOR;
    acceleration = maxSpeed * ACCELERATION_PER_TOP_SPEED;
    GamePlay* race = GamePlay::agent;
    if (!race) return;
    race->setBikeFactors(
        static_cast<float>(bikeRating(number, BikeStat::Handling)) / HANDLING_RATING_DIVISOR,
        static_cast<float>(bikeRating(number, BikeStat::Brake)) / BRAKE_RATING_DIVISOR);
}

void Player::OnStart() {
    const GameType gameType = currentGameType();
    layOutDashboard(gameType);
    createSounds(gameType);
    // Blades remain on the bike only in smash and crash.
    if (gameType != GameType::SmashAndCrash && blades) eng::destroy(blades);
    applyLivery(gameType);
    if (body) {
        if (auto* r = body->getComponent<eng::MeshRenderer>()) actualMaterials = r->material;
    }
    setActive(dustRight, false);
    setActive(dustLeft, false);
    name = eng::SavedStore::getString(keys::PLAYER_NAME);
    // A rider who never named themselves is still listed in the standings.
    if (name.empty()) name = DEFAULT_PLAYER_NAME;
    turnNeedle(eng::SavedStore::getInt(keys::PLAYER_TEXTURE));
    // Without a map manager the count keeps its earlier value. The smash count applies to smash
    // and crash, the police count to every other type.
    if (MapManager::agent) {
        totalOpponents_ = gameType == GameType::SmashAndCrash
                              ? MapManager::agent->smashCount
                              : MapManager::agent->policeModeTotalOpponents;
    }
    // The nitro state is reset before assignNitroAtStart, which sets isNitroAtStart_ to true;
    // resetting afterwards would undo that.
    isNitroOn = NitroState::Idle;
    nitroFlag_ = false;
    isNitroAtStart_ = false;
    // The animation sits on the parent of body, not on body itself. If it is missing, OnAnimations
    // and OffAnimations do nothing.
    if (body && body->parent()) playerAnim = body->parent()->getComponent<eng::Animation>();
    assignNitroAtStart(gameType);
    if (Autopilot::enabled) autopilot_ = &gameObject().addComponent<Autopilot>();
}

// Sets up the same labels for two uses: rank and lap in lap races, clock and count in the target
// games. For any other game type the dashboard is left untouched.
void Player::layOutDashboard(GameType gameType) {
    const bool targetGame = gameType == GameType::HP || gameType == GameType::SmashAndCrash;
    const bool lapRace = gameType == GameType::Rally || gameType == GameType::KnockOut;
    if (!lapRace && !targetGame) return;
    if (GamePlay::agent && readOutLayer) GamePlay::agent->gamePlayCanvases.push_back(readOutLayer);
    const size_t face = targetGame ? TARGET_GAME_FACE : LAP_RACE_FACE;
    // The list of faces may be shorter than expected, so the index is checked; a missing face is
    // logged and the handlebar keeps its texture.
    if (handleMaterial && face < handleDetailsTextures.size()) {
        setMainTexture(handleMaterial, handleDetailsTextures[face]);
    } else if (handleMaterial) {
        eng::log("Player: handleDetailsTextures has " +
                 std::to_string(handleDetailsTextures.size()) + " entries, no dashboard face " +
                 std::to_string(face));
    }
    if (lapCaption) lapCaption->text = lapCaptionText(gameType);
    if (positionLabel) {
        positionLabel->color = eng::Color::white();
        if (targetGame) positionLabel->fontSize = TIMER_FONT_SIZE;
    }
    // In the target games updatePositionLabel never writes the rank suffix, so text left in it
    // would stay on screen beside the clock.
    if (targetGame) {
        if (superscriptLabel) superscriptLabel->text.clear();
        if (lapLabel) lapLabel->text.clear();
    }
    setActive(target3dLabel, targetGame);
}

// The engine source is only prepared here and kept in carSound, without being started. The siren
// exists in the police chase alone and plays at once.
void Player::createSounds(GameType gameType) {
    eng::AudioSource& engine = gameObject().addComponent<eng::AudioSource>();
    engine.loop = true;
    engine.clip = carEffect;
    engine.volume = 1;
    engine.pitch = 1;
    engine.bus = eng::AudioBus::Ambience;
    carSound = engine;
    if (gameType != GameType::HP) return;
    eng::AudioSource& s = gameObject().addComponent<eng::AudioSource>();
    s.loop = true;
    s.clip = sirenEffect;
    s.volume = SIREN_VOLUME;
    s.bus = eng::AudioBus::Ambience;
    s.play();
    sirenSound = s;
}

void Player::applyLivery(GameType gameType) {
    if (textures.empty()) {
        eng::log("Player: no liveries, the bike keeps its paint");
        return;
    }
    if (gameType == GameType::HP) {
        // The last texture is the police livery, which validLivery never lets a rider choose.
        applyLiveryIndex(static_cast<int>(textures.size()) - 1);
        return;
    }
    // Saved liveries count from 1 and textures from 0, so livery 3 paints textures[2].
    applyLiveryIndex(validLivery(eng::SavedStore::getInt(keys::PLAYER_TEXTURE),
                                 static_cast<int>(textures.size())) -
                     1);
}

// Expects an index from 0. One outside the list is logged and changes nothing, so body, gloves and
// tyres always change together.
void Player::applyLiveryIndex(int index) {
    if (index < 0 || index >= static_cast<int>(textures.size())) {
        eng::log("Player: livery " + std::to_string(index) + " is not among " +
                 std::to_string(textures.size()) + " textures");
        return;
    }
    const eng::TexturePtr& tex = textures[static_cast<size_t>(index)];
    if (body) {
        if (auto* r = body->getComponent<eng::MeshRenderer>()) setMainTexture(r->material, tex);
    }
    setMainTexture(glovesMat, tex);
    setMainTexture(tyresMat, tex);
    // Handlebar borders are a separate list that may be shorter than textures. In that case the
    // border keeps its old look while the rest is repainted.
    if (index < static_cast<int>(handleTextures.size())) {
        setMainTexture(handleBorderMat, handleTextures[static_cast<size_t>(index)]);
    } else {
        eng::log("Player: handleTextures has " + std::to_string(handleTextures.size()) +
                 " entries, no handlebar border for livery " + std::to_string(index));
    }
}

// Takes the livery number counted from 1, not the texture index. Each livery turns the needle
// NEEDLE_STEP further, and only the z angle changes.
void Player::turnNeedle(int livery) {
    if (!speedPointer) return;
    eng::Vec3 e = speedPointer->transform.eulerAngles();
    e.z = NEEDLE_STEP * static_cast<float>(livery) + NEEDLE_OFFSET;
    speedPointer->transform.setEulerAngles(e);
}

// Lap races and the police chase each give their own amount of nitro. Smash and crash gives none,
// though the launch sounds still play.
void Player::assignNitroAtStart(GameType gameType) {
    isNitroAtStart_ = true;
    GamePlay* race = GamePlay::agent;
    if (race) {
        if (gameType == GameType::Rally || gameType == GameType::KnockOut)
            race->giveStartNitro(START_NITRO_LAP_RACE);
        else if (gameType == GameType::HP)
            race->giveStartNitro(START_NITRO_POLICE);
    }
    if (SoundBase::Instance) {
        SoundBase::Instance->play(SoundBase::Instance->nitroLaunch);
        SoundBase::Instance->play(SoundBase::Instance->nitro);
    }
}

void Player::changeTexture() {
    const GameType gameType = currentGameType();
    eng::log(std::to_string(toCode(gameType)));
    // The police chase has a fixed livery, so nothing is changed or saved there.
    if (gameType == GameType::HP) return;
    eng::log("what's going on");
    // The next livery, wrapping to the first; a saved value outside the liveries (INT_MAX
    // included, which must not be stepped) starts over at the first too.
    const int saved = eng::SavedStore::getInt(keys::PLAYER_TEXTURE);
    const int lastSelectable = static_cast<int>(textures.size()) - 1;
    // With 5 textures lastSelectable is 4: a saved 3 moves on to 4, and 4 goes back to the
    // default. The upper test comes before the addition, so saved + 1 cannot overflow.
    const int t = saved >= 0 && saved < lastSelectable ? saved + 1 : DEFAULT_PLAYER_TEXTURE;
    eng::SavedStore::setInt(keys::PLAYER_TEXTURE, t);
    applyLiveryIndex(t - 1);
    turnNeedle(t);
}

// Switches the animation component off; OffAnimations switches it back on.
void Player::OnAnimations() {
    if (playerAnim) playerAnim->enabled = false;
}

void Player::OffAnimations() {
    if (playerAnim) playerAnim->enabled = true;
}

// The pointer is cleared only if it still names this bike, so a newer Player that has already
// registered itself is kept.
void Player::OnDestroy() {
    if (GamePlay::player == this) GamePlay::player = nullptr;
}

}  // namespace tr
