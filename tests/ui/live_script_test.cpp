// The first object carrying the guard lives through every scene load; a copy built by a later
// scene (or by the first scene loaded again) is marked for removal as it is built and is gone
// at the end of that frame.
#include "ui/live_script.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/scene.h"

namespace tr {
namespace {

// Notes whether its object ever took a frame step.
class StepProbe : public eng::Component {
  public:
    void Update() override { stepped = true; }
    bool stepped = false;
};

eng::Ref<eng::GameObject> g_lastBuilt;

void buildGuarded() {
    eng::GameObject& obj = eng::createObject("MenuMusic");
    obj.addComponent<StepProbe>();
    obj.addComponent<LiveScript>();
    g_lastBuilt = &obj;
}

class GuardedAcrossScenes : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Scenes::registerScene("GuardFirst", [] {
            eng::createObject("FirstOnly");
            buildGuarded();
        });
        eng::Scenes::registerScene("GuardLater", [] {
            eng::createObject("LaterOnly");
            buildGuarded();
        });
        engine = std::make_unique<eng::Engine>();
        engine->loadNow("GuardFirst");
        engine->step();
        first = g_lastBuilt;
    }
    void TearDown() override {
        engine.reset();
        eng::Scenes::clearRegistry();
    }
    int copiesAlive() const {
        int n = 0;
        for (const auto& root : engine->world().roots())
            if (root->name == "MenuMusic" && !root->pendingDestroy()) ++n;
        return n;
    }

    std::unique_ptr<eng::Engine> engine;
    eng::Ref<eng::GameObject> first;
};

TEST_F(GuardedAcrossScenes, TheFirstSurvivesALoadAndTheLaterCopyIsDestroyedAtOnce) {
    ASSERT_TRUE(first);
    engine->loadNow("GuardLater");
    const eng::Ref<eng::GameObject> copy = g_lastBuilt;
    ASSERT_NE(copy.get(), first.get());
    EXPECT_TRUE(copy->pendingDestroy());
    engine->step();
    EXPECT_FALSE(copy);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->survivesSceneLoad());
    EXPECT_TRUE(eng::findObject("LaterOnly"));
    EXPECT_FALSE(eng::findObject("FirstOnly"));
    EXPECT_EQ(copiesAlive(), 1);
}

TEST_F(GuardedAcrossScenes, LoadingTheFirstSceneAgainKeepsTheOriginal) {
    engine->loadNow("GuardLater");
    engine->step();
    engine->loadNow("GuardFirst");
    const eng::Ref<eng::GameObject> copy = g_lastBuilt;
    engine->step();
    EXPECT_FALSE(copy);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->getComponent<StepProbe>()->stepped);
    EXPECT_EQ(copiesAlive(), 1);
}

TEST_F(GuardedAcrossScenes, ANewRunKeepsItsOwnFirstObject) {
    engine.reset();
    EXPECT_FALSE(LiveScript::isCreated);
    engine = std::make_unique<eng::Engine>();
    engine->loadNow("GuardLater");
    engine->step();
    ASSERT_TRUE(g_lastBuilt);
    EXPECT_TRUE(g_lastBuilt->survivesSceneLoad());
}

}  // namespace
}  // namespace tr
