#include "list_keys.h"

#include <cstdint>

#include "text.h"

namespace kestrova::window {

namespace {

// Where a selector text stands: the number it begins with after any spaces, or nothing (before
// every item). Numbers too large to hold stand after every item.
std::optional<std::uint64_t> LeadingNumber(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos || text[at] < '0' || text[at] > '9')
    return std::nullopt;
  std::uint64_t number = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (number > UINT32_MAX)
      break;  // already beyond every ID
    number = number * 10 + static_cast<std::uint64_t>(text[at] - '0');
  }
  return number;
}

// Compares two optional places, nothing being before everything: <0, 0, >0.
int ComparePlaces(const std::optional<std::uint64_t>& a, const std::optional<std::uint64_t>& b) {
  if (!a || !b)
    return (a ? 1 : 0) - (b ? 1 : 0);
  return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

// The step over `count` items, `compare(i)` telling how item i sorts against the text.
template <typename Compare>
std::optional<std::size_t> Step(std::size_t count, Arrow arrow, Compare compare) {
  if (count == 0)
    return std::nullopt;
  if (arrow == Arrow::Down) {
    for (std::size_t i = 0; i < count; ++i) {
      if (compare(i) > 0)
        return i;
    }
    return count - 1;
  }
  for (std::size_t i = count; i-- > 0;) {
    if (compare(i) < 0)
      return i;
  }
  return 0;
}

}  // namespace

std::optional<std::size_t> SelectorItemForArrow(std::span<const std::string_view> items,
                                                std::string_view text, Arrow arrow) {
  const std::optional<std::uint64_t> place = LeadingNumber(text);
  return Step(items.size(), arrow,
              [&](std::size_t i) { return ComparePlaces(LeadingNumber(items[i]), place); });
}

std::optional<std::size_t> BallItemForArrow(std::span<const std::string> items,
                                            std::string_view text, Arrow arrow) {
  const std::string key = AsciiLower(text);
  return Step(items.size(), arrow,
              [&](std::size_t i) { return AsciiLower(items[i]).compare(key); });
}

std::optional<Completion> CompleteBallName(std::span<const std::string> items,
                                           std::string_view typed) {
  if (typed.empty())
    return std::nullopt;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& item = items[i];
    if (item.size() >= typed.size() &&
        EqualsIgnoringAsciiCase(std::string_view(item).substr(0, typed.size()), typed))
      return Completion{std::string(typed) + item.substr(typed.size()), typed.size(), i};
  }
  return std::nullopt;
}

}  // namespace kestrova::window
