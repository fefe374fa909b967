// Setting one axis of a world position, or moving by a world offset, lands on the same bits
// as the library's own products and inverse give, under any chain of parents.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>

#include "../case_names.h"
#include "platform/engine.h"

namespace {

// One parent's local placing. chain() copies it into a new object's transform, with the turn given
// in degrees.
struct Placing {
    eng::Vec3 position;
    eng::Vec3 eulerDegrees;
    eng::Vec3 scale;
};

struct EditCase {
    const char* name;
    std::vector<Placing> parents;  // outermost first
    eng::Vec3 local;
};
using case_names::caseName;
using case_names::PrintTo;

class TransformEditTest : public ::testing::TestWithParam<EditCase> {
  protected:
    eng::Engine engine;

    // Builds the parents from the outermost inwards, each created under the one before, and
    // returns the transform of a last object placed at c.local. Without parents that object is a
    // root. Each call adds new objects to the same world, so one edit never starts from the result
    // of another.
    eng::Transform& chain(const EditCase& c) {
        eng::GameObject* parent = nullptr;
        for (const Placing& p : c.parents) {
            eng::GameObject& o = engine.world().create("Parent", parent);
            o.transform.localPosition = p.position;
            o.transform.setLocalEulerAngles(p.eulerDegrees);
            o.transform.localScale = p.scale;
            parent = &o;
        }
        eng::GameObject& part = engine.world().create("Part", parent);
        part.transform.localPosition = c.local;
        return part.transform;
    }

    // Compares bit patterns because == on floats treats 0.0 and -0.0 as equal, though their bits
    // differ in the sign.
    static void expectSameBits(const eng::Vec3& got, const eng::Vec3& expected) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i]),
                      std::bit_cast<std::uint32_t>(expected[i]))
                << "axis " << i << ": " << got[i] << " against " << expected[i];
    }
};

TEST_P(TransformEditTest, EditsLandWhereAWholeWorldPositionWould) {
    const EditCase& c = GetParam();
    const eng::Vec3 delta(0.37f, -1.25f, 812.5f);
    // Pairs each call under test with the same change made to a plain world position. Both sides
    // must use the same numbers, or the comparison means nothing.
    const struct {
        const char* what;
        std::function<void(eng::Transform&)> edit;
        std::function<void(eng::Vec3&)> onWorld;
    } edits[] = {
        {"x", [](eng::Transform& t) { t.setPositionX(-3.3f); }, [](eng::Vec3& p) { p.x = -3.3f; }},
        {"y", [](eng::Transform& t) { t.setPositionY(0.05f); }, [](eng::Vec3& p) { p.y = 0.05f; }},
        {"z", [](eng::Transform& t) { t.setPositionZ(1234.5f); },
         [](eng::Vec3& p) { p.z = 1234.5f; }},
        {"by", [&](eng::Transform& t) { t.translate(delta); },
         [&](eng::Vec3& p) { p = p + delta; }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        eng::Transform& part = chain(c);
        eng::GameObject* parent = part.gameObject().parent();
        // The edited position carries over into the next frame, so later rounds start from rounded
        // values and not from the neat ones in the table.
        for (int frame = 0; frame < 3; ++frame) {
            // The parent moves between edits, as a carrier does.
            if (parent) parent->transform.localPosition.z += 10.5f;
            // The whole way, with the library's own products and inverse.
            eng::Vec3 expected = part.localPosition;
            // The expected value is worked out before the edit, which overwrites localPosition.
            // The parent has just moved, so worldMatrix() must already include that: under
            // UnderATranslation its z goes from 2664.2 to 2674.7 in the first frame.
            if (parent) {
                const eng::Mat4 world = parent->transform.worldMatrix();
                eng::Vec3 at = eng::Vec3(world * eng::Vec4(part.localPosition, 1));
                e.onWorld(at);
                expected = eng::Vec3(glm::inverse(world) * eng::Vec4(at, 1));
            } else {
                // For a root, local and world position are the same, so the change applies
                // directly: "by" takes (1.5, 0, -2) to (1.87, -1.25, 810.5).
                e.onWorld(expected);
            }
            e.edit(part);
            expectSameBits(part.localPosition, expected);
        }
    }
}

const eng::Vec3 NO_TURN(0);
const eng::Vec3 UNIT(1);

// Covers no parent, a translation, a turn and a scale on their own, then all of them in a chain.
// The -0.0f under the parent at the origin is there for the sign bit: adding 0 in the matrix
// product can turn it into +0.0, even on an axis that the edit does not touch.
INSTANTIATE_TEST_SUITE_P(
    Transform, TransformEditTest,
    ::testing::Values(
        EditCase{"Root", {}, {1.5f, 0, -2}},
        EditCase{"UnderATranslation", {{{-4, 0.5f, 2664.2f}, NO_TURN, UNIT}}, {0, 1, 0}},
        EditCase{"UnderAParentAtTheOrigin", {{{0, 0, 0}, NO_TURN, UNIT}}, {-0.0f, 0, 7}},
        EditCase{"UnderATurn", {{{3, 0, 50}, {0, 33, 0}, UNIT}}, {0, 0.2f, 0}},
        EditCase{"UnderAScale", {{{0, 0, 10}, NO_TURN, {1.5f, 2, 0.5f}}}, {1, 1, 1}},
        EditCase{"UnderAChain",
                 {{{0, 0, 900}, NO_TURN, UNIT},
                  {{2, 0, 0}, {0, -12, 4}, UNIT},
                  {{0, 1, 0}, NO_TURN, {1.2f, 1.2f, 1.2f}}},
                 {0.3f, -0.1f, 2}}),
    case_names::ByCaseName{});

}  // namespace
