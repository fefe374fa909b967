// The start screen hands the chosen game type and level to the race, and the race hands back.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "scenes/registry.h"

namespace {

struct MenuRun {
    eng::Engine engine;
    explicit MenuRun(const std::string& script) {
        eng::SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        scenes::registerAllScenes();
        auto s = std::make_shared<eng::InputScript>();
        std::string error;
        EXPECT_TRUE(s->parse(script, error)) << error;
        engine.setInputScript(s);
    }
};

TEST(StartMenuTest, ArrowsChooseAndEnterStartsThatRace) {
    // Down twice: game type 3; Left once from level 1: level 30 (the choice wraps).
    MenuRun run(
        "3 press Down\n4 release Down\n5 press Down\n6 release Down\n"
        "7 press Left\n8 release Left\n10 press Return\n");
    eng::SavedStore::setInt(tr::keys::LAST_LEVEL_PLAYED, 1);
    run.engine.loadNow("MainMenu");
    run.engine.runFrames(12);
    EXPECT_EQ(eng::Scenes::current(), "GamePlay");
    EXPECT_EQ(eng::SavedStore::getInt(tr::keys::GAME_TYPE), 3);
    EXPECT_EQ(eng::SavedStore::getInt(tr::keys::SELECTED_LEVEL), 30);
}

TEST(StartMenuTest, OutOfRangeSavedValuesStartFromTheFirstChoice) {
    MenuRun run("3 press Return\n");
    eng::SavedStore::setInt(tr::keys::GAME_TYPE, 9);
    eng::SavedStore::setInt(tr::keys::LAST_LEVEL_PLAYED, 31);
    run.engine.loadNow("MainMenu");
    run.engine.runFrames(4);
    EXPECT_EQ(eng::SavedStore::getInt(tr::keys::GAME_TYPE), 1);
    EXPECT_EQ(eng::SavedStore::getInt(tr::keys::SELECTED_LEVEL), 1);
}

// The store's notice (here: a folder where the store file should be, so nothing can be
// saved) is shown by the first scene.
TEST(StartMenuTest, TheStoresNoticeIsShownOnTheStartScreen) {
    char pattern[] = "/tmp/start_menu_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    std::filesystem::create_directory(dir / "progress.db");
    EXPECT_FALSE(eng::SavedStore::open((dir / "progress.db").string()));
    const std::string notice = eng::SavedStore::lastRecoveryNotice();
    ASSERT_NE(notice.find("cannot be saved"), std::string::npos) << notice;
    {
        MenuRun run("");
        run.engine.loadNow("MainMenu");
        run.engine.runFrames(2);
        eng::GameObject* shown = eng::findObject("StoreNotice");
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->getComponent<eng::Label>(), nullptr);
        EXPECT_EQ(shown->getComponent<eng::Label>()->text, notice);
    }
    eng::SavedStore::close();
    std::filesystem::remove_all(dir);
}

// Escape pauses a running race; leaving is the pause screen's and the crash alert's business.
TEST(StartMenuTest, EscapeInTheRaceDoesNotLeaveIt) {
    MenuRun run("30 press Escape\n");
    eng::SavedStore::setInt(tr::keys::GAME_TYPE, 1);
    eng::SavedStore::setInt(tr::keys::SELECTED_LEVEL, 2);
    run.engine.loadNow("GamePlay");
    run.engine.runFrames(32);
    EXPECT_EQ(eng::Scenes::current(), "GamePlay");
}

}  // namespace
