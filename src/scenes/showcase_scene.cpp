/*
 * Builds a self-running road scene in which the player's bike stays at the origin while the road,
 * pick-ups and traffic move past it. buildShowcase creates the objects, hands references to
 * ShowcaseDirector, then adds the interface and the rider's lean set-up. From then on the
 * director's Update does the work: it advances its own clock, derives the speed from it and passes
 * both on to the road, bend, traffic, spin and read-out steps. The bend is shared state, since the
 * sky, the camera's roll and the rider's lean all follow bendVertical.
 */
#include "scenes/showcase_scene.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "content/library.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "race/road_units.h"
#include "scenes/race/bike.h"
#include "scenes/race/camera.h"
#include "scenes/race/world.h"
#include "scenes/scene_kit.h"
#include "ui/gradient.h"
#include "ui/interface_state.h"

namespace tr {
namespace {

constexpr float ROAD_LENGTH = 400;
constexpr float ROAD_WIDTH = 44;
constexpr int ROAD_BLOCKS = 3;
constexpr float ROAD_START_Z = -60;
constexpr float RAIL_X = 23;
constexpr float DRESSING_SPACING = 100;
constexpr int THEME = 0;
// The road moves at this share of the bike's speed, as in a race.
constexpr float ROAD_SCROLL_SHARE = 0.85f;
constexpr float BASE_SPEED = 1.7f;  // units per 1/60 s
// The speed swings between 1.35 and 2.05, which the read-out shows as roughly 108 to 164 km/h.
constexpr float SPEED_SWING = 0.35f;
constexpr float BEND_PERIOD = 18;  // seconds for a right and a left bend
constexpr float BEND_BIAS = 12;
// Radians added to the bend's phase. sin(1.1) is about 0.89, which steerBend shapes to a bend of
// about 0.85, still rising.
constexpr float BEND_START_PHASE = 1.1f;
constexpr float HORIZONTAL_BEND = 0.01f;
constexpr float SKY_SCROLL = 1.0f / 1000.0f;
constexpr float KMH_PER_SPEED = 80;
constexpr float PICKUP_SPIN = 120;  // degrees a second
// How far each scroller jumps ahead when it wraps, pick-ups and sign boards included. Start
// positions run from 30 to 250, a shorter span than this, so a wrapped item lands ahead of the
// others and the gaps repeat.
constexpr float ARCH_SPACING = 260;
constexpr float COIN_SPACING = 7;

using race_scene::CHASE_CAMERA_EULER;
using race_scene::WHEEL_RADIUS;
using scenes::child;
using scenes::meshObject;

eng::MaterialPtr textured(const std::string& name, eng::TexturePtr tex) {
    return eng::makeMaterial(name, eng::Color::white(), std::move(tex));
}

// A bike with its rider, wheels and rider clips, laid out by the race's own builders.
eng::GameObject& buildBike(const std::string& name, eng::MeshPtr body, eng::TexturePtr livery,
                           eng::TexturePtr outfit, eng::Vec3 at) {
    eng::GameObject& root = eng::createObject(name);
    root.transform.localPosition = at;
    const race_scene::RiderParts parts =
        race_scene::buildRider(root, std::move(body), textured("body", std::move(livery)),
                               textured("suit", std::move(outfit)));
    race_scene::buildWheels(*parts.root, eng::makeMaterial("tyre", eng::Color::white()),
                            race_scene::BIKE_HALF_WHEELBASE);
    return root;
}

// The block's origin is its near end: the rails are centred at half the length, and scrollRoad's
// recycling distance counts on the road reaching forward from there.
eng::GameObject& buildRoadBlock(int index, float z) {
    eng::GameObject& block = meshObject(
        nullptr, "Road" + std::to_string(index), content::roadBlock(THEME, ROAD_LENGTH, ROAD_WIDTH),
        textured("road", content::roadTexture(THEME)), eng::Vec3(0, 0, z));
    const auto rail = eng::makeMaterial("rail", eng::Color(0.92f, 0.92f, 0.95f));
    // RAIL_X of 23 is one unit outside half the road width of 44. The y of 0.6 is half the height
    // scale of 1.2, which rests a unit box on the ground.
    for (float side : {-1.0f, 1.0f})
        meshObject(&block, "Rail", content::box(), rail,
                   eng::Vec3(side * RAIL_X, 0.6f, ROAD_LENGTH * 0.5f),
                   eng::Vec3(0.6f, 1.2f, ROAD_LENGTH));
    const auto dress = textured("dressing", content::roadTexture(THEME));
    for (float dz = 0; dz < ROAD_LENGTH; dz += DRESSING_SPACING) {
        // Block 0 gets offsets -200, -100, 0 and 100. Each later block adds 7, so block 1 starts
        // at -193 and the pattern differs from block to block.
        const float offset = dz - ROAD_LENGTH * 0.5f + static_cast<float>(index) * 7;
        auto mesh = content::roadsideDressing(THEME, ROAD_LENGTH, ROAD_WIDTH, index);
        meshObject(&block, "DressingRight", mesh, dress, eng::Vec3(0, 0, offset));
        // A scale of -1 on x mirrors the right-hand mesh for the left side, and the extra 40 units
        // keep the two sides from matching.
        meshObject(&block, "DressingLeft", mesh, dress, eng::Vec3(0, 0, offset + 40),
                   eng::Vec3(-1, 1, 1));
    }
    return block;
}

// ---- interface ----

// The showcase's read-outs hang from the screen's edges and corners: their pivot is their anchor.
void pinToAnchor(eng::GameObject& obj) {
    // With anchor {1, 0} and position {-30, 28}, the element's own lower right corner ends up 30
    // left of and 28 above the screen's. Only anchorMin is read, so this suits elements anchored
    // to a single point.
    auto& r = eng::rectOf(obj);
    r.pivot = r.anchorMin;
}

eng::Label& label(eng::GameObject& parent, const std::string& name, const std::string& text,
                  int size, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 box,
                  eng::TextAlign align) {
    eng::Label& l = scenes::uiLabel(parent, name, text, size, anchor, position, box);
    pinToAnchor(l.gameObject());
    l.alignment = align;
    // Relies on uiLabel having put an Outline on the label; the pointer is used as it comes.
    auto* o = l.gameObject().getComponent<eng::Outline>();
    o->effectColor = eng::Color(0, 0, 0, 0.55f);
    o->effectDistance = eng::Vec2(2, -2);
    return l;
}

eng::Image& image(eng::GameObject& parent, const std::string& name, eng::Color color,
                  eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size,
                  eng::TexturePtr sprite = nullptr) {
    eng::Image& img =
        scenes::uiImage(parent, name, color, anchor, position, size, std::move(sprite));
    pinToAnchor(img.gameObject());
    // Only plain colour plates get rounded corners. The test reads img.sprite because the sprite
    // parameter has already been moved from.
    img.rounded = !img.sprite;
    return img;
}

// Drives the scene: scrolls and recycles the road, sweeps the bends, spins wheels and
// pick-ups, moves the traffic and keeps the read-outs and the engine note in step.
class ShowcaseDirector : public eng::Component {
  public:
    std::vector<eng::Ref<eng::GameObject>> blocks;
    // Wheels of both bikes, so the rival's wheels turn at the player's speed too.
    std::vector<eng::Ref<eng::GameObject>> wheels;
    std::vector<eng::Ref<eng::GameObject>> spinners;
    std::vector<eng::Ref<eng::GameObject>> scrollers;  // pick-ups and arches, wrapping ahead
    eng::Ref<eng::GameObject> rival, car, truck, camera;
    eng::MaterialPtr sky;
    eng::Ref<eng::WorldBendController> bend;
    eng::Ref<eng::AudioSource> engine;
    eng::Ref<eng::Label> speedLabel;
    eng::Ref<eng::Image> fuelFill;
    eng::Ref<eng::Animation> riderAnim;
    // Both riders' animations, kept so that holdStill can switch them; riderAnim is the player's
    // alone.
    std::vector<eng::Ref<eng::Animation>> animations;
    eng::Ref<eng::ParticleEffect> exhaust;
    float speed = BASE_SPEED;
    // P holds the scene still (a test of how little a still screen costs).
    bool still = false;
    // Seconds of running time. It stops while the scene is held, so the sine-driven motion resumes
    // where it left off instead of jumping.
    float clock = 0;

