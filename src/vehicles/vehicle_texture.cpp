/*
 * Turns the saved game type into a look once, when the component starts: a single switch repaints
 * the material through a helper that skips a missing material or texture, then shows or hides the
 * fittings. An unlisted type changes nothing and is logged.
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
    if (mat && texture) mat->mainTexture = texture;
}

}  // namespace

void VehicleTexture::Start() {
    const int saved = eng::SavedStore::getInt(keys::GAME_TYPE);
    switch (toGameType(saved)) {
        case GameType::Rally:
        case GameType::KnockOut:
            paint(mat, normaTexture);
            setShown(siren, false);
            setShown(blades, false);
            return;
        // The siren stays as the model has it here; the other two painted cases hide it.
        case GameType::HP:
            paint(mat, copTexture);
            setShown(blades, false);
            return;
        case GameType::SmashAndCrash:
            paint(mat, normaTexture);
            setShown(siren, false);
            setShown(blades, true);
            return;
        default:
            eng::log("VehicleTexture: game type " + std::to_string(saved) + " has no paintwork; " +
                     gameObject().name + " keeps its own");
    }
}

}  // namespace tr
