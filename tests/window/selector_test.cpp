// The main window's ID selector: its fifteen items and the ID that each names.

#include "selector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace kestrova::window {
namespace {

TEST(IdForSelectorText, MapsOnlyTheFifteenItems) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> id;
  };
  // Whole texts are matched, with no trimming, case folding or reading of numbers: "07", " 7" and
  // "7 " name no ID. Plain "5" names none either, since its item reads "5 - Standard".
  const Case cases[] = {
      {"0", "0"},
      {"4", "4"},
      {"5 - Standard", "5"},
      {"6", "6"},
      {"10", "10"},
      {"14", "14"},
      {"5", std::nullopt},
      {"5 - standard", std::nullopt},
      {" 7", std::nullopt},
      {"07", std::nullopt},
      {"7 ", std::nullopt},
      {"15", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<BallId> id = IdForSelectorText(c.text);
    // Both or neither must hold a value, or *c.id below would read an empty optional.
    ASSERT_EQ(id.has_value(), c.id.has_value()) << "'" << c.text << "'";
    if (id) {
      EXPECT_EQ(id->text(), *c.id) << "'" << c.text << "'";
    }
  }
}

TEST(IdForSelectorText, EverySelectorItemGivesABallId) {
  ASSERT_EQ(kSelectorTexts.size(), 15u);
  EXPECT_EQ(kSelectorTexts[5], "5 - Standard");
  for (size_t i = 0; i < kSelectorTexts.size(); ++i) {
    const std::optional<BallId> id = IdForSelectorText(kSelectorTexts[i]);
    ASSERT_TRUE(id.has_value());
    // Item i and ball ID i must stay in step. Index 5 gives "5 - Standard", which names ID 5, and
    // SelectorText has to give the long text back.
    EXPECT_EQ(*id, BallId::All()[i]);
    EXPECT_EQ(SelectorText(*id), kSelectorTexts[i]);
  }
}

}  // namespace
}  // namespace kestrova::window
