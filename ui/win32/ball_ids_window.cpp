#include "ball_ids_window.h"

#include <commctrl.h>

#include <utility>

#include "ball_ids.h"
#include "layout.h"
#include "picture.h"
#include "selector.h"
#include "thumbnail_bitmap.h"
#include "wide_text.h"

namespace kestrova::win32 {

namespace {

// A decoded thumbnail waits in the queue.
constexpr UINT kThumbnailsWaiting = WM_APP + 3;

constexpr COLORREF kCurrentBand = RGB(224, 236, 250);
constexpr COLORREF kCurrentMark = RGB(48, 110, 200);
constexpr COLORREF kRule = RGB(228, 228, 228);
constexpr COLORREF kCardEdge = RGB(196, 196, 196);
constexpr COLORREF kStatusText = RGB(72, 72, 72);

// The window as a form table: a thumbnail and a Restore button for each ID, the buttons in the
// tab order; the texts are added beside them.
const window::Form& BallIdsForm() {
  static const window::Form form = [] {
    window::Form table;
    table.name = "BallIds";
    table.caption = std::string(window::kBallIdsCaption);
    const window::Size client = window::BallIdsClientSize();
    RECT outer{0, 0, client.width, client.height};
    AdjustWindowRectEx(&outer, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0);
    table.outerSize = {outer.right - outer.left, outer.bottom - outer.top};
    for (const BallId ballId : BallId::All()) {
      const std::string id = ballId.text();
      const window::BallIdRowPlace place = window::PlaceBallIdRow(ballId.number());
      window::Control picture;
      picture.name = "Thumbnail" + id;
      picture.kind = window::ControlKind::Picture;
      picture.bounds = place.thumbnail;
      picture.proportional = true;
      table.controls.push_back(std::move(picture));
      window::Control button;
      button.name = "Restore" + id;
      button.kind = window::ControlKind::Button;
      button.bounds = place.restore;
      button.text = std::string(window::kRowRestoreCaption);
      button.tabOrder = static_cast<int>(ballId.number());
      table.controls.push_back(std::move(button));
    }
    return table;
  }();
  return form;
}

}  // namespace

bool HandleBallIdsKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_F2 || !message.hwnd)
    return false;
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (!FormWindow::IsFormWindow(root))
    return false;
  SendMessageW(GetAncestor(root, GA_ROOTOWNER), WM_SYSCOMMAND, kBallIdsCommand, 0);
  return true;
}

BallIdsWindow::BallIdsWindow(HWND owner, const window::MainWindowRules& rules, Restore restore)
    : rules_(rules), restore_(std::move(restore)) {
  CreateForm(BallIdsForm(), L"KestrovaBallIds",
             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0,
             COLOR_WINDOW, owner);
  if (!hwnd())
    return;
  // The client area exactly as laid out, whatever the frame's metrics at this DPI.
  const window::Size client = window::BallIdsClientSize();
  RECT outer{0, 0, Scaled(client.width), Scaled(client.height)};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)), FALSE, 0);
  SetWindowPos(hwnd(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  LOGFONTW bold{};
  GetObjectW(font(), sizeof bold, &bold);
  bold.lfWeight = FW_BOLD;
  boldFont_ = CreateFontIndirectW(&bold);
  currentBrush_ = CreateSolidBrush(kCurrentBand);

  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scaled(320));
  SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);

  for (const BallId ballId : BallId::All()) {
    const std::size_t row = ballId.number();
    const std::string id = ballId.text();
    const window::BallIdRowPlace place = window::PlaceBallIdRow(row);
    Row controls;
    controls.id = ballId;
    controls.thumbnail = Control("Thumbnail" + id);
    controls.restore = Control("Restore" + id);
    const auto label = [&](const std::string& name, const window::Rect& bounds, DWORD style) {
      const RECT area = Scaled(bounds);
      const HWND text = CreateWindowExW(
          0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_NOPREFIX | style,
          area.left, area.top, area.right - area.left, area.bottom - area.top, hwnd(), nullptr,
          GetModuleHandleW(nullptr), nullptr);
      AddExtraControl(name, text);
      return text;
    };
    controls.selector = label("Selector" + id, place.heading, SS_LEFT | SS_ENDELLIPSIS);
    controls.status = label("Status" + id, place.status, SS_LEFT | SS_EDITCONTROL);
    SetWindowTextW(controls.selector, Wide(window::SelectorText(ballId)).c_str());
    SetPicture(controls.thumbnail, PlaceholderBitmap(font(), nullptr));
    rows_.push_back(controls);

    const RECT tip = Scaled(place.thumbnail);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = hwnd();
    tool.uId = static_cast<UINT_PTR>(row);
    tool.rect = tip;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  thumbnails_.resize(rows_.size());
  queue_ = std::make_unique<ThumbnailQueue>(rules_.dataFolder(), hwnd(), kThumbnailsWaiting);
}

