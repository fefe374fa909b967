// The kept list of the children's components that the ranking and the route map read each
// frame: whatever happens to the children between two frames, the list is the one a fresh
// look-up would give.
#include "race/child_components.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../case_names.h"
#include "platform/engine.h"

namespace tr {
namespace {

using case_names::caseName;
using case_names::PrintTo;

// The id tells which component a list holds, so the expected lists can be written as plain
// numbers.
class Marker : public eng::Component {
  public:
    explicit Marker(int i) : id(i) {}
    int id;
};

// "Opponents" with children One (1), Bare (no marker), Two (2), Three (3), and a second parent
// "Traffic" with one child (9).
class KeptChildren : public ::testing::Test {
  public:
    eng::GameObject& marked(eng::GameObject& parent, const std::string& name, int id) {
        eng::GameObject& obj = world().create(name, &parent);
        obj.addComponent<Marker>(id);
        return obj;
    }
    eng::World& world() { return engine.world(); }
    // Destruction is carried out at once by the flush, since these tests run no frames that would
    // do it.
    void destroyNow(eng::GameObject& obj) {
        eng::destroy(&obj);
        world().flushDestroyed();
    }
    // Every call asks the kept list again and uses the pointers straight away, so none is held
    // across a change to the children.
    std::vector<int> ids(const eng::GameObject* parent) {
        std::vector<int> out;
        for (const Marker* m : kept.of(parent)) out.push_back(m->id);
        return out;
    }

    // Members are built in the order written here, and that order matters. The engine comes first
    // because the objects live in its world, a parent comes before its children, and the order of
    // the children is the one the expected lists rely on. All of it is public so that the changes
    // in the table can reach it.
    eng::Engine engine;
    eng::GameObject& opponents = world().create("Opponents");
    eng::GameObject& one = marked(opponents, "One", 1);
    eng::GameObject& bare = world().create("Bare", &opponents);
    eng::GameObject& two = marked(opponents, "Two", 2);
    eng::GameObject& three = marked(opponents, "Three", 3);
    eng::GameObject& traffic = world().create("Traffic");
    eng::GameObject& lorry = marked(traffic, "Lorry", 9);
    ChildComponents<Marker> kept;
};

struct ChangeCase {
    const char* name;
    // The change receives the fixture as an argument because the table is built before any test's
    // objects exist.
    std::function<void(KeptChildren&)> change;
    std::vector<int> expected;
};

class AfterAChange : public KeptChildren, public ::testing::WithParamInterface<ChangeCase> {
  public:
    void change() { GetParam().change(*this); }
};

// The first read fills the kept list. Without it the second read would be a first look-up, and an
// outdated list could never show.
TEST_P(AfterAChange, TheListIsWhatAFreshLookUpGives) {
    ASSERT_EQ(ids(&opponents), (std::vector<int>{1, 2, 3}));
    change();
    EXPECT_EQ(ids(&opponents), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AfterAChange,
    ::testing::Values(
        ChangeCase{"NothingChangedKeepsTheChildrenInOrder", [](KeptChildren&) {}, {1, 2, 3}},
        ChangeCase{"ADestroyedChildLeaves", [](KeptChildren& t) { t.destroyNow(t.two); }, {1, 3}},
        ChangeCase{"AChildAddedIsFound",
                   [](KeptChildren& t) { t.marked(t.opponents, "Four", 4); },
                   {1, 2, 3, 4}},
        ChangeCase{"AChildMovedToAnotherParentLeaves",
                   [](KeptChildren& t) { t.one.setParent(nullptr); },
                   {2, 3}},
        ChangeCase{"AChildMovedInFromAnotherParentIsFound",
                   [](KeptChildren& t) { t.lorry.setParent(&t.opponents); },
                   {1, 2, 3, 9}},
        ChangeCase{"AChildReplacedInItsPlaceIsTheNewOne",
                   [](KeptChildren& t) {
                       // One child goes and one comes, so the parent has four children before and
                       // after. Comparing the number of children would not notice this change.
                       t.destroyNow(t.three);
                       t.marked(t.opponents, "Five", 5);
                   },
                   {1, 2, 5}},
        ChangeCase{"AChildGivenTheComponentLaterIsFound",
                   [](KeptChildren& t) { t.bare.addComponent<Marker>(7); },
                   {1, 7, 2, 3}},
        ChangeCase{"AChildGivenAnotherComponentKeepsItsFirst",
                   [](KeptChildren& t) { t.one.addComponent<Marker>(8); },
                   {1, 2, 3}}),
    case_names::ByCaseName{});

// One kept list is asked about different parents in turn. Going back to the first must give its
// children again, not those of the parent asked last, and a null parent gives an empty list.
TEST_F(KeptChildren, AnotherParentGivesItsOwnChildrenAndNoParentNone) {
    ASSERT_EQ(ids(&opponents), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ids(&traffic), (std::vector<int>{9}));
    EXPECT_EQ(ids(nullptr), (std::vector<int>{}));
    EXPECT_EQ(ids(&opponents), (std::vector<int>{1, 2, 3}));
}

// The new parent may be given the address of the destroyed one, so a list that recognised its
// parent by address alone could hand out dead children. The opponents reference must not be used
// after the destruction.
TEST_F(KeptChildren, AParentDestroyedAndBuiltAgainGivesTheNewChildren) {
    ASSERT_EQ(ids(&opponents), (std::vector<int>{1, 2, 3}));
    destroyNow(opponents);
    eng::GameObject& again = world().create("Opponents");
    marked(again, "Six", 6);
    EXPECT_EQ(ids(&again), (std::vector<int>{6}));
}

}  // namespace
}  // namespace tr
