// Rating, the maker's other games and sharing: addresses go to the desktop's URL opener exactly
// as set (no command line is ever built from them), the share goes to the clipboard and says so.
#include <gtest/gtest.h>

#include <string>

#include "../support/log_lines.h"
#include "bridges/more_apps_invoke.h"
#include "bridges/rate_us_invoke.h"
#include "bridges/share_invoke.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace tr {
namespace {

class ShareRateTest : public ::testing::Test {
  protected:
    eng::HeadlessBackend& desktop() { return static_cast<eng::HeadlessBackend&>(engine.backend()); }
    int lineIndex(const std::string& text) const {
        return test_support::lineIndex(log.lines(), text);
    }
    eng::ScopedLogCapture log;
    eng::Engine engine;
};

TEST_F(ShareRateTest, RateOpensItsAddressThroughTheOpenerThenLogs) {
    auto& rate = eng::createObject("Rate").addComponent<RateUs_Invoke>();
    rate.OpenRateUsURL();
    ASSERT_EQ(desktop().urlOpener().opened.size(), 1u);
    EXPECT_EQ(desktop().urlOpener().opened[0], links::RATE_US_URL);
    EXPECT_LT(lineIndex("would open"), lineIndex("OpenRateUsURL Invoked"));
}

TEST_F(ShareRateTest, MoreGamesOpensItsAddressThroughTheOpenerThenLogs) {
    auto& more = eng::createObject("More").addComponent<MoreApps_Invoke>();
    more.OpenMoreAppsURL();
    ASSERT_EQ(desktop().urlOpener().opened.size(), 1u);
    EXPECT_EQ(desktop().urlOpener().opened[0], links::MORE_APPS_URL);
    EXPECT_NE(lineIndex("moreApps_url Invoked"), -1);
}

// What a shell would split or run reaches the opener as one untouched address.
TEST_F(ShareRateTest, AnAddressWithShellCharactersReachesTheOpenerWhole) {
    auto& rate = eng::createObject("Rate").addComponent<RateUs_Invoke>();
    rate.rateus_url = "https://example.invalid/a b;touch /tmp/x&$(id)`id`'\"";
    rate.OpenRateUsURL();
    ASSERT_EQ(desktop().urlOpener().opened.size(), 1u);
    EXPECT_EQ(desktop().urlOpener().opened[0], rate.rateus_url);
}

TEST_F(ShareRateTest, ShareCopiesTheTitleAndAddressAndSaysSoForAMoment) {
    auto& share = eng::createObject("Share").addComponent<Share_Invoke>();
    engine.step();
    share.OpenNativeShare();
    ASSERT_EQ(desktop().clipboard().texts.size(), 1u);
    EXPECT_EQ(desktop().clipboard().texts[0],
              std::string(links::GAME_NAME) + ": " + links::SHARE_URL);
    EXPECT_TRUE(log.contains("OpenNativeShare Invoked"));
    EXPECT_EQ(share.noticeText(), "Copied \"Throttle Rush\" and its address to the clipboard");
    engine.runSeconds(Share_Invoke::NOTICE_SECONDS + 0.1f);
    EXPECT_EQ(share.noticeText(), "");
}

}  // namespace
}  // namespace tr
