// The level's two alerts as a player meets them: the rate prompt after a lost level 1 and the
// quit alert of the pause menu show their whole message inside the alert's panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/alerts.h"
#include "level_fixture.h"

namespace leveltest {
namespace {

enum class Way { loseLevel1, quitFromThePauseMenu };

struct AlertCase {
    const char* name;
    Way way;
    std::string title, message;
};

void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.name; }

class LevelAlert : public LevelTest, public testing::WithParamInterface<AlertCase> {
protected:
    // Four shots pulled down and back to (60, 600): each flies out of the world untouched.
    void missFourTimes() {
        for (int shot = 0; shot < 4; ++shot) {
            ASSERT_TRUE(runUntilTrue([this] { return lvl().shotArmed && lvl().worldGroup->x() == 0; }, 5000));
            drag(210, 518, 60, 600);
        }
        ASSERT_TRUE(runUntilTrue([this] { return rt.alerts().isOpen(); }, 5000));
    }
};

TEST_P(LevelAlert, ShowsItsWholeMessageInsideThePanel) {
    const AlertCase& c = GetParam();
    enterLevelArmed(1);
    if (c.way == Way::loseLevel1) {
        missFourTimes();
    } else {
        tapNode(*this, *lvl().pauseButton);
        tapNode(*this, *lvl().pauseMenuButton);
    }
    ASSERT_TRUE(rt.alerts().isOpen());
    EXPECT_EQ(rt.alerts().title(), c.title);

    const eng::Box panel = rt.alerts().panel()->contentBounds();
    std::string shown;
    for (const auto& line : rt.alerts().messageLines()) {
        const eng::Box text = line->contentBounds();
        EXPECT_GE(text.xMin, panel.xMin) << line->text();
        EXPECT_LE(text.xMax, panel.xMax) << line->text();
        EXPECT_GE(text.yMin, panel.yMin) << line->text();
        EXPECT_LE(text.yMax, panel.yMax) << line->text();
        shown += (shown.empty() ? "" : " ") + line->text();
    }
    EXPECT_EQ(shown, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, LevelAlert,
    testing::Values(AlertCase{"RatePromptAfterALoss", Way::loseLevel1, "Check out my other apps!",
                              "Please rate this app to help support future development!"},
                    AlertCase{"QuitAlert", Way::quitFromThePauseMenu, "Are You Sure?", "Your current game will end."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace leveltest
