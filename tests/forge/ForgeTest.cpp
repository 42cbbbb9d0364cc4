#include "forge/Forge.h"

#include <gtest/gtest.h>

namespace forge {
namespace {

TEST(ForgeCountdown, DaysStandApartFromTheRestOfTheLastDay) {
  EXPECT_EQ(Forge::SplitRemaining(2 * 86400 + 5 * 3600), (std::pair<std::string, std::string>{"2", "05:00:00"}));
  EXPECT_EQ(Forge::SplitRemaining(59 * 60), (std::pair<std::string, std::string>{"0", "59:00"}));
  EXPECT_EQ(Forge::SplitRemaining(-3), (std::pair<std::string, std::string>{"0", "00:00"}));
}

}  // namespace
}  // namespace forge
