// The name rules tell why Windows could not hold a name by its kind and the character or device;
// the words are in the wording table (sentences_test.cpp).

#include "ball_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova {
namespace {

using What = WindowsNameProblem::What;

TEST(BallNameTest, WhatWindowsRefusesInAName) {
  const struct {
    std::string name;
    What what;
    char character = 0;
    std::string device{};
  } cases[] = {
      {"star*", What::Refused, '*'},
      {"a|b", What::Refused, '|'},
      {"say \"hi\"", What::Refused, '"'},
      {"tab\there", What::Control},
      {std::string("nul\0byte", 8), What::Control},
      {"ball.", What::EndsWithDot},
      {"ball ", What::EndsWithBlank},
      {"prn  ", What::EndsWithBlank},
      {"con", What::Device, 0, "CON"},
      {"Nul.bmp", What::Device, 0, "NUL"},
      {"com9", What::Device, 0, "COM9"},
      {"lpt5 .txt", What::Device, 0, "LPT5"},
      {"COM\xc2\xb9", What::Device, 0, "COM\xc2\xb9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<WindowsNameProblem> problem = WindowsNameProblemOf(c.name);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->what, c.what);
    EXPECT_EQ(problem->character, c.character);
    EXPECT_EQ(problem->device, c.device);
  }
  for (const char* name : {"aurora", "Blue Comet", "console", "COM10", "lpt", "com0"})
    EXPECT_EQ(WindowsNameProblemOf(name), std::nullopt) << name;
}

}  // namespace
}  // namespace kestrova
