#include "Unit1.h"

#include <commctrl.h>

#include <utility>
#include <vector>

#include "Unit2.h"
#include "ball_ids.h"
#include "ball_ids_window.h"
#include "bitmap.h"
#include "editable_list.h"
#include "forms.h"
#include "list_keys.h"
#include "message_box.h"
#include "picture.h"
#include "placement_maths.h"
#include "resource_ids.h"
#include "text.h"
#include "wide_text.h"

namespace kestrova::win32 {

namespace {

// Wakes the window thread for the worker's reports.
constexpr UINT kReportsWaiting = WM_APP + 1;

COLORREF ToColorRef(const window::Colour& colour) {
  return RGB(colour.red, colour.green, colour.blue);
}

}  // namespace

TForm1::TForm1(std::filesystem::path dataFolder)
    : rules_(std::move(dataFolder)), snap_(0), worker_([this](window::WorkReport report) {
        // On the work's thread: the report waits for the window thread.
        {
          const std::lock_guard<std::mutex> lock(reportsMutex_);
          reports_.push_back(std::move(report));
        }
        PostMessageW(reportsTo_.load(), kReportsWaiting, 0, 0);
      }) {
  const window::Form& form = window::MainForm();
  // A sizeable tool window (a small caption and only a close button) that is still the
  // program's main window, with its button on the task bar; layered, so that it is first drawn
  // and then put on the screen (Show()).
  CreateForm(form, L"TForm1",
             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
             WS_EX_TOOLWINDOW | WS_EX_APPWINDOW | WS_EX_LAYERED, COLOR_BTNHIGHLIGHT, nullptr);
  reportsTo_ = hwnd();
  snap_ = EdgeSnap(Scaled(window::kSnapDistance));
  tlo = Control("tlo");
  Obrazek = Control("Obrazek");
  ePattern = Control("ePattern");
  eStartDir = Control("eStartDir");
  ComboBox1 = Control("ComboBox1");
  Button1 = Control("Button1");
  Button2 = Control("Button2");
  Button4 = Control("Button4");
  listaboots = Control("listaboots");

  GiveListKeys(
      ComboBox1,
      [](const std::vector<std::string>& items, const std::string& text, window::Arrow arrow) {
        const std::vector<std::string_view> views(items.begin(), items.end());
        return window::SelectorItemForArrow(views, text, arrow);
      },
      [this] { Command(ComboBox1, CBN_SELCHANGE); });
  GiveListKeys(
      listaboots,
      [](const std::vector<std::string>& items, const std::string& text, window::Arrow arrow) {
        return window::BallItemForArrow(items, text, arrow);
      },
      [this] { Command(listaboots, CBN_SELCHANGE); }, [this] { CompleteTypedName(); });

  SetPicture(tlo, LoadResourcePicture(IDR_BACKGROUND));
  SetPictureBackdrop(Obrazek, tlo);

  // The status line: the running step of an import or restore, or what the window has to say
  // about the data folder or the chosen ID, over the panel that the background gives there.
  const window::StatusLine& line = window::MainStatusLine();
  const RECT bounds = Scaled(line.bounds);
  status = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_CLIPSIBLINGS | SS_OWNERDRAW | SS_NOTIFY,
                           bounds.left, bounds.top, bounds.right - bounds.left,
                           bounds.bottom - bounds.top, hwnd(), nullptr, GetModuleHandleW(nullptr),
                           nullptr);
  AddExtraControl("status", status);
  LOGFONTW bold{};
  GetObjectW(font(), sizeof bold, &bold);
  bold.lfWeight = FW_BOLD;
  statusFont_ = CreateFontIndirectW(&bold);
  statusBrush_ = CreateSolidBrush(ToColorRef(line.background));
  // The window of all IDs is also in the system menu.
  if (const HMENU menu = GetSystemMenu(hwnd(), FALSE)) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kBallIdsCommand, Wide(window::kBallIdsMenuText).c_str());
  }
  ShowState();
}