BallIdsWindow::~BallIdsWindow() {
  // The decoding thread ends before the window and its controls go.
  queue_.reset();
  if (hwnd())
    DestroyWindow(hwnd());
  if (boldFont_)
    DeleteObject(boldFont_);
  if (currentBrush_)
    DeleteObject(currentBrush_);
}

void BallIdsWindow::Open() {
  if (!hwnd())
    return;
  Refresh();
  refreshedForOpen_ = GetActiveWindow() != hwnd();
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  BringWindowToTop(hwnd());
  SetForegroundWindow(hwnd());
}

void BallIdsWindow::Activated() {
  if (refreshedForOpen_) {
    refreshedForOpen_ = false;
    return;
  }
  Refresh();
}

void BallIdsWindow::MainWindowChanged() {
  if (!hwnd())
    return;
  const bool ended = wasBusy_ && !rules_.busy();
  if (ended && IsWindowVisible(hwnd()))
    Refresh();
  else
    FollowWork();
}

void BallIdsWindow::Refresh() {
  // While work runs its files are half written: the rows read them once it has ended.
  if (rules_.busy()) {
    FollowWork();
    return;
  }
  for (const window::BallIdRow& row : window::BallIdRows(rules_)) {
    const int index = static_cast<int>(row.id.number());
    const std::wstring status = Wide(row.status);
    if (WindowTextOf(rows_[size_t(index)].status) != row.status)
      SetWindowTextW(rows_[size_t(index)].status, status.c_str());
    const TextureState state = TextureStateOf(rules_.dataFolder(), row.id);
    Shown& thumbnail = thumbnails_[size_t(index)];
    if (thumbnail.asked != state) {
      thumbnail.asked = state;
      queue_->Request(row.id, state);
    }
  }
  FollowWork();
}

