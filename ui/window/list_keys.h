#pragma once

// What the keyboard does in the main window's two editable lists, apart from any toolkit: which
// item Up and Down select from the text the list shows, and how the ball list completes a typed
// name. Both front ends call these, so the two windows answer the same keys the same way.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrova::window {

enum class Arrow { Up, Down };

/// The index of the ID selector's item that `arrow` selects while the selector shows `text`.
/// `items` are the selector's items in their order ("0" … "14", ID 5 as "5 - Standard"). The text
/// stands where the number it begins with (after any spaces) stands among the items' numbers, so
/// an item's own text stands at that item: Down from "5 - Standard" gives "6", Down from a typed
/// "9" gives "10", Up from "12" gives "11", and Down from a typed "5" gives "6" too. A text that
/// begins with no number stands before every item. Down gives the first item after the text,
/// Up the last before it; where there is none, the last item (Down) or the first (Up), so that
/// the keys always land on an item. Nothing only when there are no items.
std::optional<std::size_t> SelectorItemForArrow(std::span<const std::string_view> items,
                                                std::string_view text, Arrow arrow);

/// The index of the ball list's item that `arrow` selects while the list shows `text`. `items`
/// are the list's items in its own order (lower-case names, sorted); names compare without
/// regard to case (A-Z only), byte by byte. Down gives the first item that sorts after the text,
/// Up the last that sorts before it, so that from an item's own name (in any case) they step to
/// the next or the previous name, past duplicates of it. Where there is none, the last item
/// (Down) or the first (Up). Nothing only when there are no items.
std::optional<std::size_t> BallItemForArrow(std::span<const std::string> items,
                                            std::string_view text, Arrow arrow);

/// A typed name completed to a ball of the list.
struct Completion {
  std::string text;                // the typed text as typed, then the rest of the item's name
  std::size_t selectionStart = 0;  // bytes of `text` before the completed tail, which is selected
  std::size_t item = 0;            // the item completed to
  friend bool operator==(const Completion&, const Completion&) = default;
};

/// The ball list's completion of `typed` after the user typed a character: the first item (in
/// the list's order) that begins with `typed` without regard to case (A-Z only), its tail after
/// the typed text selected, so that the next character typed replaces it. "fro" gives "frost"
/// with "st" selected; "FRO" gives "FROst". Nothing when `typed` is empty or no item begins with
/// it. A front end completes only after a character was typed, not after one was deleted.
std::optional<Completion> CompleteBallName(std::span<const std::string> items,
                                           std::string_view typed);

}  // namespace kestrova::window
