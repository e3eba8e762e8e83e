// Sprite-set particles come first in the choice of display object and play their sequence.
#include <gtest/gtest.h>

#include "particle_fixture.h"

namespace particles::testing {
namespace {

class SpriteParticles : public ParticleTest {};

TEST_F(SpriteParticles, ASpriteSetWinsOverAnImageAndPlaysItsSequence) {
    display.setClock([this] { return now; });
    emitter("e");
    ParticlePropsPatch p;
    p.lifeTime = 5000;
    p.imagePath = FileList{"a.png"};  // second in the choice: not used
    p.spriteSet = eng::SpriteSet{{"a.png", "b.png", "c.png"}, 8, 8, {{"spin", 1, 3, 300, 0}}};
    p.animSequence = "spin";
    engine.newParticleType("t", p);
    engine.attachParticleType("e", "t", 60, 100000, 0);
    engine.startEmitter("e", true);  // deltaT 33: floor(60 * 33 / 1000) = 1 particle
    ASSERT_EQ(live(), 1u);
    auto sprite = std::dynamic_pointer_cast<eng::Sprite>(engine.activeParticles()[0].node.lock());
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->imageWidth(), 8);
    EXPECT_TRUE(sprite->isPlaying());
    const int frames[] = {1, 1, 2, 3, 1};  // 100 ms a frame, looping
    const std::int64_t at[] = {0, 99, 100, 250, 300};
    const std::int64_t born = now;
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        now = born + at[i];
        EXPECT_EQ(sprite->frame(), frames[i]) << "at " << at[i];
    }
}

}  // namespace
}  // namespace particles::testing
