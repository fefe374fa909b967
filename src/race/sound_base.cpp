/*
 * Holds the game's sounds in one object that outlives the scenes, and plays them. Awake settles
 * which object is the one, finds its audio source and loads the clips by name, so nothing sounds
 * before it has run. One-shot sounds go through play, which picks their bus and loudness, while
 * music is set as the source's own looping clip on the music bus.
 */
#include "race/sound_base.h"

#include "content/library.h"
#include "platform/log.h"
#include "progress/settings.h"
#include "ui/live_script.h"

namespace tr {
namespace {

// Clips are asked for by number from 0, here gameplayMusic0 and gameplayMusic1, so the library
// must have a sound for each.
constexpr int GAMEPLAY_MUSIC_COUNT = 2;

// The hit sounds are made about 7 dB quieter (RMS) than the rest of the bank; this lifts them
// to sit with the others instead of under the engine.
constexpr float HIT_GAIN = 2.0f;

}  // namespace

void SoundBase::Awake() {
    if (Instance && Instance != this) {
        // A second bank removes itself before it loads anything, and the first stays in place.
        eng::destroy(&gameObject());
        return;
    }
    Instance = this;
    gameObject().dontDestroyOnLoad();
    source = getComponent<eng::AudioSource>();
    if (!source) source = &gameObject().addComponent<eng::AudioSource>();
    source->bus = eng::AudioBus::Music;
    Settings::applyMix();
    loadClips();
}

void SoundBase::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the bank still in use.
    if (Instance == this) Instance = nullptr;
}

void SoundBase::loadClips() {
    click = content::sound("click");
    countdown = content::sound("countdown");
    goNow = content::sound("goNow");
    playerHitsObtacles = content::sound("playerHitsObtacles");
    playerHitsOpponent = content::sound("playerHitsOpponent");
    horn = content::sound("horn");
    tickSound = content::sound("tickSound");
    whooshSound = content::sound("whooshSound");
    levelComplete = content::sound("levelComplete");
    animateBadge = content::sound("animateBadge");
    nitroLaunch = content::sound("nitroLaunch");
    fuelNitroCollected = content::sound("fuelNitroCollected");
    fuelLow = content::sound("fuelLow");
    coinCollected = content::sound("coinCollected");
    badgeHit = content::sound("badgeHit");
    bestStar = content::sound("bestStar");
    unlockLevel = content::sound("unlockLevel");
    checkpoint = content::sound("checkpoint");
    menuMusic = content::sound("menuMusic");
    // Emptied first, so loading again does not list the tracks twice.
    gameplayMusics.clear();
    for (int i = 0; i < GAMEPLAY_MUSIC_COUNT; ++i)
        gameplayMusics.push_back(content::sound("gameplayMusic" + std::to_string(i)));
    jump = content::sound("jump");
    nitro = content::sound("nitro");
}

bool SoundBase::isCue(const eng::AudioClipPtr& clip) const {
    // Without this, a null clip would match any cue that is itself null.
    if (!clip) return false;
    for (const eng::AudioClipPtr& cue :
         {countdown, goNow, coinCollected, fuelNitroCollected, playerHitsObtacles, checkpoint,
          levelComplete, fuelLow, bestStar, unlockLevel})
        if (clip == cue) return true;
    return false;
}

void SoundBase::play(const eng::AudioClipPtr& clip, float volumeScale) {
    if (!clip || !source) return;
    // A hit asked for at 0.5 plays at 1.0. The obstacle hit is also a cue, whereas the opponent
    // hit goes to the effects bus.
    const bool hit = clip == playerHitsObtacles || clip == playerHitsOpponent;
    source->playOneShot(clip, hit ? volumeScale * HIT_GAIN : volumeScale,
                        isCue(clip) ? eng::AudioBus::Cues : eng::AudioBus::Effects);
}

void SoundBase::playGameplayMusic(int index) {
    if (!source) return;
    if (gameplayMusics.empty()) {
        eng::log("SoundBase: no gameplay music; the race runs without music");
        return;
    }
    const int n = static_cast<int>(gameplayMusics.size());
    // Wraps any index into the list, negative ones too, as % keeps the sign: with 2 tracks, 5
    // gives slot 1, and -1 gives -1, then 1 after adding 2.
    const int slot = ((index % n) + n) % n;
    source->clip = gameplayMusics[static_cast<size_t>(slot)];
    source->loop = true;
    source->play();
}

eng::GameObject& createSoundBase() {
    eng::GameObject& obj = eng::createObject("SoundBase");
    obj.addComponent<eng::AudioSource>();
    obj.addComponent<SoundBase>();
    // The bank's object carries the menu music from scene to scene: one for the whole run.
    obj.addComponent<LiveScript>();
    return obj;
}

}  // namespace tr