TForm1::~TForm1() {
  ballIds_.reset();
  if (statusFont_)
    DeleteObject(statusFont_);
  if (statusBrush_)
    DeleteObject(statusBrush_);
}

void TForm1::Show() {
  // A layered window is not put on the screen when it is shown, only once its layering is set
  // (opaque, the first time): it is drawn in between, and so appears drawn. It stays layered:
  // taking the style away again makes Wine drop what was drawn and draw it anew on the screen.
  const bool first = !IsWindowVisible(hwnd()) && !layered_;
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  if (first) {
    RedrawWindow(hwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SetLayeredWindowAttributes(hwnd(), 0, 255, LWA_ALPHA);
    layered_ = true;
  }
  SetForegroundWindow(hwnd());
  UpdateWindow(hwnd());
}

void TForm1::Activated() {
  FormActivate();
}

void TForm1::FormActivate() {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(listaboots, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  const window::BallList list =
      rules_.Activated(WindowTextOf(ePattern), WindowTextOf(eStartDir), WindowTextOf(listaboots));
  ownChange_ = true;
  SendMessageW(listaboots, WM_SETREDRAW, FALSE, 0);
  SendMessageW(listaboots, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : list.items)
    SendMessageW(listaboots, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
  SetWindowTextW(listaboots, Wide(list.text).c_str());
  SendMessageW(listaboots, CB_SETEDITSEL, 0, MAKELPARAM(start, end));
  SendMessageW(listaboots, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(listaboots, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
  ownChange_ = false;
  ShowState();
}

void TForm1::listabootsChange() {
  const std::filesystem::path file = rules_.PreviewFile(WindowTextOf(listaboots));
  LoadedBitmap picture = LoadBitmapFile(file, rules_.PreviewShownAs(file));
  if (!picture.bitmap) {
    if (rules_.PreviewFailed(file))
      ShowErrorBox(hwnd(), picture.error);
    return;
  }
  rules_.PreviewLoaded(file);
  SetPicture(Obrazek, std::move(picture.bitmap));
}

void TForm1::CompleteTypedName() {
  // Only a name typed at its end is completed: the caret stands after the text, nothing selected.
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(listaboots, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  const std::wstring shown = Wide(WindowTextOf(listaboots));
  if (start != end || end != shown.size()) {
    listabootsChange();
    return;
  }
  const std::optional<window::Completion> completed =
      window::CompleteBallName(ListItemsOf(listaboots), Utf8(shown));
  if (completed) {
    const std::wstring text = Wide(completed->text);
    const auto typed =
        static_cast<WORD>(Wide(completed->text.substr(0, completed->selectionStart)).size());
    ownChange_ = true;
    SetWindowTextW(listaboots, text.c_str());
    SendMessageW(listaboots, CB_SETEDITSEL, 0, MAKELPARAM(typed, static_cast<WORD>(text.size())));
    ownChange_ = false;
  }
  listabootsChange();
}

void TForm1::ComboBox1Change() {
  rules_.SelectorChanged(WindowTextOf(ComboBox1));
  ShowState();
}

void TForm1::Button1Click() {
  Follow(rules_.ImportPressed(WindowTextOf(listaboots)));
}

void TForm1::Button2Click() {
  Follow(rules_.RestorePressed());
}

void TForm1::Button4Click() {
  if (about_)
    about_->Show();
}

void TForm1::OpenBallIds() {
  if (!ballIds_)
    ballIds_ = std::make_unique<BallIdsWindow>(hwnd(), rules_,
                                               [this](BallId id) { RestoreFromBallIds(id); });
  ballIds_->Open();
}

void TForm1::RestoreFromBallIds(BallId id) {
  const window::Press press = rules_.RestoreIdPressed(id);
  if (press.work && ballIds_)
    workStartedIn_ = ballIds_->hwnd();
  Follow(press);
}

void TForm1::Command(HWND control, int notification) {
  if (control == status) {
    if (notification == STN_CLICKED)
      OpenBallIds();
    return;
  }
  if (control == ComboBox1 || control == listaboots) {
    if (ownChange_ || (notification != CBN_EDITCHANGE && notification != CBN_SELCHANGE))
      return;
    // A character typed into the ball list is followed up once it is in, with its completion.
    if (control == listaboots && notification == CBN_EDITCHANGE && IsTypingInto(listaboots))
      return;
    if (notification == CBN_SELCHANGE) {
      // The list's edit field takes the picked item's text only after this notification.
      const LRESULT index = SendMessageW(control, CB_GETCURSEL, 0, 0);
      if (index == CB_ERR)
        return;
      std::wstring item(static_cast<size_t>(SendMessageW(control, CB_GETLBTEXTLEN, index, 0)) + 1,
                        L'\0');
      item.resize(static_cast<size_t>(
          SendMessageW(control, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()))));
      ownChange_ = true;
      SetWindowTextW(control, item.c_str());
      ownChange_ = false;
    }
    if (control == ComboBox1)
      ComboBox1Change();
    else
      listabootsChange();
    return;
  }
  if (notification != BN_CLICKED)
    return;
  if (control == Button1)
    Button1Click();
  else if (control == Button2)
    Button2Click();
  else if (control == Button4)
    Button4Click();
}

void TForm1::Follow(const window::Press& press) {
  if (press.message)
    ShowMessage(hwnd(), *press.message);
  if (!press.work)
    return;
  working_ = true;
  ShowState();
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32650)));  // IDC_APPSTARTING
  worker_.Start(
      [folder = rules_.dataFolder(), order = *press.work](const InstallOptions& options) {
        return window::RunWork(folder, order, options);
      },
      waits_);
}

void TForm1::TakeReports() {
  std::deque<window::WorkReport> reports;
  {
    const std::lock_guard<std::mutex> lock(reportsMutex_);
    reports.swap(reports_);
  }
  for (window::WorkReport& report : reports) {
    if (report.kind == window::WorkReport::Kind::Step) {
      rules_.StepStarted(report.step);
      ShowState();
    } else {
      worker_.Collect();
      FinishWork(report.outcome);
    }
  }
}

void TForm1::FinishWork(const Outcome& outcome) {
  const window::Finish finish = rules_.WorkFinished(outcome);
  working_ = false;
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));  // IDC_ARROW
  ShowState();
  const HWND owner = workStartedIn_ && IsWindowVisible(workStartedIn_) ? workStartedIn_ : hwnd();
  workStartedIn_ = nullptr;
  ShowMessage(owner, finish.message, finish.details);
  const bool closeNow = rules_.OutcomeClosed();
  ShowState();
  if (closeNow)
    DestroyWindow(hwnd());
}

