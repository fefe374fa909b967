/*
 * Dresses the vehicle once by the saved game type: each known type paints the material and sets
 * its fittings, while an unknown one is logged and changes nothing.
 */
#include "vehicles/vehicle_texture.h"

#include <string>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"
#include "race/shown.h"

namespace tr {

namespace {

void paint(const eng::MaterialPtr& mat, const eng::TexturePtr& texture) {
    // If either the material or the texture is missing, the present paint stays.
    if (mat && texture) mat->mainTexture = texture;
}

}  // namespace

void VehicleTexture::Start() {
    const int gameType = eng::SavedStore::getInt(keys::GAME_TYPE);
    switch (gameType) {
        case GAME_TYPE_RALLY:
        case GAME_TYPE_KNOCK_OUT:
            paint(mat, normaTexture);
            setShown(siren, false);
            setShown(blades, false);
            return;
        case GAME_TYPE_HP:
            paint(mat, copTexture);
            // The siren is not touched in this case, so it keeps the state the object came with.
            setShown(blades, false);
            return;
        case GAME_TYPE_SMASH_AND_CRASH:
            paint(mat, normaTexture);
            setShown(siren, false);
            setShown(blades, true);
            return;
        default:
            eng::log("VehicleTexture: game type " + std::to_string(gameType) +
                     " has no paintwork; " + gameObject().name + " keeps its own");
    }
}

}  // namespace tr
