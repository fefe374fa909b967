#pragma once
// Paintwork and fittings of a vehicle model that changes with the game type: plain paint in
// the lap races, police paint and light bar in the police chase, side blades in the smash
// game. Runs once at start, reading the saved game type.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace tr {

class VehicleTexture : public eng::Component {
  public:
    eng::MaterialPtr mat;
    eng::TexturePtr normaTexture;
    eng::TexturePtr copTexture;
    eng::Ref<eng::GameObject> siren;
    eng::Ref<eng::GameObject> blades;

    void Start() override;
};

}  // namespace tr
