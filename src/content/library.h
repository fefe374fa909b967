#pragma once
// Procedural art and sound of the game, generated once on first use and shared.
// Every generator is deterministic: the same build makes the same pixels and samples.
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace content {

// Meshes, all in world units, +z forward, y up, resting on y = 0 unless noted.
eng::MeshPtr box();   // unit cube centred on the origin
eng::MeshPtr quad();  // unit quad in the xy plane facing -z
// A unit cube with the whole picture on its front (-z) face only: a banner seen through
// shows its lettering once, the right way round.
eng::MeshPtr board();
eng::MeshPtr motorbike();  // player bike body (no rider), about 2.2 long
eng::MeshPtr rider();      // seated rider, to sit on a bike
// The player's bikes, styles 0 … 7 (no rider, no wheels); style 0 is `motorbike`.
eng::MeshPtr playerBike(int style);
constexpr int PLAYER_BIKE_STYLES = 8;
eng::MeshPtr racingBike(int variant);  // rival bikes, variants 0 … 7 (no rider, no wheels)
constexpr int RACING_BIKE_VARIANTS = 8;
eng::MeshPtr car(int variant);  // traffic cars, variants 0 … 3, wheels included
constexpr int CAR_VARIANTS = 4;
eng::MeshPtr truck();
eng::MeshPtr wheel();  // spins about its local x axis
// One road block: lanes, lane marks and verges; length along z, centred on x = 0,
// starting at z = 0. `theme` 0 … 4 picks the roadside dressing.
eng::MeshPtr roadBlock(int theme, float length, float width);
// A cluster of roadside things for the right-hand verge (x beyond width / 2), about a
// quarter of `length` long and centred on z = length / 2; mirror it in x for the left.
eng::MeshPtr roadsideDressing(int theme, float length, float width, int variant);
// A row of verge posts (white, for the material to tint) along z from z = 0, `spacing` apart
// while short of `length`, standing on y = 0 at x = 0: one mesh, so a verge's posts are one draw.
eng::MeshPtr postRow(float length, float spacing);
eng::MeshPtr arch();       // gantry over the road: start, finish, lap and checkpoints
eng::MeshPtr signBoard();  // bend warning board
eng::MeshPtr hurdle();
eng::MeshPtr coin();
eng::MeshPtr fuelCan();
eng::MeshPtr nitroBottle();
eng::MeshPtr blades();
eng::MeshPtr sirenBar();
eng::MeshPtr puff();  // explosion and smoke puff
eng::MeshPtr startLight();
eng::MeshPtr pointerArrow();  // a short arrow pointing down, its tip at the origin

// Textures.
eng::TexturePtr roadTexture(int theme);
eng::TexturePtr skyTexture(int theme);  // five themes, 0 … 4
constexpr int SKY_THEMES = 5;
eng::TexturePtr flag(int index);  // 0 … 15
constexpr int FLAG_COUNT = 16;
eng::TexturePtr riderOutfit(int index);  // 0 … 3
constexpr int RIDER_OUTFITS = 4;
eng::TexturePtr bikeLivery(int index);  // 0 … 4, the last is the police livery
constexpr int BIKE_LIVERIES = 5;
eng::TexturePtr carLivery(int index);  // 0 … 7, the last is the police livery
constexpr int CAR_LIVERIES = 8;
eng::TexturePtr medal(int place);  // 1 gold, 2 silver, 3 bronze
eng::TexturePtr lockIcon();
eng::TexturePtr icon(const std::string& name);  // "pause", "nitro", "jump", "left", "right",
                                                // "throttle", "brake", "livery", "star", "coin",
                                                // "fuel", "health", "clock", "nomedal"
eng::TexturePtr particle();                     // soft round dot for billboards
eng::TexturePtr shadowDot();  // a ground shadow: a dark core fading out toward its rim
eng::TexturePtr signBoardTexture();
eng::TexturePtr archBanner(const std::string& text);  // "START", "FINISH", "CHECKPOINT"
// With painting off (headless runs, which show nothing) every texture above comes as a blank
// of the same name, without pixels. On by default.
// Meshes are built the same either way, but without painting they come without the far
// stand-ins only a picture would use.
void setPicturesPainted(bool painted);
bool picturesPainted();

// Sounds of the sound bank, by the bank's field names: "click", "countdown", "goNow",
// "playerHitsObtacles", "playerHitsOpponent", "horn", "tickSound", "whooshSound",
// "levelComplete", "animateBadge", "nitroLaunch", "fuelNitroCollected", "fuelLow",
// "coinCollected", "badgeHit", "bestStar", "unlockLevel", "checkpoint", "menuMusic",
// "gameplayMusic0", "gameplayMusic1", "jump", "nitro", plus "engine" (loop whose pitch
// follows speed), "siren", "crash", "blast", "fanfare".
eng::AudioClipPtr sound(const std::string& name);
// Every name `sound` knows.
std::vector<std::string> soundNames();

// How `sound` delivers its clips. Made: synthesised (or read from the disk cache) before it
// returns. Background: returned at once with their length and filled on a worker thread,
// shortest first, so nothing waits for the music (the windowed game). Silent: the length
// only, for runs that hear nothing (headless). Made is the default.
enum class SoundMode { Made, Background, Silent };
void setSoundMode(SoundMode mode);
// Where synthesised sounds are kept between runs; empty (the default) for nowhere.
void setSoundCacheDirectory(const std::string& directory);
// $XDG_CACHE_HOME/throttle-rush, else ~/.cache/throttle-rush; empty without a home.
std::string defaultSoundCacheDirectory();
// Holds the background worker (clips handed out meanwhile queue up, silent) or lets it go:
// a window's run holds it until its first frame is on screen, which then needs no processor
// time spent on sound.
void holdSounds(bool held);
// Blocks until every clip handed out in the background has its samples (letting a held
// worker go).
void waitForSounds();

// Rider clips for the clip animation: "ride", "leanLeft", "leanRight", "stand", "jump" (also
// by the names "RIDING", "LEFT", "RIGHT", "STANDING", "JUMP"). A clip poses the children
// "Rider" and "Body" of the object playing it; without a "Body" that object leans itself.
eng::AnimationClipPtr riderClip(const std::string& name);

// Forgets everything generated so far: the next calls generate afresh (tests).
void forgetGenerated();

}  // namespace content
