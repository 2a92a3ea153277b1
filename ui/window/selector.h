#pragma once

// The main window's ID selector: its fifteen items, one for each ball ID in its order, and the ID
// that each of them names.

#include <array>
#include <optional>
#include <string_view>

#include "ball_id.h"

namespace kestrova::window {

/// The ID selector's items, in the order of the IDs; ID 5 is labelled "5 - Standard".
extern const std::array<std::string_view, BallId::kCount> kSelectorTexts;

/// The item of `id`: "7", "5 - Standard".
std::string_view SelectorText(BallId id);

/// The ID for one of the fifteen selector texts (exact, case-sensitive), or nothing for any other
/// text: ' 7', '07', '5 - standard', '5' and '15' give nothing.
std::optional<BallId> IdForSelectorText(std::string_view text);

}  // namespace kestrova::window
