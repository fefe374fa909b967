// Every way a run ends, early refusals and a finished run alike, leaves the saved store and the
// telemetry files closed, so nothing written is held back in a buffer and the next run (or
// test) opens a store of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "app/app.h"
#include "app/options.h"
#include "platform/saved_store.h"
#include "race/telemetry.h"

namespace {

namespace fs = std::filesystem;
using case_names::caseName;
using case_names::PrintTo;

struct ExitCase {
    const char* name;
    // Arguments after the store and telemetry ones; DIR stands for a scratch folder.
    std::vector<std::string> args;
    int status;
};

const ExitCase EXITS[] = {
    {"AFileThatIsNotAReplay", {"--replay", "DIR/not.replay"}, 2},
    {"AnInputScriptWithAnUnknownCommand", {"--input-script", "DIR/bad.txt"}, 2},
    {"RacerTelemetryThatCannotBeWritten", {"--telemetry-racers", "DIR/no/such/folder.csv"}, 2},
    {"ASoundFileThatCannotBeWritten", {"--audio-out", "DIR/no/such/folder.wav"}, 2},
    {"TheStoreDumped", {"--dump-store"}, 0},
    {"AShortRunToItsLastFrame", {"--frames", "3"}, 0},
};

class RunExit : public ::testing::TestWithParam<ExitCase> {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("run-exit-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + GetParam().name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "not.replay") << "1 press Up\n";
        std::ofstream(dir_ / "bad.txt") << "1 fly away\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run() {
        std::vector<std::string> args = {"throttle-rush", "--headless",
                                         "--store",       (dir_ / "s.db").string(),
                                         "--telemetry",   (dir_ / "t.csv").string()};
        for (std::string a : GetParam().args) {
            if (a.rfind("DIR", 0) == 0) a = dir_.string() + a.substr(3);
            args.push_back(a);
        }
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        app::AppOptions options;
        std::ostringstream out, err;
        const auto early =
            app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err);
        if (early) {
            ADD_FAILURE() << "the command line was refused: " << err.str();
            return *early;
        }
        return app::runApp(options, out, err);
    }

    fs::path dir_;
};

TEST_P(RunExit, LeavesTheStoreAndTheTelemetryClosed) {
    EXPECT_EQ(run(), GetParam().status);
    EXPECT_FALSE(eng::SavedStore::isOpen());
    EXPECT_FALSE(tr::Telemetry::isOpen());
}

INSTANTIATE_TEST_SUITE_P(Paths, RunExit, ::testing::ValuesIn(EXITS), case_names::ByCaseName());

}  // namespace
