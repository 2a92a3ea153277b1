#pragma once

// Driving the program's windows in-process as a user would: keys pressed and text typed into the
// control with the focus, items picked from a list with the keyboard, buttons clicked where they
// show on the screen, and the message boxes read and closed with their OK button. The program's
// own message loop (DispatchProgramMessage) runs in between, so that the keys take the same way
// as in the program (IsDialogMessage).

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "folder_snapshot.h"

namespace kestrova::testing::win32 {

/// Under Wine: runs this program again, from its start, on a desktop of its own (the desktop of a
/// Wine server that was started without a display has none, and a program takes the display of
/// the desktop that it starts on), waits for it and gives its exit code. Nothing in that run
/// itself, for a listing of the tests, and on Windows: the program goes on as it is.
std::optional<int> RerunOnPrivateDesktop(int argc, char** argv);
/// At the end of the run on a private desktop: ends the program that keeps the desktop (and its
/// connection to the display), so that it does not outlive the display.
void LeavePrivateDesktop();

/// Why no window can be shown here (KESTROVA_NO_DISPLAY says why, or no window can be created),
/// or an empty text when windows work.
std::string NoDisplayReason();

/// Runs the program's message loop for `milliseconds`.
void Pump(int milliseconds = 30);
/// Runs it until `done()` is true or `timeoutMs` have passed; true when done.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 30000);
/// True once a WM_QUIT has come through the loop (the main window was closed); cleared by
/// ForgetQuit().
bool QuitSeen();
void ForgetQuit();

/// Presses and releases the key `key` (with Shift held when `shift`) through the system's input
/// queue (SendInput), as the keyboard does: the control with the focus gets it the way it gets a
/// user's key, through the message loop and IsDialogMessage. Returns once the loop has taken it.
void PressKey(UINT key, bool shift = false);
/// Types `text` into the control that has the focus, one key press for each character (with
/// Shift where the keyboard layout needs it), as PressKey does.
void Type(std::string_view text);
/// Gives the focus to `control` as a user's Tab to it would.
void Focus(HWND control);
/// Puts `text` in place of the whole text of the editable list `list`, as a paste over the
/// selected text does: one change.
void Paste(HWND list, std::string_view text);
/// Picks the item `item` of the editable list `list` with the keyboard (the arrow keys in the
/// closed list, each step a pick); false when the list has no such item.
bool Pick(HWND list, std::string_view item);
/// Clicks the middle of `control` with the left mouse button, through the system's input queue
/// (the cursor moved there, the button pressed and released). As on the screen, nothing happens
/// (and false comes back) when something else lies at that point: another window over it, or
/// the control is hidden or disabled.
bool Click(HWND control);

/// The text of a window, in UTF-8.
std::string TextOf(HWND window);
/// The items of a drop-down list, in order.
std::vector<std::string> ItemsOf(HWND list);
/// The class name of a window.
std::string ClassOf(HWND window);
/// `window`'s rectangle within its parent's client area.
RECT RectInParent(HWND window);
/// The colour of the point (x, y) of `window`'s client area as it shows on the screen.
COLORREF PixelAt(HWND window, int x, int y);
/// The colour of pixel (x, y) of `bitmap`.
COLORREF PixelOf(HBITMAP bitmap, int x, int y);

/// One message box as the user saw it.
struct SeenBox {
  std::string title;
  std::string text;
  bool icon = false;                 // an icon shows beside the text
  std::vector<std::string> buttons;  // the buttons' captions
  bool wasActive = false;            // it had become the active window
  bool othersDisabled = false;       // the program's other windows took no input meanwhile
  RECT frame{};                      // on the screen
  RECT button{};                     // the OK button, on the screen
  RECT textFrame{};                  // the text, on the screen
  std::string font;                  // the text's font
};

/// While it lives, every message box of this process is recorded and closed with its OK button,
/// once it has become the active window (as a box that a user reads has), however long that takes
/// (30 s end a hung test).
/// `whileShown`, when given, runs first with the box still up (on the watcher's own thread).
class MessageBoxWatcher {
 public:
  explicit MessageBoxWatcher(std::function<void(HWND box)> whileShown = {});
  ~MessageBoxWatcher();
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  std::vector<SeenBox> seen() const;
  size_t count() const;
  std::vector<std::string> texts() const;

 private:
  void Watch(HDESK desktop);

  std::function<void(HWND)> whileShown_;
  mutable std::mutex mutex_;
  std::vector<SeenBox> seen_;
  std::atomic<bool> stop_{false};
  DWORD programThread_ = 0;
  std::thread thread_;
};

/// What `folder` holds, to compare it before and after: TakeSnapshot of its files, the program's
/// empty lock file left out.
Snapshot FolderSnapshot(const std::filesystem::path& folder);

/// Writes a `width` x `height` 24-bit Windows bitmap filled with `colour` to `path`, creating its
/// folders.
void WriteBitmap(const std::filesystem::path& path, COLORREF colour, int width = 64,
                 int height = 48);

}  // namespace kestrova::testing::win32
