#pragma once

// The keys of an editable list (a CBS_DROPDOWN combo box) that the combo box itself does not give
// as the window layer wants them: Up and Down in the closed list select the item that the layer's
// rule names from the shown text (the combo box would step from the item it last selected), and
// the text's highlight shows only while the list has the focus.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "list_keys.h"

namespace kestrova::win32 {

/// The item that `arrow` selects in a list with `items` while it shows `text`; nothing for none.
using ArrowRule = std::function<std::optional<size_t>(
    const std::vector<std::string>& items, const std::string& text, window::Arrow arrow)>;

/// Gives `list` the keys above for as long as it lives. After an arrow selected an item (its text
/// is in the list's edit field then) `picked` is called, as for the user's pick of that item;
/// after a typed character has gone into the text, `typed` (when given).
void GiveListKeys(HWND list, ArrowRule rule, std::function<void()> picked,
                  std::function<void()> typed = {});

/// True while the edit field of `list` takes a typed character (WM_CHAR of a printable
/// character): a change of its text then comes from typing, not from a deletion or a paste.
bool IsTypingInto(HWND list);

/// The items of the editable list `list`, in its order, in UTF-8.
std::vector<std::string> ListItemsOf(HWND list);

/// The edit field inside the editable list `list`, or null.
HWND EditFieldOf(HWND list);

}  // namespace kestrova::win32