void TForm1::SetText(HWND control, const std::string& text) {
  if (WindowTextOf(control) != text)
    SetWindowTextW(control, Wide(text).c_str());
}

void TForm1::showStartNote(const std::string& note) {
  rules_.ShowStartNote(note);
  ShowState();
}

void TForm1::ShowState() {
  const window::ControlStates enabled = rules_.controls();
  const HWND focused = FocusedControl();
  const std::pair<HWND, bool> states[] = {{Button1, enabled.import},
                                          {Button2, enabled.restore},
                                          {ComboBox1, enabled.selector},
                                          {listaboots, enabled.ballList}};
  bool focusLost = false;
  for (const auto& [control, on] : states) {
    if (!on && control == focused)
      focusLost = true;
    EnableWindow(control, on ? TRUE : FALSE);
  }
  // A control that is disabled while it has the focus hands it on, and gets it back after the
  // work when the user has not moved it.
  if (focusLost) {
    focusBeforeWork_ = focused;
    if (const HWND next = GetNextDlgTabItem(hwnd(), focused, FALSE))
      FocusWhenActive(next);
  } else if (focusBeforeWork_ && IsWindowEnabled(focusBeforeWork_)) {
    FocusWhenActive(focusBeforeWork_);
    focusBeforeWork_ = nullptr;
  }
  SetText(Button2, rules_.restoreCaption());
  SetText(status, rules_.status());
  ShowWindow(status, rules_.status().empty() ? SW_HIDE : SW_SHOWNA);
  InvalidateRect(status, nullptr, TRUE);
  if (ballIds_)
    ballIds_->MainWindowChanged();
}

