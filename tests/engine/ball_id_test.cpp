/*
 * Checks how ball ids are read and listed: parsing has to take a plain decimal text in range and
 * refuse near misses, and an id's number, text and place in the list have to agree.
 */
#include "ball_id.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {
namespace {

TEST(BallId, ParsesTheFifteenIdsAsTheGameWritesThemAndNothingElse) {
  const struct {
    std::string_view text;
    std::optional<unsigned> number;
  } cases[] = {
      {"0", 0},
      {"5", 5},
      {"9", 9},
      {"10", 10},
      {"14", 14},
      {"15", std::nullopt},
      {"99", std::nullopt},
      {"100", std::nullopt},
      {"05", std::nullopt},
      {"00", std::nullopt},
      {" 7", std::nullopt},
      {"7 ", std::nullopt},
      {"+7", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"5 - Standard", std::nullopt},
      {"\xef\xbc\x97", std::nullopt},  // a full-width 7
      {std::string_view("7\0", 2), std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<BallId> id = BallId::Parse(c.text);
    ASSERT_EQ(id.has_value(), c.number.has_value()) << "'" << c.text << "'";
    // Both sides hold a value here, so *c.number can be read; the id also has to give back the
    // text it was parsed from.
    if (id) {
      EXPECT_EQ(id->number(), *c.number);
      EXPECT_EQ(id->text(), c.text);
    }
  }
}

TEST(BallId, AllIsTheFifteenInOrder) {
  // Stops at a wrong count, since the fixed index 5 below needs a list that long.
  ASSERT_EQ(BallId::All().size(), 15u);
  for (unsigned number = 0; number < BallId::All().size(); ++number) {
    const BallId id = BallId::All()[number];
    EXPECT_EQ(id.number(), number);
    EXPECT_EQ(id.text(), std::to_string(number));
    EXPECT_EQ(BallId::Parse(id.text()), id);
  }
  EXPECT_EQ(kDefaultBallId, BallId::All()[5]);
  const BallId literal = "12";
  EXPECT_EQ(literal.number(), 12u);
}

}  // namespace
}  // namespace kestrova
