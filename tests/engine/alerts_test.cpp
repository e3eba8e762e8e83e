// The alert's layout: the message wraps inside the panel, which grows by a line for each line
// after the first; the title and the buttons keep their places against the panel's edges. A line
// as wide as the room for it is not broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/alerts.h"
#include "engine/console.h"
#include "engine/image_library.h"
#include "runtime_fixture.h"

namespace {

// A box drawn inside another, with `margin` to spare at the sides.
::testing::AssertionResult inside(const eng::Box& inner, const eng::Box& outer, double margin) {
    if (inner.xMin >= outer.xMin + margin && inner.xMax <= outer.xMax - margin && inner.yMin >= outer.yMin &&
        inner.yMax <= outer.yMax)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "x " << inner.xMin << ".." << inner.xMax << " y " << inner.yMin << ".."
                                         << inner.yMax << " is not inside x " << outer.xMin << ".." << outer.xMax
                                         << " y " << outer.yMin << ".." << outer.yMax;
}

// A text without its spaces and line ends: what wrapping must keep, in order.
std::string printed(const std::string& text) {
    // Only ASCII blanks are dropped, so the bytes of a UTF-8 character pass through untouched,
    // even one that was split between two lines.
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

struct WrapCase {
    const char* name;
    std::string message;
    std::size_t lines;
};

// gtest finds this by argument lookup and prints the case's name in a failure, where it would
// otherwise dump the struct's raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class AlertLayout : public ::testing::TestWithParam<WrapCase>, public enginetest::RuntimeFixture {};

TEST_P(AlertLayout, WrapsTheMessageInsideAPanelThatGrowsToFit) {
    const WrapCase& c = GetParam();
    eng::Alerts& alerts = rt.alerts();
    // The callback is empty because no button is pressed here: the test measures the alert while
    // it is open.
    alerts.show("Title", c.message, {"OK", "Later"}, [](int) {});
    ASSERT_TRUE(alerts.isOpen());
    const auto& panel = alerts.panel();
    ASSERT_TRUE(panel);
    const auto& lines = alerts.messageLines();
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_DOUBLE_EQ(panel->rectWidth(), 560);
    // One line keeps the base height of 260. Four lines add three steps of 28, so the panel is 260
    // + 84 = 344 high.
    EXPECT_DOUBLE_EQ(panel->rectHeight(), 260 + 28.0 * static_cast<double>(c.lines - 1));
    EXPECT_DOUBLE_EQ(panel->y(), eng::contentCenterY);

    const eng::Box panelBox = panel->contentBounds();
    std::string shown;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(inside(lines[i]->contentBounds(), panelBox, 20)) << "line " << i << " '" << lines[i]->text() << "'";
        // Lines are placed from the panel's top edge, not its centre, so they follow that edge as
        // the panel grows. The fourth line (i = 3) sits at 105 + 84 = 189 below it.
        EXPECT_DOUBLE_EQ(lines[i]->y(), panelBox.yMin + 105 + 28.0 * static_cast<double>(i));
        const std::string& text = lines[i]->text();
        EXPECT_TRUE(text.empty() || (static_cast<unsigned char>(text[0]) & 0xC0) != 0x80) << "line " << i;
        shown += text;
    }
    // Wrapping may swallow the space or line end where it breaks, so both sides are compared
    // without them. Order still counts, since the lines were joined from top to bottom.
    EXPECT_EQ(printed(shown), printed(c.message)) << "nothing is lost";

    // The title stays 45 below the panel's top, the buttons 55 above its bottom, at their sizes.
    std::vector<const eng::Text*> titles;
    std::vector<const eng::RectShape*> buttons;
    // The title and buttons are siblings of the panel in its parent group and have no accessor
    // used here, so they are picked out by type, font and size. A change to those sizes in the
    // alert makes the counts below fail first.
    for (const auto& node : panel->parent()->children()) {
        if (const auto* text = dynamic_cast<const eng::Text*>(node.get()); text && text->font() == "Helvetica-Bold" &&
                                                                          text->fontSize() == 30)
            titles.push_back(text);
        // The panel's own height is at least 260, so a height of 56 cannot match it by mistake.
        if (const auto* rect = dynamic_cast<const eng::RectShape*>(node.get()); rect && rect->rectHeight() == 56)
            buttons.push_back(rect);
    }
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_DOUBLE_EQ(titles[0]->y(), panelBox.yMin + 45);
    ASSERT_EQ(buttons.size(), 2u);
    for (const auto* button : buttons) {
        // Measured from the bottom edge, so a taller panel must carry its buttons down with it.
        EXPECT_DOUBLE_EQ(button->y(), panelBox.yMax - 55);
        EXPECT_DOUBLE_EQ(button->rectWidth(), 220);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, AlertLayout,
    ::testing::Values(WrapCase{"OneLineStaysAsItWas", "Your current game will end.", 1},
                      WrapCase{"TheRatePromptTakesTwoLines", "Please rate this app to help support future development!", 2},
                      WrapCase{"ALongMessageTakesMore",
                               "Please rate this app to help support future development! Every rating helps us make "
                               "more levels, more monsters and more ghosts for you to play with.",
                               4},
                      WrapCase{"AWordWiderThanTheLineIsBroken", std::string(120, 'W'), 6},
                      WrapCase{"BrokenBetweenCharactersNeverInsideOne", repeat("\u00e9", 90), 3},
                      WrapCase{"ALineEndStartsANewLine", "First line\nSecond line", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A font in which every character is 10 units wide, so that a line's width is known to the unit:
// the panel leaves 500 units for a line of the message.
class EvenWidths : public eng::TextMeasurer {
public:
    eng::Vec2 measure(const std::string& text, const std::string&, double size) const override {
        return {10.0 * static_cast<double>(text.size()), size};
    }
};

// A line exactly as wide as the room for it keeps what it holds; one character more does not.
TEST(AlertWrap, ALineThatFitsExactlyStaysWhole) {
    const std::string a24(24, 'a'), b25(25, 'b'), b26(26, 'b'), w50(50, 'w');
    const struct {
        const char* what;
        std::string message;
        std::vector<std::string> lines;
    } cases[] = {{"two words that fill the line", a24 + " " + b25, {a24 + " " + b25}},
                 {"the second word a character wider", a24 + " " + b26, {a24, b26}},
                 {"a word as wide as the line", w50, {w50}},
                 {"a word a character wider", w50 + "x", {w50, "x"}}};
    const std::filesystem::path dir = enginetest::freshDir("bvt-alert");
    eng::Console console(false);
    eng::ImageLibrary images(dir, console);
    eng::Display display(images, std::make_shared<EvenWidths>());
    eng::Alerts alerts(display);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.show("Title", c.message, {"OK"}, [](int) {});
        std::vector<std::string> shown;
        for (const auto& line : alerts.messageLines()) shown.push_back(line->text());
        EXPECT_EQ(shown, c.lines);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
