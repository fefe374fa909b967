// Race manager: the frame step (clock, road streaming, inputs, camera, end check) and the
// standings.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "progress/settings.h"
#include "race/game_play.h"
#include "race/map_manager.h"
#include "race/road_units.h"
#include "race/shown.h"
#include "race/sound_base.h"
#include "race/standings.h"
#include "race/theme_holder.h"
#include "ui/ui_blink.h"
#include "vehicles/opponent.h"
#include "vehicles/player.h"

namespace tr {
namespace {

constexpr float ROAD_SCROLL_FACTOR = 0.85f;
// Standing groups, ahead to behind.
constexpr int STANDING_FINISHED = 0;
constexpr int STANDING_RIDING = 1;
constexpr int STANDING_RUN_DRY = 2;
constexpr float LAP_ARCH_PASSED_Z = -10;
constexpr float ROAD_RECYCLE_MARGIN = 200;
// Riding backwards, the front block moves behind the chain once less road than this is left
// behind the bike: half the forward margin, so the two never undo each other.
constexpr float ROAD_BACK_MARGIN = ROAD_RECYCLE_MARGIN / 2;
// A lap race whose player stands still this long after every rival has finished ends.
constexpr float STALLED_FINISH_SECONDS = 10;
constexpr float RALLY_KEYBOARD_STEER = 1.33f;
constexpr float KEYBOARD_STEER = 2;
constexpr float TILT_DEAD_ZONE = 0.01f;
constexpr float TILT_STEER = 2;
constexpr float BUTTON_STEER_STEP = 0.07f;
constexpr float BUTTON_STEER_RETURN = 0.1f;
constexpr float CAMERA_ROLL = -0.1f;
constexpr float CAMERA_ROLL_RATE = 5;
constexpr float POSITION_POP_UP_SECONDS = 1;
constexpr float LAP_POP_UP_SECONDS = 3;
constexpr int LAST_POSITION = 16;
constexpr int HP_RANK_PLAYING = 2;
constexpr int HP_RANK_WON = 1;
constexpr int HP_RANK_LOST = 10;
constexpr float KO_LABEL_HEIGHT = 0.85f;
constexpr float KO_LABEL_SECONDS = 1.5f;
// Layout units between the read-out strip and the knock-out notice under it.
constexpr float KO_LABEL_GAP = 8;
constexpr eng::Vec2 KO_LABEL_TALL_SIZE{320, 120};
constexpr float POINTER_HEIGHT = 2;

}  // namespace

void GamePlay::Update() {
    if (isPaused == 1 || raceRefused || !player) return;
    const float dt = eng::Time::deltaTime;
    if (raceStatus == RaceStatus::Running || raceStatus == RaceStatus::Over) {
        const bool timed = gameType == GameType::HP || gameType == GameType::SmashAndCrash;
        if (timed && winFlag == 0) {
            gameTime_ -= dt;
            if (gameTime < 0) {
                gameTime_ = 0;
                player->stopRide();
            }
        } else if (!timed) {
            gameTime_ += dt;
        }
    }
    if (raceStatus != RaceStatus::Waiting) moveRoads();
    if (raceStatus != RaceStatus::Over) setInputs();
    setCamera();
    setRanks();
    endStalledRace(dt);
    checkWhetherReached();
    const bool lapRace = gameType == GameType::Rally || gameType == GameType::KnockOut;
    if (lapRace || (gameType == GameType::HP && raceStatus != RaceStatus::Waiting)) manageBends();
    rollCamera();
    if (gameType == GameType::HP) {
        if (raceStatus != RaceStatus::Waiting) manageHPType();
    } else if (gameType == GameType::SmashAndCrash) {
        manageSmashAndCrash();
    }
}

// ---- road streaming ----

void GamePlay::moveRoads() {
    const float v = player->speed.z;
    const float k = eng::Time::deltaTime * FRAMES_PER_SECOND;
    for (auto* road : {road_111.get(), road_222.get(), road_333.get()})
        if (road) road->transform.translate(eng::Vec3(0, 0, -ROAD_SCROLL_FACTOR * v * k));
    if (lapArch) {
        lapArch->transform.translate(eng::Vec3(0, 0, -v * k));
        if (lapArch->transform.position().z <= LAP_ARCH_PASSED_Z) {
            lapArch->transform.setPositionZ(static_cast<float>(nextLapEnd) - player->distance);
            nextLapEnd_ += lapLength;
            targetLap += 1;
            if (player->lap == totalLaps) {
                setShown(startArch, false);
                setShown(finishArch, true);
            }
        }
    }
    recycleRoadBlock(road_111, road1_Collider, road_333);
    recycleRoadBlock(road_222, road2_Collider, road_111);
    recycleRoadBlock(road_333, road3_Collider, road_222);
    recycleRoadBlockBehind();
}

// Reversing: the block farthest ahead goes behind the rearmost one, with the template before
// it, so the road never ends behind the bike. The chain keeps its slot order (each slot still
// follows the one before it), so forward streaming carries on from either direction.
void GamePlay::recycleRoadBlockBehind() {
    if (!road_111 || !road_222 || !road_333 || !ThemeHolder::agent) return;
    const int count = static_cast<int>(ThemeHolder::agent->roadTemplates.size());
    if (count == 0) return;
    struct Slot {
        eng::Ref<eng::GameObject>* block;
        eng::Ref<eng::BoxCollider>* collider;
    };
    Slot slots[] = {
        {&road_111, &road1_Collider}, {&road_222, &road2_Collider}, {&road_333, &road3_Collider}};
    auto z = [](const Slot& s) { return (*s.block)->transform.position().z; };
    const Slot* rear = &slots[0];
    const Slot* front = &slots[0];
    for (const Slot& s : slots) {
        if (z(s) < z(*rear)) rear = &s;
        if (z(s) > z(*front)) front = &s;
    }
    const auto* rearCollider = (*rear->block)->getComponent<eng::BoxCollider>();
    if (!rearCollider) return;
    const float rearLength = rearCollider->bounds().size().z;
    if (z(*rear) - rearLength * 0.5f <= -ROAD_BACK_MARGIN) return;
    // Blocks rear … front carry the templates roadBlockNumber − 3 … − 1.
    const int behind = ((roadBlockNumber - 4) % count + count) % count;
    const eng::Vec3 tail = (*rear->block)->transform.position();
    eng::destroy(front->block->get());
    *front->block =
        spawnRoadBlock(behind, eng::Vec3(tail.x, tail.y, tail.z + ROAD_OVERLAP - rearLength));
    *front->collider = (*front->block)->getComponent<eng::BoxCollider>();
    roadBlockNumber = ((roadBlockNumber - 1) % count + count) % count;
}

// A lap race cannot wait for ever on a player who stopped: once every rival has finished and
// the bike has stood still for STALLED_FINISH_SECONDS, the player finishes last.
void GamePlay::endStalledRace(float dt) {
    if (gameType != GameType::Rally || raceStatus != RaceStatus::Running ||
        player->reached != Outcome::Racing || !opponentsParent)
        return;
    const eng::GameObject& field = *opponentsParent;
    for (int i = 0; i < field.childCount(); ++i) {
        const auto* rival = field.child(i)->getComponent<Opponent>();
        if (rival && rival->type == Opponent::TYPE_RACER && rival->reached == Outcome::Racing) {
            stoppedSeconds_ = 0;
            return;
        }
    }
    stoppedSeconds_ = player->speed.z != 0 ? 0 : stoppedSeconds_ + dt;
    if (stoppedSeconds_ < STALLED_FINISH_SECONDS) return;
    eng::log(
        "Every rival has finished and the player stood still for 10 s: the race ends with "
        "the player last");
    player->finishLast();
}

void GamePlay::recycleRoadBlock(eng::Ref<eng::GameObject>& slot,
                                eng::Ref<eng::BoxCollider>& collider,
                                const eng::Ref<eng::GameObject>& last) {
    if (!slot || !collider || !last || !ThemeHolder::agent) return;
    const int count = static_cast<int>(ThemeHolder::agent->roadTemplates.size());
    if (count == 0) return;
    const float half = collider->bounds().size().z * 0.5f;
    // A block 400 long is replaced once its position falls below -400: half its length plus the
    // margin of 200.
    if (slot->transform.position().z >= -(half + ROAD_RECYCLE_MARGIN)) return;
    auto* lastCollider = last->getComponent<eng::BoxCollider>();
    const float lastLength = lastCollider ? lastCollider->bounds().size().z : half * 2;
    const eng::Vec3 tail = last->transform.position();
    eng::destroy(slot.get());
    slot = spawnRoadBlock(roadBlockNumber,
                          eng::Vec3(tail.x, tail.y, tail.z - ROAD_OVERLAP + lastLength));
    roadBlockNumber = (roadBlockNumber + 1) % count;
    // The old collider went with the destroyed block, so the next length check needs the one on
    // the new block.
    collider = slot->getComponent<eng::BoxCollider>();
}

// ---- inputs ----

void GamePlay::setInputs() {
    const float axisH = eng::Input::getAxis("Horizontal");
    const float axisV = eng::Input::getAxis("Vertical");
    if (axisH != 0 || axisV != 0) isRemote_ = false;
    if (!eng::Input::isMobilePlatform() && !isRemote) {
        inputHorizontal_ =
            axisH * (gameType == GameType::Rally ? RALLY_KEYBOARD_STEER : KEYBOARD_STEER);
        inputVertical_ = axisV;
        if (axisV > 0) inputFlag_ = 1;
    } else if (control_type == Tilt) {
        const float tilt = eng::Input::acceleration().x * Settings::current().tiltScale();
        inputHorizontal_ =
            (tilt > TILT_DEAD_ZONE || tilt < -TILT_DEAD_ZONE) ? tilt * TILT_STEER : 0;
    } else if (inputRLButtons > 0) {
        if (inputHorizontal < 1) inputHorizontal_ += BUTTON_STEER_STEP;
    } else if (inputRLButtons < 0) {
        if (inputHorizontal > -1) inputHorizontal_ -= BUTTON_STEER_STEP;
    } else {
        inputHorizontal_ = eng::moveTowards(inputHorizontal, 0, BUTTON_STEER_RETURN);
    }
    const bool timed = gameType == GameType::HP || gameType == GameType::SmashAndCrash;
    if (timed && inputFlag == 0) inputVertical_ = 1;
    // Only the brake lets go of an auto throttle.
    if (autoThrottle && inputVertical >= 0) {
        inputVertical_ = 1;
        inputFlag_ = 1;
    }
}

// ---- camera ----

void GamePlay::setCamera() {
    if (Player::isNitroOn != NitroState::Idle || !cam) return;
    const float dt = eng::Time::deltaTime;
    if (isAccelerate || inputVertical != 0)
        cam->fieldOfView = eng::lerp(cam->fieldOfView, targetFOV, dt * zoomInSpeed);
    else
        cam->fieldOfView = eng::lerp(cam->fieldOfView, initFOV, dt * zoomOutSpeed);
}

void GamePlay::rollCamera() {
    const eng::Quat current = transform().localRotation;
    // Keeps w and x, drops any y turn and takes z from the steering. An input of 1 aims for z =
    // -0.1, about 11 degrees of roll when x is near 0; nlerp restores unit length.
    targetRotation = eng::Quat(current.w, current.x, 0, CAMERA_ROLL * inputHorizontal);
    transform().localRotation =
        eng::nlerp(current, targetRotation, eng::Time::deltaTime * CAMERA_ROLL_RATE);
}

// ---- end check ----

void GamePlay::checkWhetherReached() {
    if (player->reached == Outcome::Racing || raceStatus != RaceStatus::Running) return;
    raceStatus_ = RaceStatus::Over;
    inputHorizontal_ = 0;
    for (auto& layer : gamePlayCanvases) setShown(layer, false);
    setShown(gameOverCanvas, true);
}

// ---- standings ----

// The first ranking waits for the field to stand on its grid: before their start steps every
// distance is still 0, which would rank the player first and pop up a change at once. Hidden
// vehicles (the chase's waiting targets) start only when shown, so they are not waited for.
bool GamePlay::fieldOnGrid() const {
    if (!player || !player->started()) return false;
    if (!opponentsParent) return true;
    for (const auto* obj : opponentsParent->children())
        if (const auto* v = obj->getComponent<Vehicle>(); v && obj->activeSelf() && !v->started())
            return false;
    return true;
}

GamePlay::Standing GamePlay::standingOf(Vehicle& v) {
    const int group = v.reached == Outcome::Finished    ? STANDING_FINISHED
                      : v.reached == Outcome::OutOfFuel ? STANDING_RUN_DRY
                                                        : STANDING_RIDING;
    return {&v, group, v.distance};
}

// A vehicle keeps the position it finished in: those still riding rank behind every finisher,
// however far a finisher has coasted since. A bike run dry ranks behind every rider still
// going, so the last place it is moved to is its own. A finisher's rank is read as it stands,
// since the ranking below sets ranks one vehicle after another.
bool GamePlay::ahead(const Standing& a, const Standing& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.group == STANDING_FINISHED) return a.vehicle->rank < b.vehicle->rank;
    return a.distance > b.distance;
}

