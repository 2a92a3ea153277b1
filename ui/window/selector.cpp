/*
 * Turns ball IDs into the selector's labels and back through one table, indexed by the ID's
 * number, so its entries must stay in ID order.
 */
#include "selector.h"

namespace kestrova::window {

const std::array<std::string_view, BallId::kCount> kSelectorTexts = {
    "0", "1", "2", "3", "4", "5 - Standard", "6", "7", "8", "9", "10", "11", "12", "13", "14"};

std::string_view SelectorText(BallId id) {
  return kSelectorTexts[id.number()];
}

std::optional<BallId> IdForSelectorText(std::string_view text) {
  for (const BallId id : BallId::All()) {
    if (SelectorText(id) == text)
      return id;
  }
  return std::nullopt;
}

}  // namespace kestrova::window
