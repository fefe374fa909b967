/*
 * Builds the road objects as templates, each wrapping a callback that fills the root object it is
 * given. Pick-up sets start as plain lists of tag and position, which are joined from a lead part
 * and a trail of coins and then turned into tagged meshes with trigger volumes. A set is looked up
 * by pairing the name list with the template list by index, so both must keep the same order. The
 * checkpoint and the sign board need no such table and are assembled directly.
 */
#include "scenes/race/road_items.h"

#include "content/library.h"
#include "race/board_fade.h"
#include "race/level_data.h"
#include "race/sign_board.h"
#include "scenes/race/effects.h"
#include "scenes/scene_kit.h"
#include "vehicles/checkpoint.h"
#include "vehicles/pick_up_item.h"
#include "vehicles/rotate_continuous_by.h"

namespace tr::race_scene {
namespace {

// A pick-up's shadow, about its width.
constexpr float PICK_UP_SHADOW = 1.2f;

using scenes::addCollider;
using scenes::addMesh;
using scenes::child;
using scenes::meshChild;

constexpr float COIN_SPACING = 6;
constexpr eng::Vec3 PICK_UP_CATCH{1.4f, 2, 1.4f};
constexpr eng::Vec3 CHECKPOINT_GATE{44, 10, 2};

// The tag also picks the mesh and the tint. It is a bare pointer that outlives the building call
// inside the template, so it must point at a string literal.
struct PickUp {
    const char* tag;
    float x;
    float z;
};

// Any tag other than Fuel or Nitro falls through to the coin here and to its gold in pickUpTint,
// so a new kind of pick-up needs a branch in both.
eng::MeshPtr pickUpMesh(const std::string& tag) {
    if (tag == "Fuel") return content::fuelCan();
    if (tag == "Nitro") return content::nitroBottle();
    return content::coin();
}

eng::Color pickUpTint(const std::string& tag) {
    if (tag == "Fuel") return eng::Color(0.2f, 0.85f, 0.3f);
    if (tag == "Nitro") return eng::Color(0.2f, 0.5f, 1);
    return eng::Color(1, 0.82f, 0.15f);
}

eng::Template pickUpSet(const std::string& name, std::vector<PickUp> items) {
    // The list is captured by value because the callback outlives this call; a reference to the
    // parameter would dangle.
    return eng::Template(name, [items](eng::GameObject& root) {
        root.addComponent<PickUpItem>();
        for (const auto& item : items) {
            const std::string tag = item.tag;
            eng::GameObject& obj =
                meshChild(root, tag, pickUpMesh(tag), eng::makeMaterial(tag, pickUpTint(tag)),
                          eng::Vec3(item.x, 0, item.z));
            obj.tag = tag;
            // Centred one unit up at two units high, the trigger reaches from the item's own level
            // to 2.
            addCollider(obj, PICK_UP_CATCH, eng::Vec3(0, 1, 0), true);
            // Coins spin with the bike's speed.
            if (tag == "Coin") obj.addComponent<RotateContinuousBy>();
            groundShadow(obj, PICK_UP_SHADOW, PICK_UP_SHADOW);
        }
    });
}

// The first coin lies at fromZ itself: from 10 with a count of 4, the coins stand at z 10, 16, 22
// and 28.
std::vector<PickUp> trailingCoins(float x, float fromZ, int count) {
    std::vector<PickUp> out;
    for (int i = 0; i < count; ++i)
        out.push_back({"Coin", x, fromZ + COIN_SPACING * static_cast<float>(i)});
    return out;
}

std::vector<PickUp> with(std::vector<PickUp> lead, const std::vector<PickUp>& tail) {
    lead.insert(lead.end(), tail.begin(), tail.end());
    return lead;
}

}  // namespace

std::vector<eng::Template> pickUpSetTemplates() {
    return {
        pickUpSet("fuelCan", with({{"Fuel", 0, 0}}, trailingCoins(0, 10, 4))),
        pickUpSet("fuelRow", with({{"Fuel", -6, 0}, {"Fuel", 0, 15}, {"Fuel", 6, 30}},
                                  trailingCoins(0, 45, 3))),
        pickUpSet("nitroBottle", with({{"Nitro", 4, 0}}, trailingCoins(-4, 10, 4))),
        pickUpSet("fuelAndNitro",
                  with({{"Fuel", -4, 0}, {"Nitro", 4, 20}}, trailingCoins(0, 35, 3))),
    };
}

eng::Template pickUpSetByName(const std::string& name) {
    const auto& names = pickUpSetNames();
    const auto sets = pickUpSetTemplates();
    // Stopping at the shorter list keeps both lookups in range if the lists ever differ in length.
    // Every set is built again on each call.
    for (size_t i = 0; i < names.size() && i < sets.size(); ++i)
        if (names[i] == name) return sets[i];
    return {};
}

eng::Template checkpointTemplate() {
    return eng::Template("Checkpoint", [](eng::GameObject& root) {
        auto& cp = root.addComponent<Checkpoint>();
        meshChild(root, "Arch", content::arch(),
                  eng::makeMaterial("arch", eng::Color(0.9f, 0.9f, 0.9f)), eng::Vec3(0, -2.5f, 0));
        eng::GameObject& board =
            meshChild(root, "Board", content::board(),
                      eng::makeMaterial("checkpointBoard", eng::Color::red(),
                                        content::archBanner("CHECKPOINT"), eng::Shading::Unlit),
                      eng::Vec3(0, 7.5f, 0), eng::Vec3(14, 2.5f, 0.4f));
        cp.checkpointBoard = board.getComponent<eng::MeshRenderer>();
        board.addComponent<BoardFade>();
        eng::GameObject& gate = child(root, "Gate");
        gate.tag = "Checkpoint";
        // The gate is 10 high around a centre at 2.5, so it spans -2.5 to 7.5, starting as low as
        // the sunken arch.
        addCollider(gate, CHECKPOINT_GATE, eng::Vec3(0, 2.5f, 0), true);
    });
}

eng::Template signBoardTemplate() {
    return eng::Template("SignBoard", [](eng::GameObject& root) {
        root.addComponent<SignBoard>();
        addMesh(root, content::signBoard(),
                eng::makeMaterial("signBoard", eng::Color::white(), content::signBoardTexture()));
    });
}

}  // namespace tr::race_scene
