#pragma once
// The sound bank: one instance survives scene loads and holds every sound of the game, the
// audio source that plays them (the music on the music bus, one-shots on the effects or cue
// bus) and the game's mix. A second copy destroys its own object on creation.
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "progress/run_state.h"

namespace tr {

class SoundBase : public eng::Component {
  public:
    static inline SoundBase*& Instance = RunObjects::current.soundBank;

    eng::Ref<eng::AudioSource> source;
    eng::AudioClipPtr click;
    eng::AudioClipPtr countdown;
    eng::AudioClipPtr goNow;
    eng::AudioClipPtr playerHitsObtacles;
    eng::AudioClipPtr playerHitsOpponent;
    eng::AudioClipPtr horn;
    eng::AudioClipPtr tickSound;
    eng::AudioClipPtr whooshSound;
    eng::AudioClipPtr levelComplete;
    eng::AudioClipPtr animateBadge;
    eng::AudioClipPtr nitroLaunch;
    eng::AudioClipPtr fuelNitroCollected;
    eng::AudioClipPtr fuelLow;
    eng::AudioClipPtr coinCollected;
    eng::AudioClipPtr badgeHit;
    eng::AudioClipPtr bestStar;
    eng::AudioClipPtr unlockLevel;
    eng::AudioClipPtr checkpoint;
    eng::AudioClipPtr menuMusic;
    std::vector<eng::AudioClipPtr> gameplayMusics;
    eng::AudioClipPtr jump;
    eng::AudioClipPtr nitro;

    void Awake() override;
    void OnDestroy() override;

    // Plays a clip once over whatever else plays, on the cue bus when it is one the player must
    // hear (the count, a pick-up, a crash, a lap), else on the effects bus; a missing clip is
    // skipped.
    void play(const eng::AudioClipPtr& clip, float volumeScale = 1);
    bool isCue(const eng::AudioClipPtr& clip) const;
    // Loops gameplay music `index` modulo the list length; an empty list plays nothing.
    void playGameplayMusic(int index);
    // Fills every clip from the content library.
    void loadClips();
};

// Creates the sound bank's object (a root) for a scene that needs one.
eng::GameObject& createSoundBase();

}  // namespace tr
