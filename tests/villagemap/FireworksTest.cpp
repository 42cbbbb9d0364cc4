// The fireworks over a clip: its bursts, its particles' recycling, its end, and what it draws.
#include <gtest/gtest.h>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "villagemap/Fireworks.h"
#include "villagemap/Particle3D.h"

namespace villagemap {
namespace {

/// A repeatable source of uniform numbers.
Fireworks::RandomSource Sequence(uint32_t seed) {
  // The state is shared, so copies of the returned function continue one sequence instead of each
  // repeating it.
  auto state = std::make_shared<uint32_t>(seed);
  return [state] {
    *state = *state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, so the result is at least 0 and always below 1. Seed 0
    // gives the state 1013904223, then 3960563 / 16777216, about 0.236.
    return (*state >> 8) / static_cast<double>(1u << 24);
  };
}

TEST(Particle3DListTest, RecycledParticlesAreUsedAgainFromAnyPlaceInTheList) {
  Particle3DList list;
  Particle3D* a = list.addParticle(1, 1, 0, 0, 0, 0);
  Particle3D* b = list.addParticle(2, 2, 0, 0, 0, 0);
  Particle3D* c = list.addParticle(3, 3, 0, 0, 0, 0);
  EXPECT_EQ(list.first, c);
  // New particles go in at the head, so the list runs c, b, a, and taking out b has to join its
  // two neighbours in both directions.
  list.recycleParticle(b);  // the middle
  EXPECT_EQ(c->next, a);
  EXPECT_EQ(a->prev, c);
  list.recycleParticle(c);  // the head
  list.recycleParticle(a);  // the last
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(list.numOnStage, 0);
  EXPECT_EQ(list.numInRecycleBin, 3);
  // A recycled particle keeps its old fields, so reuse has to clear this flag along with setting
  // position and velocity.
  a->dead = true;
  Particle3D* again = list.addParticle(9, 8, 7, 1, 2, 3);
  EXPECT_EQ(again, a) << "the head of the bin";
  EXPECT_FALSE(again->dead);
  EXPECT_DOUBLE_EQ(again->pos.x, 9);
  EXPECT_DOUBLE_EQ(again->vel.z, 3);
  EXPECT_EQ(list.numInRecycleBin, 2);
  EXPECT_EQ(list.numOnStage, 1);
}

TEST(FireworksTest, TheFirstBurstComesAtOnceAndOneBurstEndsWhenItsLastSparkDies) {
  auto target = rt::Make<rt::Clip>();
  target->SetPosition(300, 200);
  auto fx = Fireworks::Create(target, 1, true, Sequence(7));
  // The effect places itself 100 left of and 150 above its target: 300 becomes 200, and 200
  // becomes 50.
  EXPECT_DOUBLE_EQ(fx->X(), 200);
  EXPECT_DOUBLE_EQ(fx->Y(), 50);
  fx->Step();
  EXPECT_EQ(fx->BurstsStarted(), 1);
  EXPECT_GE(fx->Flares().numOnStage, 7);
  EXPECT_LE(fx->Flares().numOnStage, 30);
  EXPECT_GT(fx->Sparks().numOnStage, 0);
  // Counts pixels whose top byte, the alpha, is not zero.
  int lit = 0;
  for (int y = 0; y < Fireworks::DISPLAY_SIZE; ++y)
    for (int x = 0; x < Fireworks::DISPLAY_SIZE; ++x) lit += (fx->Picture().GetPixel32(x, y) >> 24) > 0;
  EXPECT_GT(lit, 0) << "the sparks are drawn";
  // Starts at 1 for the step already taken; the limit of 1000 makes an effect that never ends fail
  // instead of hanging.
  int frames = 1;
  while (!fx->Destroyed() && frames < 1000) {
    fx->Step();
    ++frames;
  }
  EXPECT_TRUE(fx->Destroyed());
  EXPECT_EQ(fx->BurstsStarted(), 1);
  EXPECT_EQ(fx->Sparks().numOnStage, 0);
  EXPECT_GT(fx->Sparks().numInRecycleBin, 0) << "sparks go to the bin, and come from it again";
  fx->destroyMe();  // a second time does nothing more
  EXPECT_TRUE(fx->Destroyed());
}

}  // namespace
}  // namespace villagemap