    void Update() override {
        // Read before the early return below, otherwise a held scene could never be released.
        if (eng::Input::getKeyDown(eng::Key::P)) holdStill(!still);
        if (still) return;
        clock += eng::Time::deltaTime;
        // k is the frame's length in units of 1/60 s, matching the unit of speed: 1 at 60 frames a
        // second, 2 at 30, so motion per second stays the same.
        const float t = clock, dt = eng::Time::deltaTime, k = dt * 60;
        speed = BASE_SPEED + SPEED_SWING * std::sin(t * 0.4f);
        scrollRoad(speed * k);
        // Has to follow the speed update, which it uses for the sky, and precede readOuts, which
        // turns the new bend into the rider's lean.
        steerBend(t);
        moveTraffic(t, k);
        spin(dt);
        readOuts();
    }

  private:
    // Disables the riders' animations and empties the exhaust, so no particle is left hanging or
    // moving on the still screen. Releasing restarts both; the other motion stops because Update
    // returns early.
    void holdStill(bool on) {
        still = on;
        for (auto& a : animations)
            if (a) a->enabled = !on;
        if (!exhaust) return;
        if (on) {
            exhaust->stop();
            exhaust->particles.clear();
        } else {
            exhaust->play();
        }
    }

    void scrollRoad(float step) {
        // Every block moves before any is recycled, so the search for the furthest one compares
        // positions from the same frame. Moving and recycling in one loop would open or close a
        // seam by one step.
        for (auto& b : blocks) b->transform.localPosition.z -= ROAD_SCROLL_SHARE * step;
        for (auto& b : blocks) {
            // At -460 a 400-unit block has its far end at -60, behind the bike. It then goes one
            // length past the furthest block, less the overlap that hides the joint.
            if (b->transform.localPosition.z > -(ROAD_LENGTH + 60)) continue;
            float last = b->transform.localPosition.z;
            for (auto& o : blocks) last = std::max(last, o->transform.localPosition.z);
            b->transform.localPosition.z = last + ROAD_LENGTH - ROAD_OVERLAP;
        }
        for (auto& s : scrollers) {
            auto& p = s->transform.localPosition;
            p.z -= step;
            // Adds to the position rather than setting it, so the overshoot is kept and spacing
            // holds: -16 becomes 244.
            if (p.z < -15) p.z += ARCH_SPACING;
        }
    }

