// Finding components by type: derived classes answer for their bases, second and virtual
// bases come back at their own address, and the answers hold however often they are asked.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../case_names.h"
#include "platform/engine.h"

namespace {

using eng::Component;
using eng::GameObject;

// A second base no component class derives from first.
class Marker {
  public:
    virtual ~Marker() = default;
    int mark = 7;
};

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};
// The marker after the component part, so its address differs from the component's.
class Marked : public Component, public Marker {
  public:
    double payload = 1;
};
// The marker as a virtual base: its place is fixed only by the object's own class.
class VirtualMarked : public Component, public virtual Marker {};
class DerivedVirtualMarked : public VirtualMarked {
  public:
    double more = 2;
};

enum class Kind { Base, Derived, Other, Marked, VirtualMarked, DerivedVirtualMarked };

Component& attach(GameObject& o, Kind k) {
    switch (k) {
        case Kind::Base:
            return o.addComponent<Base>();
        case Kind::Derived:
            return o.addComponent<Derived>();
        case Kind::Other:
            return o.addComponent<Other>();
        case Kind::Marked:
            return o.addComponent<Marked>();
        case Kind::VirtualMarked:
            return o.addComponent<VirtualMarked>();
        case Kind::DerivedVirtualMarked:
            return o.addComponent<DerivedVirtualMarked>();
    }
    return o.addComponent<Other>();
}

// A look-up by one type: what getComponent answers, and where that type's part of a given
// component lies (null when the component is not of the type).
struct Query {
    std::function<const void*(const GameObject&)> find;
    std::function<const void*(Component&)> partOf;
};
template <class T>
Query queryFor() {
    return {[](const GameObject& o) -> const void* { return o.getComponent<T>(); },
            [](Component& c) -> const void* { return dynamic_cast<T*>(&c); }};
}

struct LookupCase {
    const char* name;
    std::vector<Kind> attached;
    Query query;
    int want;  // index of the component found, -1 for none
};
using case_names::caseName;
using case_names::PrintTo;

class ComponentLookupTest : public ::testing::TestWithParam<LookupCase> {
  protected:
    eng::Engine engine;
};

TEST_P(ComponentLookupTest, FindsTheFirstComponentOfTheTypeAtItsOwnAddress) {
    const LookupCase& c = GetParam();
    auto& obj = eng::createObject("Holder");
    std::vector<Component*> parts;
    for (Kind k : c.attached) parts.push_back(&attach(obj, k));
    const void* want = c.want < 0 ? nullptr : c.query.partOf(*parts[static_cast<size_t>(c.want)]);
    if (c.want >= 0) {
        ASSERT_NE(want, nullptr) << "the case names a component of another type";
    }
    // Twice: the second answer comes from what the first one learnt.
    EXPECT_EQ(c.query.find(obj), want);
    EXPECT_EQ(c.query.find(obj), want);
    // A second object of the same classes gets its own components, not the first one's.
    auto& twin = eng::createObject("Twin");
    std::vector<Component*> twinParts;
    for (Kind k : c.attached) twinParts.push_back(&attach(twin, k));
    const void* twinWant =
        c.want < 0 ? nullptr : c.query.partOf(*twinParts[static_cast<size_t>(c.want)]);
    EXPECT_EQ(c.query.find(twin), twinWant);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, ComponentLookupTest,
    ::testing::Values(
        LookupCase{"ExactClassAfterAnotherClass", {Kind::Other, Kind::Base}, queryFor<Base>(), 1},
        LookupCase{
            "DerivedClassAnswersForItsBase", {Kind::Other, Kind::Derived}, queryFor<Base>(), 1},
        LookupCase{"BaseClassDoesNotAnswerForADerivedOne",
                   {Kind::Base, Kind::Other},
                   queryFor<Derived>(),
                   -1},
        LookupCase{"FirstOfTwoMatchesWins", {Kind::Derived, Kind::Base}, queryFor<Base>(), 0},
        LookupCase{"SecondBaseAtItsOwnAddress", {Kind::Other, Kind::Marked}, queryFor<Marker>(), 1},
        LookupCase{
            "VirtualBaseAtItsOwnAddress", {Kind::Base, Kind::VirtualMarked}, queryFor<Marker>(), 1},
        LookupCase{"VirtualBaseOfADerivedClassAtItsOwnAddress",
                   {Kind::DerivedVirtualMarked},
                   queryFor<Marker>(),
                   0},
        LookupCase{"ClassesWithoutTheBaseAreSkipped",
                   {Kind::Base, Kind::Derived, Kind::Other},
                   queryFor<Marker>(),
                   -1},
        LookupCase{"ConstTypeFound", {Kind::Other, Kind::Derived}, queryFor<const Base>(), 1}),
    case_names::ByCaseName{});