// With no finisher and every distance ordered, "ahead" is one order of the field: a vehicle's
// rank is one more than the number before the first of its equals, and the field is ranked
// by one sort instead of a comparison of every pair. False, with no rank set, otherwise.
bool GamePlay::rankInOneOrder(const Standing& me) {
    // std::sort needs a consistent order, and a NaN distance compares false with everything, so
    // one such vehicle sends the whole field to rankPairwise.
    const auto orderable = [](const Standing& s) {
        return s.group != STANDING_FINISHED && !std::isnan(s.distance);
    };
    if (!orderable(me)) return false;
    order_.clear();
    order_.push_back(&me);
    for (const Standing& s : standings_) {
        if (!orderable(s)) return false;
        order_.push_back(&s);
    }
    std::sort(order_.begin(), order_.end(),
              [](const Standing* a, const Standing* b) { return ahead(*a, *b); });
    int rank = 1;
    for (size_t i = 0; i < order_.size(); ++i) {
        // Distances 50, 40, 40, 30 give ranks 1, 2, 2, 4: the rank moves on to the place in line
        // only where the previous vehicle is truly ahead.
        if (i > 0 && ahead(*order_[i - 1], *order_[i])) rank = static_cast<int>(i) + 1;
        order_[i]->vehicle->rank = rank;
    }
    return true;
}