    void steerBend(float t) {
        if (!bend) return;
        // Starts well into a right-hand bend, so even the first second shows the curve.
        const float phase = t / BEND_PERIOD * 6.2831853f + BEND_START_PHASE;
        // Keeps the sign and the peaks of ±1 but softens the middle: a sine of 0.5 gives 0.5 * 0.8
        // = 0.4.
        bend->bendVertical = std::sin(phase) * (0.6f + 0.4f * std::fabs(std::sin(phase)));
        bend->bendHorizontal = HORIZONTAL_BEND;
        bend->bendBias = BEND_BIAS;
        if (sky) sky->mainTextureOffset.x += bend->bendVertical * speed * SKY_SCROLL;
        // Rolls the camera by at most 1.5 degrees. The angles are set afresh from the fixed base,
        // so the roll cannot build up over frames.
        if (camera)
            camera->transform.setEulerAngles(CHASE_CAMERA_EULER +
                                             eng::Vec3(0, 0, -1.5f * bend->bendVertical));
    }

    void moveTraffic(float t, float k) {
        if (rival) {
            // Both coordinates come straight from the clock, so the rival cannot drift: x stays
            // within 2 to 7 and z within 11 to 19, always ahead of the bike.
            auto& p = rival->transform.localPosition;
            p.x = 4.5f + 2.5f * std::sin(t * 0.7f);
            p.z = 15 + 4 * std::sin(t * 0.23f);
        }
        // Slower traffic drifts back toward the bike and comes round again.
        for (auto* r : {&car, &truck}) {
            if (!*r) continue;
            auto& p = (*r)->transform.localPosition;
            // Half a unit per 1/60 s is 30 units a second. The car, starting at 60, passes -20
            // after about 2.7 s, reappears near 200 and from then on comes round about every 7.3
            // s.
            p.z -= 0.5f * k;
            if (p.z < -20) p.z += 220;
        }
    }