TEST(ComponentLookup, TheFoundSecondBaseReadsItsOwnFields) {
    eng::Engine engine;
    auto& obj = eng::createObject("Holder");
    obj.addComponent<Other>();
    obj.addComponent<Marked>().mark = 42;
    obj.addComponent<DerivedVirtualMarked>().mark = 43;
    ASSERT_NE(obj.getComponent<Marker>(), nullptr);
    EXPECT_EQ(obj.getComponent<Marker>()->mark, 42);
    auto* virtualOne = obj.getComponent<VirtualMarked>();
    ASSERT_NE(virtualOne, nullptr);
    EXPECT_EQ(static_cast<Marker*>(virtualOne)->mark, 43);
}

// Asks, as its object is torn down, which Base its object still holds.
class Prober : public Component {
  public:
    const Base** seen = nullptr;
    void OnDestroy() override { *seen = gameObject().getComponent<Base>(); }
};

TEST(ComponentLookup, AComponentAlreadyTornDownIsPassedOverForTheNextOne) {
    eng::Engine engine;
    auto& obj = eng::createObject("Holder");
    obj.addComponent<Derived>();
    const Base* seen = nullptr;
    obj.addComponent<Prober>().seen = &seen;
    const Base& later = obj.addComponent<Base>();
    engine.step();
    // Components are torn down in order: the prober's turn comes after the Derived one's.
    eng::destroy(&obj);
    engine.step();
    EXPECT_EQ(seen, &later);
}

// Components in a subtree: depth first, parents before children, inactive branches only
// when asked for.
struct SubtreeCase {
    const char* name;
    bool hideBranch;
    bool includeInactive;
    std::vector<const char*> want;  // names of the objects whose Base parts are found
};
using case_names::caseName;
using case_names::PrintTo;

class SubtreeLookupTest : public ::testing::TestWithParam<SubtreeCase> {
  protected:
    eng::Engine engine;
};

TEST_P(SubtreeLookupTest, FindsEveryMatchInTreeOrder) {
    const SubtreeCase& c = GetParam();
    // Root (Base) ─ Branch (Other) ─ Twig (Derived)
    //            └ Leaf (Derived, Base)
    auto& root = eng::createObject("Root");
    root.addComponent<Base>();
    auto& branch = eng::createObject("Branch", &root);
    branch.addComponent<Other>();
    eng::createObject("Twig", &branch).addComponent<Derived>();
    auto& leaf = eng::createObject("Leaf", &root);
    leaf.addComponent<Derived>();
    leaf.addComponent<Base>();
    if (c.hideBranch) branch.setActive(false);
    std::vector<std::string> found;
    for (Base* b : root.getComponentsInChildren<Base>(c.includeInactive))
        found.push_back(b->gameObject().name);
    EXPECT_EQ(found, std::vector<std::string>(c.want.begin(), c.want.end()));
    Base* first = root.getComponentInChildren<Base>(c.includeInactive);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "Root");
    Derived* firstDerived = root.getComponentInChildren<Derived>(c.includeInactive);
    ASSERT_NE(firstDerived, nullptr);
    EXPECT_EQ(firstDerived->gameObject().name, c.want[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, SubtreeLookupTest,
    ::testing::Values(SubtreeCase{"AllShown", false, false, {"Root", "Twig", "Leaf", "Leaf"}},
                      SubtreeCase{"HiddenBranchLeftOut", true, false, {"Root", "Leaf", "Leaf"}},
                      SubtreeCase{
                          "HiddenBranchAskedFor", true, true, {"Root", "Twig", "Leaf", "Leaf"}}),
    case_names::ByCaseName{});

TEST(SubtreeLookup, AnInactiveStartFindsNothingUnlessAskedFor) {
    eng::Engine engine;
    auto& root = eng::createObject("Root");
    auto& mid = eng::createObject("Mid", &root);
    eng::createObject("Leaf", &mid).addComponent<Base>();
    root.setActive(false);
    EXPECT_TRUE(mid.getComponentsInChildren<Base>().empty());
    EXPECT_EQ(mid.getComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(mid.getComponentsInChildren<Base>(true).size(), 1u);
    EXPECT_NE(mid.getComponentInChildren<Base>(true), nullptr);
}

}  // namespace