// Finishers compare by the ranks they hold, set here one vehicle after another.
void GamePlay::rankPairwise(const Standing& me) {
    const auto rankOf = [&](const Standing& s) {
        Vehicle& v = *s.vehicle;
        // A finisher that already has a rank keeps it; one without a rank is counted against the
        // others like the rest.
        if (s.group == STANDING_FINISHED && v.rank > 0) return;
        int before = 0;
        for (const Standing& r : standings_)
            if (r.vehicle != &v && ahead(r, s)) ++before;
        // standings_ holds rivals only, so the player's own entry is added to the count here,
        // except when the player is being ranked.
        if (&v != player && ahead(me, s)) ++before;
        v.rank = 1 + before;
    };
    rankOf(me);
    for (const Standing& s : standings_) rankOf(s);
}

void GamePlay::setRanks() {
    if (previousRank == 0 && !fieldOnGrid()) return;
    const std::vector<Opponent*>& rivals = rivals_.of(opponentsParent.get());
    standings_.clear();
    for (Opponent* v : rivals) standings_.push_back(standingOf(*v));
    const Standing me = standingOf(*player);
    if (!rankInOneOrder(me)) rankPairwise(me);
    if (previousRank == 0) {
        previousRank = player->rank;
        setShown(positionPopUpLabel, false);
    }
    const bool lapRace = gameType == GameType::Rally || gameType == GameType::KnockOut;
    if (player->rank != previousRank && lapRace) {
        stopRoutine("positionPopUp");
        startRoutine("positionPopUp", positionPopUp());
        previousRank = player->rank;
    }
    if (player->lap != previousLap && lapRace) {
        stopRoutine("lapPopUp");
        startRoutine("lapPopUp", lapPopUp());
        previousLap = player->lap;
    }
    if (gameType == GameType::KnockOut && raceStatus == RaceStatus::Running) warnLastPlace();
    if (lapRace && player->reached == Outcome::OutOfFuel) {
        if (Standings* standings = Standings::agent)
            standings->dropToLast(player->rank, player->name);
        player->rank = LAST_POSITION;
    }
    if (gameType == GameType::HP) {
        player->rank = HP_RANK_PLAYING;
        if (targetOpponent)
            if (auto* t = targetOpponent->getComponent<Vehicle>()) t->rank = HP_RANK_WON;
        if (player->reached == Outcome::TimeUp) player->rank = HP_RANK_LOST;
        if (player->reached == Outcome::TargetWon) player->rank = HP_RANK_WON;
    } else if (gameType == GameType::SmashAndCrash) {
        player->rank = HP_RANK_PLAYING;
        if (player->reached == Outcome::TimeUp || player->reached == Outcome::Busted) {
            gameTime_ = 0;
            player->rank = HP_RANK_LOST;
        }
        if (player->reached == Outcome::TargetWon) player->rank = HP_RANK_WON;
    }
}

