/*
 * Subclasses the edit field inside a combo box, so that the arrow keys follow a caller's rule and
 * typing can be told from other changes of the text. GiveListKeys allocates a ListKeys, which
 * EditProc receives as its subclass data and IsTypingInto finds through a window property. That
 * state lives as long as the edit field and is deleted in WM_NCDESTROY.
 */
#include "editable_list.h"

#include <commctrl.h>

#include <utility>

#include "wide_text.h"

namespace kestrova::win32 {

namespace {

constexpr UINT_PTR kListKeysId = 0x4c4b;  // "LK"
// The keys' state, also found from the edit field through this property.
constexpr wchar_t kListKeysProperty[] = L"KestrovaListKeys";

struct ListKeys {
  HWND list = nullptr;
  ArrowRule rule;
  std::function<void()> picked;
  std::function<void()> typed;
  bool typing = false;
};

}  // namespace

std::vector<std::string> ListItemsOf(HWND list) {
  std::vector<std::string> items;
  const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes: "abc" needs room
    // for 4 characters and is cut back to 3.
    std::wstring item(static_cast<size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    item.resize(static_cast<size_t>(
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    items.push_back(Utf8(item));
  }
  return items;
}

namespace {

// CB_SETCURSEL sends the parent no CBN_SELCHANGE, so `picked` has to report the selection. False
// leaves the key to the edit field's own handling.
bool Step(ListKeys& keys, window::Arrow arrow) {
  const std::optional<size_t> index =
      keys.rule(ListItemsOf(keys.list), WindowTextOf(keys.list), arrow);
  if (!index)
    return false;
  SendMessageW(keys.list, CB_SETCURSEL, *index, 0);
  if (keys.picked)
    keys.picked();
  return true;
}

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR data) {
  auto& keys = *reinterpret_cast<ListKeys*>(data);
  switch (message) {
    case WM_KEYDOWN:
      // Alt+Down and F4 open the list; in the open list the arrows move in it.
      if ((wParam == VK_UP || wParam == VK_DOWN) && !(GetKeyState(VK_MENU) & 0x8000) &&
          !SendMessageW(keys.list, CB_GETDROPPEDSTATE, 0, 0) &&
          Step(keys, wParam == VK_UP ? window::Arrow::Up : window::Arrow::Down))
        return 0;
      break;
    case WM_CHAR:
      if (wParam >= L' ' && wParam != 0x7f) {
        // The edit field announces its change while DefSubclassProc runs, so the flag is up
        // exactly when a handler may ask IsTypingInto. `typed` comes after, with the character
        // already in the text.
        keys.typing = true;
        const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        keys.typing = false;
        if (keys.typed)
          keys.typed();
        return result;
      }
      break;
    case WM_KILLFOCUS: {
      // The combo box's edit field keeps its highlight without the focus; only the focused
      // list shows one.
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      // A start of -1 removes the selection.
      SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
      return result;
    }
    // The subclass and the property are removed before the state they point to is deleted. `keys`
    // must not be used after this case.
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, EditProc, kListKeysId);
      RemovePropW(edit, kListKeysProperty);
      delete &keys;
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

HWND EditFieldOf(HWND list) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(list, &info) ? info.hwndItem : nullptr;
}

void GiveListKeys(HWND list, ArrowRule rule, std::function<void()> picked,
                  std::function<void()> typed) {
  const HWND edit = EditFieldOf(list);
  if (!edit)
    return;
  auto* keys = new ListKeys{list, std::move(rule), std::move(picked), std::move(typed)};
  // If subclassing fails, EditProc will never see WM_NCDESTROY, so the state is deleted here.
  if (!SetWindowSubclass(edit, EditProc, kListKeysId, reinterpret_cast<DWORD_PTR>(keys))) {
    delete keys;
    return;
  }
  SetPropW(edit, kListKeysProperty, keys);
}

bool IsTypingInto(HWND list) {
  const HWND edit = EditFieldOf(list);
  const auto* keys =
      edit ? static_cast<const ListKeys*>(GetPropW(edit, kListKeysProperty)) : nullptr;
  return keys && keys->typing;
}

}  // namespace kestrova::win32