void BallIdsWindow::FollowWork() {
  wasBusy_ = rules_.busy();
  const int current = static_cast<int>(rules_.workingId().number());
  if (current != current_) {
    for (const int row : {current_, current}) {
      if (row < 0)
        continue;
      // The current row's heading is bold and says so.
      const HWND heading = rows_[size_t(row)].selector;
      SendMessageW(heading, WM_SETFONT,
                   reinterpret_cast<WPARAM>(row == current ? boldFont_ : font()), FALSE);
      std::string text(window::kSelectorTexts[size_t(row)]);
      if (row == current)
        text += "  (" + std::string(window::kCurrentIdNote) + ")";
      SetWindowTextW(heading, Wide(text).c_str());
      // The band and the texts over it are drawn again, in the row's new colours.
      const RECT band = RowRect(row);
      RedrawWindow(hwnd(), &band, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    current_ = current;
  }
  // A Restore button that has the focus when the buttons are disabled gets it back after the
  // work; meanwhile the window itself holds it, so that Escape still closes the window.
  const HWND focused = FocusedControl();
  if (wasBusy_ && focused && IsWindowEnabled(focused))
    focusBeforeWork_ = focused;
  for (const Row& row : rows_)
    EnableWindow(row.restore, wasBusy_ ? FALSE : TRUE);
  if (wasBusy_ && GetActiveWindow() == hwnd() && !IsWindowEnabled(GetFocus()))
    SetFocus(hwnd());
  if (!wasBusy_ && focusBeforeWork_) {
    FocusWhenActive(focusBeforeWork_);
    focusBeforeWork_ = nullptr;
  }
}

void BallIdsWindow::TakeThumbnails() {
  for (ThumbnailQueue::Done& done : queue_->Take()) {
    const int row = static_cast<int>(done.id.number());
    Shown& thumbnail = thumbnails_[size_t(row)];
    if (thumbnail.asked != done.state)
      continue;  // the file changed since: a newer one comes
    thumbnail.shown = done.state;
    const bool decoded = done.thumbnail.problem.empty();
    SetPicture(rows_[size_t(row)].thumbnail, decoded ? ThumbnailBitmap(done.thumbnail)
                                                     : PlaceholderBitmap(font(), L"no picture"));
    SetTooltip(row, done.thumbnail.problem);
  }
}

int BallIdsWindow::pendingThumbnails() const {
  int pending = 0;
  for (const Shown& thumbnail : thumbnails_) {
    if (thumbnail.asked != thumbnail.shown)
      ++pending;
  }
  return pending;
}

void BallIdsWindow::SetTooltip(int row, const std::string& text) {
  std::wstring wide = Wide(text);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = hwnd();
  tool.uId = static_cast<UINT_PTR>(row);
  tool.lpszText = wide.data();
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

RECT BallIdsWindow::RowRect(int row) const {
  return Scaled(window::PlaceBallIdRow(size_t(row)).row);
}

int BallIdsWindow::RowOf(HWND control) const {
  for (size_t row = 0; row < rows_.size(); ++row) {
    const Row& r = rows_[row];
    if (control == r.selector || control == r.status || control == r.restore ||
        control == r.thumbnail)
      return static_cast<int>(row);
  }
  return -1;
}

void BallIdsWindow::Paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  const HBRUSH rule = CreateSolidBrush(kRule);
  const HBRUSH edge = CreateSolidBrush(kCardEdge);
  const HBRUSH mark = CreateSolidBrush(kCurrentMark);
  for (int row = 0; row < int(rows_.size()); ++row) {
    const RECT band = RowRect(row);
    if (row == current_) {
      FillRect(dc, &band, currentBrush_);
      const RECT bar{band.left, band.top, band.left + Scaled(3), band.bottom};
      FillRect(dc, &bar, mark);
    }
    // A rule between the rows of a column, in the gap beneath each but the last.
    if (row % window::kBallIdRowsPerColumn != window::kBallIdRowsPerColumn - 1 &&
        row + 1 < int(rows_.size())) {
      const RECT line{band.left, band.bottom, band.right, band.bottom + 1};
      FillRect(dc, &line, rule);
    }
    RECT card = Scaled(window::PlaceBallIdRow(size_t(row)).thumbnail);
    InflateRect(&card, 1, 1);
    FrameRect(dc, &card, edge);
  }
  DeleteObject(rule);
  DeleteObject(edge);
  DeleteObject(mark);
}

void BallIdsWindow::Command(HWND control, int notification) {
  if (notification != BN_CLICKED)
    return;
  const int row = RowOf(control);
  if (row >= 0 && control == rows_[size_t(row)].restore && !rules_.busy())
    restore_(rows_[size_t(row)].id);
}

LRESULT BallIdsWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kThumbnailsWaiting:
      TakeThumbnails();
      return 0;
    case WM_ERASEBKGND:
      Paint(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_CTLCOLORSTATIC: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      const int row = RowOf(reinterpret_cast<HWND>(lParam));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, row >= 0 && reinterpret_cast<HWND>(lParam) == rows_[size_t(row)].status
                           ? kStatusText
                           : GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(
          row >= 0 && row == current_ ? currentBrush_ : GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_COMMAND:
      // Escape, which IsDialogMessage hands on as the command IDCANCEL.
      if (LOWORD(wParam) == IDCANCEL && lParam == 0) {
        ShowWindow(hwnd(), SW_HIDE);
        return 0;
      }
      break;
    case WM_CLOSE:
      // Closing hides the window; it goes with the main window.
      ShowWindow(hwnd(), SW_HIDE);
      return 0;
    case WM_DESTROY:
      if (queue_)
        queue_->StopPosting();
      break;
    default:
      break;
  }
  return FormWindow::WindowProc(message, wParam, lParam);
}

}  // namespace kestrova::win32