void GamePlay::warnLastPlace() {
    // With 5 rivals the last place is 6. The blink is attached when last place is reached and not
    // again on each frame while it lasts.
    const bool last = player->rank == totalOpponents + 1;
    for (const eng::Ref<eng::Image>& warning : {positionAlert, positionAlertBg}) {
        if (!warning) continue;
        eng::GameObject& obj = warning->gameObject();
        if (last && !UIBlink::isBlinking(obj)) UIBlink::attach(obj);
        if (!last) UIBlink::detach(obj);
    }
}

eng::Routine GamePlay::positionPopUp() {
    if (!positionPopUpLabel) co_return;
    positionPopUpLabel->text = std::to_string(player ? player->rank : 0);
    positionPopUpLabel->gameObject().setActive(true);
    co_await eng::WaitSeconds{POSITION_POP_UP_SECONDS};
    setShown(positionPopUpLabel, false);
}

eng::Routine GamePlay::lapPopUp() {
    if (!lapPopUpLabel || !player) co_return;
    lapPopUpLabel->text =
        player->lap == totalLaps ? std::string("Last Lap") : "Lap " + std::to_string(player->lap);
    lapPopUpLabel->gameObject().setActive(true);
    co_await eng::WaitSeconds{LAP_POP_UP_SECONDS};
    setShown(lapPopUpLabel, false);
}

