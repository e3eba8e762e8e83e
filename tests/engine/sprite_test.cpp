// Sprite sequences: named runs of frames played on the display's clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/display_kinds.h"

namespace {

TEST(SpriteSequences, PlayLoopPauseAndStopOnTheLastFrame) {
    std::int64_t now = 0;
    std::vector<eng::Sprite::Frame> frames{{"a", false}, {"b", false}, {"c", false}, {"d", false}};
    eng::Sprite s(frames, 10, 10, {{"walk", 2, 3, 300, 0}, {"once", 1, 4, 400, 1}}, [&] { return now; });
    s.setSequence("nope");
    EXPECT_EQ(s.frame(), 1);
    s.setSequence("walk");
    EXPECT_EQ(s.frame(), 2);
    s.play();
    now = 250;
    EXPECT_EQ(s.frame(), 4);
    now = 310;
    EXPECT_EQ(s.frame(), 2);  // looped
    s.pause();
    now = 500;
    EXPECT_EQ(s.frame(), 2);  // held where it was paused
    s.setSequence("once");
    s.play();
    now = 500 + 1000;
    EXPECT_EQ(s.frame(), 4);  // played once, rests on its last frame
    s.setFrame(3);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.frame(), 3);
}

}  // namespace
