// The keys of the main window's two editable lists: which item Up and Down select from the text
// the list shows, in the ID selector and in the ball list, and the ball list's completion of a
// typed name. Both front ends follow these tables.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "layout.h"
#include "list_keys.h"
#include "selector.h"

namespace kestrova::window {
namespace {

constexpr int kNone = -1;

int Index(const std::optional<std::size_t>& index) {
  return index ? static_cast<int>(*index) : kNone;
}

TEST(ListKeysTest, TheSelectorStepsFromTheItemItsTextNames) {
  const struct {
    const char* text;
    Arrow arrow;
    const char* selected;
  } cases[] = {
      {"5 - Standard", Arrow::Down, "6"},
      {"5 - Standard", Arrow::Up, "4"},
      {"9", Arrow::Down, "10"},
      {"12", Arrow::Up, "11"},
      {"4", Arrow::Down, "5 - Standard"},
      {"6", Arrow::Up, "5 - Standard"},
      {"0", Arrow::Down, "1"},
      // At either end the keys stay on the end item.
      {"0", Arrow::Up, "0"},
      {"14", Arrow::Down, "14"},
      // Texts that name no item stand where the number they begin with stands.
      {"5", Arrow::Down, "6"},
      {"5", Arrow::Up, "4"},
      {"5 - standard", Arrow::Down, "6"},
      {"07", Arrow::Down, "8"},
      {"07", Arrow::Up, "6"},
      {" 7", Arrow::Down, "8"},
      {"1x", Arrow::Down, "2"},
      {"15", Arrow::Down, "14"},
      {"15", Arrow::Up, "14"},
      {"99999999999999999999999", Arrow::Up, "14"},
      // A text that begins with no number stands before every item.
      {"", Arrow::Down, "0"},
      {"", Arrow::Up, "0"},
      {"Standard", Arrow::Down, "0"},
      {"-3", Arrow::Up, "0"},
  };
  for (const auto& c : cases) {
    const std::optional<std::size_t> index = SelectorItemForArrow(kSelectorTexts, c.text, c.arrow);
    ASSERT_TRUE(index.has_value()) << c.text;
    EXPECT_EQ(kSelectorTexts.at(*index), c.selected)
        << '"' << c.text << "\" " << (c.arrow == Arrow::Down ? "Down" : "Up");
  }
  EXPECT_EQ(Index(SelectorItemForArrow({}, "5 - Standard", Arrow::Down)), kNone);
}

TEST(ListKeysTest, TheBallListStepsFromTheNameItsTextNamesOrWhereTheTextSorts) {
  const std::vector<std::string> items = {"aurora", "frost", "frost", "frosty", "red star", "zeta"};
  const struct {
    const char* text;
    Arrow arrow;
    int selected;
  } cases[] = {
      {"frost", Arrow::Down, 3},  // past its duplicate
      {"frost", Arrow::Up, 0},
      {"FROST", Arrow::Down, 3},
      {"Red Star", Arrow::Up, 3},
      {"aurora", Arrow::Down, 1},
      {"zeta", Arrow::Down, 5},  // the last stays
      {"aurora", Arrow::Up, 0},  // the first stays
      // Texts that name no item.
      {"fro", Arrow::Down, 1},
      {"fro", Arrow::Up, 0},
      {"m", Arrow::Down, 4},
      {"M", Arrow::Up, 3},
      {"frostz", Arrow::Down, 4},
      {"zz", Arrow::Down, 5},
      {"zz", Arrow::Up, 5},
      {"", Arrow::Down, 0},
      {"", Arrow::Up, 0},
      {"a", Arrow::Up, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Index(BallItemForArrow(items, c.text, c.arrow)), c.selected)
        << '"' << c.text << "\" " << (c.arrow == Arrow::Down ? "Down" : "Up");
  EXPECT_EQ(Index(BallItemForArrow({}, "frost", Arrow::Up)), kNone);
}

TEST(ListKeysTest, TheBallListCompletesATypedNameToTheFirstBallItBegins) {
  const std::vector<std::string> items = {"aurora", "frost", "frosty", "red star", "\xc3\xa9lan"};
  const struct {
    const char* typed;
    std::optional<Completion> completion;
  } cases[] = {
      {"fro", Completion{"frost", 3, 1}},
      {"f", Completion{"frost", 1, 1}},
      {"FRO", Completion{"FROst", 3, 1}},
      {"frost", Completion{"frost", 5, 1}},
      {"frosty", Completion{"frosty", 6, 2}},
      {"red ", Completion{"red star", 4, 3}},
      {"\xc3\xa9", Completion{"\xc3\xa9lan", 2, 4}},
      {"frostz", std::nullopt},
      {"x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompleteBallName(items, c.typed), c.completion) << '"' << c.typed << '"';
  EXPECT_EQ(CompleteBallName({}, "fro"), std::nullopt);
}

}  // namespace
}  // namespace kestrova::window