void GamePlay::knockOutLastOne() {
    knockOutFlag_ = 1;
    eng::log("knockOutLastOne...");
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->checkpoint);
}

void GamePlay::popUpKOLabel() {
    if (!koLabelTemplate || gamePlayCanvases.empty() || !gamePlayCanvases[0]) return;
    eng::GameObject& obj = koLabelTemplate.instantiate();
    obj.setParent(gamePlayCanvases[0].get(), false);
    eng::rectOf(obj).setAnchor(eng::Vec2(0.5f, KO_LABEL_HEIGHT));
    // The canvas scales it with the screen already.
    eng::rectOf(obj).anchoredPosition = eng::Vec2(0);
    // A tall screen has the column of buttons beside the road: the notice takes two lines
    // between the screen's left edge and the column.
    if (eng::Input::screenWidth() < eng::Input::screenHeight())
        eng::rectOf(obj).sizeDelta = KO_LABEL_TALL_SIZE;
    keepBelowReadOuts(eng::rectOf(obj));
    if (auto* label = obj.getComponentInChildren<eng::Label>(true)) {
        if (player && player->isKnockedOut == 1) {
            label->text = "knocked-out";
            label->color = eng::Color::red();
        } else {
            label->text = "opponent " + std::to_string(totalOpponents + 1) + " knocked-out";
            label->color = eng::Color::green();
        }
    }
    eng::Ref<eng::GameObject> ref(obj);
    eng::Tweens::scale(obj, eng::Vec3(0), KO_LABEL_SECONDS)
        .setEase(eng::Ease::InBack)
        .setOnComplete([ref] { eng::destroy(ref); });
}

// The knock-out notice hangs under the read-out strip and the lap pop-up (a rival is knocked
// out as a lap ends), wherever a screen's shape puts them, so it covers neither.
void GamePlay::keepBelowReadOuts(eng::RectTransform& rect) const {
    float bottom = RaceSceneState::current.readOutsBox.bottom;
    const eng::Canvas* canvas = rect.canvas();
    if (bottom < 0 || !canvas || canvas->scaleFactor() <= 0) return;
    if (lapPopUpLabel)
        bottom = std::min(bottom, eng::rectOf(lapPopUpLabel->gameObject()).screenRect().y);
    const float scale = canvas->scaleFactor();
    const eng::Rect box = rect.screenRect();
    const float over = box.y + box.h - (bottom - KO_LABEL_GAP * scale);
    if (over > 0) rect.anchoredPosition.y -= over / scale;
}

void GamePlay::setPointer(eng::GameObject& target) {
    if (!pointer) return;
    // The target games mark their targets themselves; a second arrow would stack on theirs.
    const bool lapGame = gameType == GameType::Rally || gameType == GameType::KnockOut;
    pointer->setActive(lapGame);
    if (!lapGame) return;
    pointer->setParent(nullptr, true);
    pointer->transform.setPosition(target.transform.position() + eng::Vec3(0, POINTER_HEIGHT, 0));
    pointer->setParent(&target, true);
}

float GamePlay::playerRideTime() const {
    if (!player) return 0;
    if (player->reached == Outcome::TargetWon) return actualGametime - gameTime;
    return player->timeTaken;
}

std::string GamePlay::getTimeString(float time) {
    const int whole = static_cast<int>(time);
    const int m = whole / 60;
    const int s = whole % 60;
    const int h = static_cast<int>(time * 100) % 100;
    auto two = [](int v, bool pad) { return (pad ? "0" : "") + std::to_string(v); };
    return two(m, whole < 600) + "." + two(s, s < 10) + "." + two(h, h < 10);
}

}  // namespace tr