void TForm1::DrawStatus(const DRAWITEMSTRUCT& item) {
  const window::StatusLine& line = window::MainStatusLine();
  RECT box = item.rcItem;
  FillRect(item.hDC, &box, statusBrush_);
  const std::wstring text = Wide(rules_.status());
  const HGDIOBJ old = SelectObject(item.hDC, statusFont_);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, ToColorRef(line.text));
  RECT area = box;
  area.left += Scaled(line.indent);
  area.right -= Scaled(line.indent);
  // Wrapped, and centred from top to bottom: measured first, then drawn at the middle.
  RECT measured = area;
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &measured,
            DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  const int height = measured.bottom - measured.top;
  if (height < area.bottom - area.top)
    area.top += (area.bottom - area.top - height) / 2;
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
            DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(item.hDC, old);
}

void TForm1::PaintBeyondTheBackground(HDC dc) {
  // The background is 467 x 340 (at 96 DPI); the client area can be larger (the window can be
  // resized). Its last column and row are drawn on over the rest, so that no bare strip shows.
  RECT client{};
  GetClientRect(hwnd(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  const HBITMAP background = PictureBitmap(tlo);
  if (!background)
    return;
  RECT picture{};
  GetWindowRect(tlo, &picture);
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&picture), 2);
  const window::EdgeFill edges = window::EdgesBeyond(
      {picture.left, picture.top, picture.right - picture.left, picture.bottom - picture.top},
      {client.right, client.bottom});
  const SIZE size = BitmapSize(background);
  const int width = size.cx;
  const int height = size.cy;
  const HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(source, background);
  SetStretchBltMode(dc, COLORONCOLOR);
  if (!edges.right.isEmpty())
    StretchBlt(dc, edges.right.x, edges.right.y, edges.right.width, edges.right.height, source,
               width - 1, 0, 1, height, SRCCOPY);
  if (!edges.below.isEmpty())
    StretchBlt(dc, edges.below.x, edges.below.y, edges.below.width, edges.below.height, source, 0,
               height - 1, width, 1, SRCCOPY);
  if (!edges.corner.isEmpty()) {
    const HBRUSH corner = CreateSolidBrush(GetPixel(source, width - 1, height - 1));
    const RECT area{edges.corner.x, edges.corner.y, edges.corner.right(), edges.corner.bottom()};
    FillRect(dc, &area, corner);
    DeleteObject(corner);
  }
  SelectObject(source, old);
  DeleteDC(source);
}

LRESULT TForm1::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (snap_.Handle(hwnd(), message, wParam, lParam, &result))
    return result;
  switch (message) {
    case kReportsWaiting:
      TakeReports();
      return 0;
    case WM_GETMINMAXINFO: {
      // Never smaller than designed, so that no control is cut off; larger, the background goes
      // on beyond its picture.
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      const window::Size& outer = window::MainForm().outerSize;
      limits->ptMinTrackSize = {Scaled(outer.width), Scaled(outer.height)};
      return 0;
    }
    case WM_ERASEBKGND:
      PaintBeyondTheBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->hwndItem == status) {
        DrawStatus(*item);
        return TRUE;
      }
      break;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == kBallIdsCommand) {
        OpenBallIds();
        return 0;
      }
      break;
    case WM_SETCURSOR:
      // The status line opens the window of all IDs: a hand over it says so.
      if (!working_ && reinterpret_cast<HWND>(wParam) == status) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
        return TRUE;
      }
      if (working_ && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32650)));  // IDC_APPSTARTING
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // While work runs, or its message is up, the window waits for the end.
      if (!rules_.CloseRequested()) {
        ShowState();
        return 0;
      }
      DestroyWindow(hwnd());
      return 0;
    case WM_DESTROY:
      // Closing the main window ends the program.
      reportsTo_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return FormWindow::WindowProc(message, wParam, lParam);
}

}  // namespace kestrova::win32
