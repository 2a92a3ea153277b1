#pragma once

// The window of all fifteen ball IDs: a row for each, with the thumbnail of its installed
// texture, its selector text, its status as the main window's status line tells it and a
// Restore button that restores that ID through the main window's work. Not modal: the main
// window opens it (a click on its status line, "Ball IDs..." in its system menu, F2), and it
// reads the files again each time it is activated and after each import or restore. A Win32
// view over window::BallIdRows.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmap.h"
#include "form_window.h"
#include "main_window.h"
#include "thumbnail_queue.h"

namespace kestrova::win32 {

/// The main window's system menu command that opens the window of all IDs (WM_SYSCOMMAND).
inline constexpr UINT kBallIdsCommand = 0x0100;

/// F2 in any of the program's windows, whatever control has the focus: asks the main window
/// (the windows' root owner) for the window of all IDs, as its system menu does. True when
/// `message` was that key and has been handled; the message loop calls this first.
bool HandleBallIdsKey(const MSG& message);

class BallIdsWindow : public FormWindow {
 public:
  /// Restores the ball ID it is given, as the main window's Restore does.
  using Restore = std::function<void(BallId id)>;

  /// Created hidden, owned by the main window `owner` whose rules `rules` it shows.
  BallIdsWindow(HWND owner, const window::MainWindowRules& rules, Restore restore);
  ~BallIdsWindow() override;

  /// Shows the window with the files as they are now, or brings it forward when it is open.
  void Open();
  /// The main window's state changed (work started, a step, work ended): the current row and
  /// the Restore buttons follow; once work has ended, the rows read the files again.
  void MainWindowChanged();

  /// The controls of one row.
  struct Row {
    BallId id = kDefaultBallId;
    HWND thumbnail = nullptr;  // a picture control
    HWND selector = nullptr;   // the selector text
    HWND status = nullptr;
    HWND restore = nullptr;
  };
  const std::vector<Row>& rows() const { return rows_; }
  /// The row that shows the ID that the main window works on; -1 before the first refresh.
  int currentRow() const { return current_; }
  /// Thumbnails asked for and not yet shown.
  int pendingThumbnails() const;
  /// The tooltip control over the thumbnails.
  HWND tooltip() const { return tooltip_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Command(HWND control, int notification) override;
  void Activated() override;

 private:
  struct Shown {
    std::optional<TextureState> asked;  // the state of the texture last asked for
    std::optional<TextureState> shown;  // the state of the texture whose thumbnail shows
  };
  void Refresh();
  void FollowWork();
  void TakeThumbnails();
  void SetTooltip(int row, const std::string& text);
  void Paint(HDC dc);
  RECT RowRect(int row) const;
  int RowOf(HWND control) const;

  const window::MainWindowRules& rules_;
  Restore restore_;
  std::vector<Row> rows_;
  std::vector<Shown> thumbnails_;
  std::unique_ptr<ThumbnailQueue> queue_;
  HWND tooltip_ = nullptr;
  HFONT boldFont_ = nullptr;
  HBRUSH currentBrush_ = nullptr;
  int current_ = -1;
  bool wasBusy_ = false;
  bool refreshedForOpen_ = false;
  HWND focusBeforeWork_ = nullptr;
};

}  // namespace kestrova::win32
