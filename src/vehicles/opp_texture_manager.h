#pragma once
// Paintwork of a rival or traffic vehicle: the race set-up hands it a livery by roster index,
// and at start it settles on a random one (a fresh one while any is left), or on a police-target
// livery in the police chase. Sits on each opponent next to its Opponent component.
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "race/race_scene_state.h"

namespace tr {

class OppTextureManager : public eng::Component {
  public:
    // The random pick draws from the first RANDOM_LIVERIES liveries.
    static constexpr int RANDOM_LIVERIES = 5;

    int number = 0;
    eng::Ref<eng::MeshRenderer> body;
    std::vector<eng::TexturePtr> textures;
    // Police-target liveries handed out in this race; the race set-up resets it to 0.
    static inline int& textureNumber = RaceSceneState::current.policeLiveriesHandedOut;
    // Bit i set: random livery i is worn by a vehicle of this race.
    static inline unsigned& liveriesWorn = RaceSceneState::current.liveriesWorn;

    // A fresh race: no police-target livery handed out, no random livery worn.
    static void newRace();

    void Start() override;

    // Picks one of the first five liveries (fewer when fewer exist) that no vehicle of this
    // race wears yet, or any of them once all are worn; `number` is 1-based.
    void setRandomTexture();
    // Puts livery `indx` on the body; an index past the list is skipped with a log line.
    void setTexture(int indx);
};

}  // namespace tr