    void spin(float dt) {
        // Distance per second divided by the radius gives radians per second, and 57.3 turns those
        // into degrees, so the wheels roll without slipping at the bike's speed.
        const float wheelDegrees = speed * 60 / WHEEL_RADIUS * 57.3f * dt;
        for (auto& w : wheels) w->transform.rotate(eng::Vec3(1, 0, 0), wheelDegrees);
        for (auto& s : spinners) s->transform.rotate(eng::Vec3(0, 1, 0), PICKUP_SPIN * dt);
    }

    void readOuts() {
        // Pitch runs from about 1.31 at the lowest speed to 1.62 at the highest.
        if (engine) engine->pitch = 0.7f + speed * 0.45f;
        if (speedLabel) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d km/h", static_cast<int>(speed * KMH_PER_SPEED));
            speedLabel->text = buf;
        }
        if (riderAnim) {
            const float lean = bend ? bend->bendVertical : 0;
            // The two clips get opposite times: a bend of 0.85 puts leanRight at 0.51 and leanLeft
            // at -0.51. The full bend reaches only 0.6 of a clip. Without a bend controller the
            // lean is 0.
            if (auto* l = riderAnim->state("leanLeft")) l->setNormalizedTime(-lean * 0.6f);
            if (auto* r = riderAnim->state("leanRight")) r->setNormalizedTime(lean * 0.6f);
        }
    }
};

// Prepares the lean clips to be posed by hand: they are enabled at full weight and added on top of
// the rider's other motion. A clip the animation lacks is skipped, as it is in readOuts.
void setUpLeans(eng::Animation& anim) {
    for (const char* name : {"leanLeft", "leanRight"}) {
        eng::AnimationState* s = anim.state(name);
        if (!s) continue;
        s->layer = 10;
        s->blendMode = eng::AnimationBlendMode::Additive;
        s->wrapMode = eng::WrapMode::ClampForever;
        s->enabled = true;
        s->weight = 1;
        // At speed 0 the clip does not advance by itself; its pose changes only when readOuts sets
        // the time.
        s->speed = 0;
    }
}

void buildInterface(ShowcaseDirector& director) {
    eng::GameObject& canvasObj = scenes::canvas("ShowcaseCanvas", 10);

    eng::Label& title = label(canvasObj, "Title", "THROTTLE RUSH", 64, {0.5f, 1}, {0, -24},
                              {900, 90}, eng::TextAlign::MiddleCenter);
    auto& g = title.gameObject().addComponent<tr::Gradient>();
    g.topColor = {255, 236, 90, 255};
    g.bottomColor = {255, 120, 20, 255};
    title.gameObject().getComponent<eng::Outline>()->effectDistance = eng::Vec2(3, -3);

    // Position and lap, top left, on a rounded smoked panel.
    eng::Image& panel = image(canvasObj, "StandingsPanel", eng::Color(0.05f, 0.08f, 0.15f, 0.55f),
                              {0, 1}, {24, -24}, {230, 120});
    // The position text takes 8 to 72 units from the panel's top and the lap text 74 to 110, so
    // the two boxes just clear each other in its 120 units.
    label(panel.gameObject(), "Position", "1st", 54, {0, 1}, {16, -8}, {200, 64},
          eng::TextAlign::MiddleLeft);
    label(panel.gameObject(), "Lap", "LAP 2/3", 26, {0, 0}, {16, 10}, {200, 36},
          eng::TextAlign::MiddleLeft)
        .color = eng::Color::rgba8(170, 220, 255);

    // Speed, bottom right.
    eng::Label& speed =
        label(canvasObj, "Speed", "", 58, {1, 0}, {-30, 28}, {360, 80}, eng::TextAlign::LowerRight);
    auto& sg = speed.gameObject().addComponent<tr::Gradient>();
    sg.topColor = {255, 255, 255, 255};
    sg.bottomColor = {160, 220, 255, 255};
    // The label is created empty and gets its text from readOuts on the director's first running
    // Update.
    director.speedLabel = &speed;

    // Fuel gauge at half, bottom left.
    eng::Image& icon = image(canvasObj, "FuelIcon", eng::Color::white(), {0, 0}, {26, 26}, {56, 56},
                             content::icon("fuel"));
    (void)icon;
    eng::Image& back = image(canvasObj, "FuelBack", eng::Color(0.05f, 0.08f, 0.15f, 0.6f), {0, 0},
                             {92, 36}, {300, 36});
    // A 292 by 28 bar offset by 4 leaves an even border of 4 inside the 300 by 36 back.
    eng::Image& fill = image(back.gameObject(), "FuelFill", eng::Color::rgba8(120, 230, 60), {0, 0},
                             {4, 4}, {292, 28});
    fill.fillAmount = 0.5f;
    director.fuelFill = &fill;
    label(canvasObj, "FuelText", "FUEL", 22, {0, 0}, {96, 74}, {200, 30},
          eng::TextAlign::MiddleLeft);

    // Nitro: a radial gauge at half.
    eng::Image& ring = image(canvasObj, "NitroBack", eng::Color(0.05f, 0.08f, 0.15f, 0.55f), {1, 0},
                             {-30, 120}, {96, 96}, content::icon("nitro"));
    ring.color = eng::Color(1, 1, 1, 0.35f);
    // Same icon, size and centre as the faint ring behind it, so the filled half covers it exactly
    // and the rest shows through as the empty part.
    eng::Image& nitro = image(ring.gameObject(), "NitroFill", eng::Color::rgba8(80, 170, 255),
                              {0.5f, 0.5f}, {0, 0}, {96, 96}, content::icon("nitro"));
    nitro.fillMethod = eng::FillMethod::Radial;
    nitro.fillAmount = 0.5f;
}

void buildShowcase() {
    InterfaceState::reset();
    eng::Light::ambient = eng::Color(0.45f, 0.45f, 0.5f, 1);
    eng::Light::fogStart = 140;
    eng::Light::fogEnd = 520;

    race_scene::buildSunLight();
    eng::GameObject& camera = race_scene::buildChaseCamera("Main Camera");
    // buildChaseCamera has to attach the WorldBendController, as the result is dereferenced
    // directly.
    auto& bend = *camera.getComponent<eng::WorldBendController>();
    auto skyMat = race_scene::buildSky(camera, THEME);

    eng::GameObject& directorObj = eng::createObject("Showcase");
    auto& d = directorObj.addComponent<ShowcaseDirector>();
    d.camera = &camera;
    d.bend = &bend;
    d.sky = skyMat;

    // Blocks start at -60, 340 and 740, less one overlap for the second and two for the third, the
    // same spacing that scrollRoad restores when it recycles.
    for (int i = 0; i < ROAD_BLOCKS; ++i)
        d.blocks.emplace_back(&buildRoadBlock(
            i, ROAD_START_Z + static_cast<float>(i) * (ROAD_LENGTH - ROAD_OVERLAP)));

    eng::GameObject& player = buildBike("Player", content::motorbike(), content::bikeLivery(0),
                                        content::riderOutfit(0), eng::Vec3(0));
    eng::GameObject& rival = buildBike("Rival", content::racingBike(2), content::bikeLivery(2),
                                       content::riderOutfit(2), eng::Vec3(4.5f, 0, 15));
    d.rival = &rival;
    for (auto* bike : {&player, &rival}) {
        // Depends on the bike builders naming their nodes "Wheels" and "RiderRoot"; neither lookup
        // is checked, so renaming a node there breaks this loop.
        for (auto* w : bike->findDeep("Wheels")->children()) d.wheels.emplace_back(w);
        d.animations.emplace_back(bike->findDeep("RiderRoot")->getComponent<eng::Animation>());
    }
    auto* anim = player.findDeep("RiderRoot")->getComponent<eng::Animation>();
    d.riderAnim = anim;

    // Parented to the rival, so the tag follows its weaving without any code in the director.
    eng::GameObject& tag = child(rival, "NameTag", eng::Vec3(0, 2.6f, 0));
    auto& t3 = tag.addComponent<eng::Text3D>();
    t3.text = "7  ASH";
    t3.characterSize = 0.07f;
    t3.color = eng::Color::rgba8(255, 230, 80);

    d.car = &meshObject(nullptr, "Car", content::car(1), textured("car", content::carLivery(3)),
                        eng::Vec3(-8, 0, 60));
    d.truck = &meshObject(nullptr, "Truck", content::truck(),
                          textured("truck", content::carLivery(5)), eng::Vec3(11, 0, 150));

    // Coins in a line, a fuel can and a nitro bottle, all spinning, tinted as in a race.
    const auto gold = eng::makeMaterial("coin", eng::Color(1, 0.82f, 0.15f));
    // Coins stand at z 30, 37 and so on up to 65, and share one material. Each joins both lists:
    // spinners turn it, scrollers carry it toward the bike.
    for (int i = 0; i < 6; ++i) {
        eng::GameObject& coin =
            meshObject(nullptr, "Coin", content::coin(), gold,
                       eng::Vec3(-3, 0, 30 + COIN_SPACING * static_cast<float>(i)));
        d.spinners.emplace_back(&coin);
        d.scrollers.emplace_back(&coin);
    }
    const auto fuel = eng::makeMaterial("fuel", eng::Color(0.2f, 0.85f, 0.3f));
    const auto nitro = eng::makeMaterial("nitro", eng::Color(0.2f, 0.5f, 1));
    // Naming std::tuple in the first entry fixes the element type, which lets the second be a bare
    // braced list.
    for (auto [mesh, material, x, z] : {std::tuple{content::fuelCan(), fuel, 6.0f, 90.0f},
                                        {content::nitroBottle(), nitro, -7.0f, 130.0f}}) {
        eng::GameObject& item = meshObject(nullptr, "PickUp", mesh, material, eng::Vec3(x, 0, z));
        d.spinners.emplace_back(&item);
        d.scrollers.emplace_back(&item);
    }
    eng::GameObject& arch =
        meshObject(nullptr, "Arch", content::arch(), eng::makeMaterial("arch", eng::Color::white()),
                   eng::Vec3(0, 0, 250));
    // Set 0.2 toward the approaching bike so the arch does not cover it, and unlit so the
    // lettering keeps its brightness.
    meshObject(&arch, "Banner", content::box(),
               eng::makeMaterial("banner", eng::Color::white(), content::archBanner("START"),
                                 eng::Shading::Unlit),
               eng::Vec3(0, 10.5f, -0.2f), eng::Vec3(16, 3, 0.3f));
    // The arch and the sign boards below join only the scrollers, since they must pass by without
    // turning.
    d.scrollers.emplace_back(&arch);
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& board = meshObject(nullptr, "SignBoard", content::signBoard(),
                                            textured("sign", content::signBoardTexture()),
                                            eng::Vec3(-26, 0, 60 + 30.0f * static_cast<float>(i)));
        d.scrollers.emplace_back(&board);
    }

    // Exhaust haze behind the bike.
    eng::GameObject& exhaust = child(player, "Exhaust", eng::Vec3(0.25f, 0.5f, -1.2f));
    auto& fx = exhaust.addComponent<eng::ParticleEffect>();
    fx.startColor = eng::Color(0.85f, 0.85f, 0.9f, 0.45f);
    fx.endColor = eng::Color(0.9f, 0.9f, 0.95f, 0);
    fx.startSize = 0.35f;
    fx.startSpeed = 2.5f;
    fx.emissionRate = 25;
    fx.direction = eng::Vec3(0, 0.3f, -1);
    fx.texture = content::particle();
    d.exhaust = &fx;

    auto& sound = player.addComponent<eng::AudioSource>();
    sound.clip = content::sound("engine");
    sound.loop = true;
    sound.volume = 0.6f;
    sound.bus = eng::AudioBus::Ambience;
    sound.playOnAwake = true;
    d.engine = &sound;

    buildInterface(d);
    // Only the player's rider is set up to lean, matching riderAnim; the rival's animation is left
    // as its builder made it.
    setUpLeans(*anim);
}

}  // namespace

void registerShowcaseScene() {
    eng::Scenes::registerScene("Showcase", buildShowcase);
}

}  // namespace tr
