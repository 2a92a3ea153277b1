// The two windows as the user finds them and works them, without outside tools: the start-up
// state, the layout, the ID selector and its Restore caption, the keyboard, the refused import,
// the preview and its error boxes, the About window and the rebuild of the ball list when the
// focus comes back, the snap to the screen's edges and the end of the program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data_folder.h"
#include "demo_data_folder.h"
#include "message_box.h"
#include "picture.h"
#include "test_support.h"
#include "wide_text.h"
#include "window_driver.h"
#include "windows_fixture.h"

namespace kestrova::testing::win32 {
namespace {

namespace fs = std::filesystem;
using kestrova::win32::PictureBitmap;
using kestrova::win32::PictureRect;

// Red fills Red Star and its screenshot, grey the placeholder, so a single pixel read from the
// preview tells which of the two is on show.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A ball folder with two balls, one of them with a screenshot, and the placeholder.
void LayOutBalls(const fs::path& data) {
  // The capitals in the name and in the extension are deliberate: the tests expect this file in
  // the list as "red star", so they also check that case does not matter and that the extension is
  // dropped.
  WriteBitmap(data / "Qubrin" / "Red Star.BMP", kRed);
  WriteBitmap(data / "Qubrin" / "aurora.bmp", kBlue);
  // The screenshot is 80x40 and the placeholder 50x50, so the size of the preview's bitmap alone
  // tells them apart. Aurora gets no screenshot.
  WriteBitmap(data / "Qubrin" / "screens" / "red star-screen.bmp", kRed, 80, 40);
  WriteBitmap(data / "Qubrin" / "screens" / "noball.bmp", kGrey, 50, 50);
}

// Gives the pixel size of the bitmap that a picture control holds, or 0x0 when it holds none,
// because GetObjectW then fails and returns 0.
SIZE PictureSize(HWND picture) {
  BITMAP info{};
  if (!GetObjectW(PictureBitmap(picture), sizeof info, &info))
    return {0, 0};
  // A height below zero is turned round, so -40 and 40 both count as 40 and the tests need not
  // care in which order the rows are stored.
  return {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

// SIZE is a global type and this operator lies in an unnamed namespace, so the templates behind
// EXPECT_EQ cannot find it. That is why the tests write EXPECT_TRUE(a == b) for sizes.
bool operator==(const SIZE& a, const SIZE& b) {
  return a.cx == b.cx && a.cy == b.cy;
}

// Turns a rectangle into "left,top widthxheight", so that {10, 20, 110, 70} becomes "10,20
// 100x50". Comparing these texts makes a failed check print both rectangles in readable form.
std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// Where a box and its OK button are once the box's middle is at the middle of the work area, or
// after 30 s: a window manager may place a box by its own rule when it frames it, after the box
// has become the active window, and the box then goes back to its place.
struct Place {
  RECT frame{};
  RECT button{};
};

// Polls the box until its middle is within one pixel of the work area's middle both across and
// down. It stops early if the box is gone, and after 30 s it returns the last frame read, so that
// the caller's own check on the position fails rather than the test hanging.
Place PlaceOnceCentred(HWND box) {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT frame{};
  // The elapsed time is an unsigned difference, which stays right even if the tick count wraps
  // round to 0 during the wait.
  const DWORD start = GetTickCount();
  while (GetWindowRect(box, &frame) &&
         (std::abs((frame.left + frame.right) / 2 - (area.left + area.right) / 2) > 1 ||
          std::abs((frame.top + frame.bottom) / 2 - (area.top + area.bottom) / 2) > 1) &&
         GetTickCount() - start < 30000)
    Sleep(10);
  Place place{frame, {}};
  // Read after the frame has settled, so that both rectangles belong to the same position of the
  // box. Without an OK button the rectangle stays all zero.
  GetWindowRect(GetDlgItem(box, IDOK), &place.button);
  return place;
}

// The fixture opens nothing by itself. Each test makes its own temporary folder and calls Open on
// it, and the files that the start-up must find have to be written before that call.
class Form1Test : public WindowsTest {
 protected:
  // `rect` of the design (at 96 DPI) as the window lays it out at the system's DPI.
  std::string Designed(int x, int y, int width, int height) {
    // Position and size are scaled apart and then added, which can differ by a pixel from scaling
    // the far edge. If 1.5 rounds to 2 at 150 %, x 1 with width 1 ends at 4, while scaling their
    // sum 2 would give 3.
    const RECT r{form1().Scaled(x), form1().Scaled(y), form1().Scaled(x) + form1().Scaled(width),
                 form1().Scaled(y) + form1().Scaled(height)};
    return Describe(r);
  }

  std::string FocusedName(const kestrova::win32::FormWindow& window) {
    // GetFocus answers only for windows of the calling thread, so the tests have to run on the
    // thread that owns the forms.
    return window.NameOf(GetFocus());
  }
};

TEST_F(Form1Test, StartsWithId5AndFillsTheListAtFirstActivation) {
  TempFolder data;
  LayOutBalls(data.path());
  // The watcher exists before the windows do, so that a box shown during the start-up is counted
  // too.
  MessageBoxWatcher boxes;
  Open(data.path());
  auto& form = form1();
  EXPECT_EQ(form.ballId().text(), "5");
  EXPECT_EQ(TextOf(form.ComboBox1), "5 - Standard");
  EXPECT_EQ(TextOf(form.Button2), "Restore ID 5");
  // Sorted by name and not by order of writing: Red Star was written first and comes second.
  EXPECT_EQ(ItemsOf(form.listaboots), (std::vector<std::string>{"aurora", "red star"}));
  EXPECT_EQ(TextOf(form.listaboots), "");
  EXPECT_EQ(PictureBitmap(form.Obrazek), nullptr) << "the preview is empty";
  EXPECT_EQ(TextOf(form.ePattern), "*.bmp");
  EXPECT_EQ(TextOf(form.eStartDir), ".\\Qubrin\\");
  EXPECT_EQ(FocusedName(form), "ComboBox1") << "the first control of the tab order";

  // The window: its class, caption, frame and place.
  EXPECT_EQ(ClassOf(form.hwnd()), "TForm1");
  EXPECT_EQ(TextOf(form.hwnd()), "Kestrova 2005 by Tarnwick https://tarnwick.example.net/");
  RECT frame{};
  GetWindowRect(form.hwnd(), &frame);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const int width = form.Scaled(496);
  const int height = form.Scaled(367);
  // The left edge is rounded once and the right edge is that value plus the width, so the size
  // stays exact. In a work area 1000 wide, a window of 496 starts at (1000 - 496) / 2 = 252 and
  // ends at 748.
  EXPECT_EQ(Describe(frame), Describe({area.left + (area.right - area.left - width) / 2,
                                       area.top + (area.bottom - area.top - height) / 2,
                                       area.left + (area.right - area.left - width) / 2 + width,
                                       area.top + (area.bottom - area.top - height) / 2 + height}))
      << "the designed outer size, at the centre of the work area";
  // A sizeable tool window with only a close box, still the program's window on the task bar.
  const auto style = GetWindowLongPtrW(form.hwnd(), GWL_STYLE);
  const auto exStyle = GetWindowLongPtrW(form.hwnd(), GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
  // A tool window gets no task bar button by itself; this extended style asks for one.
  EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_EQ(GetWindow(form.hwnd(), GW_OWNER), nullptr);
  EXPECT_NE(GetClassLongPtrW(form.hwnd(), GCLP_HICON), 0) << "the program's icon";
  EXPECT_NE(GetClassLongPtrW(form.hwnd(), GCLP_HICONSM), 0);
  EXPECT_EQ(reinterpret_cast<HBRUSH>(GetClassLongPtrW(form.hwnd(), GCLP_HBRBACKGROUND)),
            GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  // "MS Sans Serif" at 11 pixels (8 points at 96 DPI) in every control.
  for (HWND control : {form.Button1, form.ComboBox1, form.listaboots, form.ePattern}) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_EQ(kestrova::win32::Utf8(font.lfFaceName), "MS Sans Serif");
    // A negative height asks for the size of the characters without the extra leading, where a
    // positive one would mean the whole cell. 8 points at 96 DPI are 8 * 96 / 72 = 10.67, rounded
    // to 11 pixels.
    EXPECT_EQ(font.lfHeight, -form.Scaled(11));
  }

  // The About window: created hidden, in front of the main window and going with it.
  const HWND about = form2().hwnd();
  EXPECT_EQ(ClassOf(about), "TForm2");
  EXPECT_EQ(TextOf(about), "About...");
  EXPECT_FALSE(IsWindowVisible(about));
  // Windows keeps an owned window in front of its owner and destroys it together with the owner,
  // which the last test of the file relies on.
  EXPECT_EQ(GetWindow(about, GW_OWNER), form.hwnd());
  EXPECT_TRUE(GetWindowLongPtrW(about, GWL_STYLE) & WS_THICKFRAME);
  EXPECT_EQ(reinterpret_cast<HBRUSH>(GetClassLongPtrW(about, GCLP_HBRBACKGROUND)),
            GetSysColorBrush(COLOR_BTNFACE));
  GetWindowRect(about, &frame);
  EXPECT_EQ(frame.right - frame.left, form.Scaled(414));
  EXPECT_EQ(frame.bottom - frame.top, form.Scaled(519));

  // That nothing comes can only be checked after some time, so messages still waiting get 100 ms
  // to bring up a box before the count is read.
  Pump(100);
  EXPECT_EQ(boxes.count(), 0u) << "a whole start-up shows no message";
}

// Runs the same steps on a complete folder and on one that holds a single ball. With the first the
// status follows the chosen ID; with the second the sentence about what is lacking stays, whatever
// ID is picked.
TEST_F(Form1Test, TheStatusLineNamesWhatTheFolderLacksOrWhatTheIdHolds) {
  const struct {
    const char* name;
    bool whole;
    std::string status;
  } cases[] = {
      {"a demo data folder", true, "ID 5: the game's own ball"},
      {"a ball folder alone", false,
       NotReadyForImportSentence({fs::path("Qubrin") / "model", "velmora.fsh", "fshtoolVM.exe",
                                  "fifaFS.exe", "pilka5.txt"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    if (c.whole) {
      // A fatal failure inside a helper only leaves that helper. The macro passes it on, so the
      // windows are not opened on a half-written folder.
      ASSERT_NO_FATAL_FAILURE(testing::LayOutDemo(data.path()));
    } else {
      // One bitmap is enough for the ball folder to exist, so the expected sentence names the
      // other parts and not Qubrin itself.
      WriteBitmap(data.path() / "Qubrin" / "aurora.bmp", kBlue);
    }
    MessageBoxWatcher boxes;
    Open(data.path());
    EXPECT_TRUE(IsWindowVisible(form1().status));
    EXPECT_EQ(TextOf(form1().status), c.status);
    // Another ID: its status, unless the folder lacks something, which stays ahead of it.
    ASSERT_TRUE(Pick(form1().ComboBox1, "7"));
    EXPECT_EQ(TextOf(form1().status), c.whole ? "ID 7: the game's own ball" : c.status);
    Pump(100);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// The rows share one pair of windows and run in order, each starting from what the one before
// left. The third types 12 over the 10 left by the second; the fourth turns to the ball list,
// where "a" is completed to "aurora" and Down moves on to "red star".
TEST_F(Form1Test, UpAndDownStepFromTheItemThatTheShownTextNames) {
  // One row for each list as typed: the rule's own table lies in the window layer's tests.
  TempFolder data;
  LayOutBalls(data.path());
  Open(data.path());
  auto& form = form1();
  const struct {
    const char* name;
    HWND list;
    const char* typed;  // after the whole text was selected; null: the text as it is
    UINT key;
    const char* shown;
  } cases[] = {
      {"Down from the first text", form.ComboBox1, nullptr, VK_DOWN, "6"},
      {"Down from a typed 9", form.ComboBox1, "9", VK_DOWN, "10"},
      {"Up from a typed 12", form.ComboBox1, "12", VK_UP, "11"},
      {"Down from a completed name", form.listaboots, "a", VK_DOWN, "red star"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Focus(c.list);
    if (c.typed)
      Type(c.typed);
    PressKey(c.key);
    EXPECT_EQ(TextOf(c.list), c.shown);
  }
  // The third row left the selector at 11, and the fourth worked on the ball list, which must not
  // touch the ID.
  EXPECT_EQ(form.ballId().text(), "11");
  EXPECT_EQ(TextOf(form.Button2), "Restore ID 11");
  EXPECT_TRUE(PictureSize(form.Obrazek) == (SIZE{80, 40})) << "red star's screenshot";
}

TEST_F(Form1Test, TheControlsLieAsDesigned) {
  TempFolder data;
  Open(data.path());
  const struct {
    const char* form;
    const char* name;
    const char* type;
    // The last two fields of the RECT hold a width and a height here, not a right and a bottom
    // edge. They go to Designed as such, which works out the edges.
    RECT designed;  // left, top, width, height at 96 DPI
    const char* text;
    bool visible;
    bool enabled;
  } rows[] = {
      {"Form1", "tlo", "KestrovaPicture", {0, 0, 467, 340}, "", true, true},
      {"Form1", "Obrazek", "KestrovaPicture", {336, 213, 100, 100}, "", true, false},
      {"Form1", "ePattern", "Edit", {264, 304, 65, 21}, "*.bmp", false, true},
      {"Form1", "eStartDir", "Edit", {264, 280, 65, 21}, ".\\Qubrin\\", false, true},
      {"Form1", "ComboBox1", "ComboBox", {208, 82, 113, 21}, "5 - Standard", true, true},
      {"Form1", "Button1", "Button", {328, 80, 130, 28}, "Import", true, true},
      {"Form1", "Button2", "Button", {328, 128, 130, 28}, "Restore ID 5", true, true},
      {"Form1", "Button4", "Button", {328, 168, 130, 28}, "About", true, true},
      {"Form1", "listaboots", "ComboBox", {208, 32, 249, 21}, "", true, true},
      {"Form2", "Image1", "KestrovaPicture", {16, 8, 217, 81}, "", true, true},
      {"Form2", "Memo1", "Edit", {16, 96, 369, 345}, "", true, true},
      {"Form2", "Button2", "Button", {160, 456, 75, 25}, "Ok", true, true},
      {"Form2", "Button1", "Button", {248, 56, 129, 25}, "Visit Tarnwick", true, true},
      {"Form2", "Button3", "Button", {248, 16, 129, 25}, "Mail to me", true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.form) + "." + row.name);
    // Button1 and Button2 exist in both windows, so a control's name is looked up in the window
    // that the row gives.
    const bool main = std::string(row.form) == "Form1";
    const HWND control = main ? form1().Control(row.name) : form2().Control(row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassOf(control), row.type);
    EXPECT_EQ(Describe(RectInParent(control)), Designed(row.designed.left, row.designed.top,
                                                        row.designed.right, row.designed.bottom));
    EXPECT_EQ(TextOf(control), row.text);
    // The control's own style bit is read, because IsWindowVisible also asks the parents: while
    // the About window is hidden, it would report each of that window's controls as invisible.
    EXPECT_EQ((GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0, row.visible);
    EXPECT_EQ(IsWindowEnabled(control) != FALSE, row.enabled);
  }
  // The preview is stretched with its proportions kept; the credits scroll and can be edited.
  const auto memo = GetWindowLongPtrW(form2().Memo1, GWL_STYLE);
  EXPECT_TRUE(memo & ES_MULTILINE);
  EXPECT_TRUE(memo & WS_VSCROLL);
  EXPECT_FALSE(memo & ES_READONLY);
  EXPECT_EQ(ItemsOf(form1().ComboBox1),
            (std::vector<std::string>{"0", "1", "2", "3", "4", "5 - Standard", "6", "7", "8", "9",
                                      "10", "11", "12", "13", "14"}));
  EXPECT_TRUE(ItemsOf(form1().listaboots).empty()) << "an empty folder has no balls";
}

// An ID is taken over when the text equals an item exactly. "15" and "07" are no items, "5 -
// standard" differs in case, and a bare "5" fails because that item reads "5 - Standard". In those
// cases the caption still follows the text, the ID stays at the last valid one and both buttons
// are disabled.
TEST_F(Form1Test, TheSelectorSetsTheIdAndTheRestoreCaption) {
  // Each case picks an item first (with the keyboard), then pastes a text over the selector's.
  const struct {
    const char* picked;
    const char* pasted;
    const char* id;
    const char* caption;
    bool buttons;  // Import and Restore take input
  } cases[] = {
      {"12", nullptr, "12", "Restore ID 12", true},
      {"0", nullptr, "0", "Restore ID 0", true},
      {nullptr, "12", "12", "Restore ID 12", true},
      {"12", "5 - Standard", "5", "Restore ID 5 - Standard", true},
      {"7", "15", "7", "Restore ID 15", false},
      {"12", "07", "12", "Restore ID 07", false},
      {"3", "5 - standard", "3", "Restore ID 5 - standard", false},
      {"3", "5", "3", "Restore ID 5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picked ? c.picked : "-") + " then " + (c.pasted ? c.pasted : "-"));
    TempFolder data;
    // The windows are opened anew for each case, so that the ID starts at 5 and nothing carries
    // over from the row before.
    Open(data.path());
    auto& form = form1();
    if (c.picked) {
      ASSERT_TRUE(Pick(form.ComboBox1, c.picked));
    }
    if (c.pasted)
      Paste(form.ComboBox1, c.pasted);
    EXPECT_EQ(form.ballId().text(), c.id);
    EXPECT_EQ(TextOf(form.Button2), c.caption);
    EXPECT_EQ(IsWindowEnabled(form.Button1) != FALSE, c.buttons);
    EXPECT_EQ(IsWindowEnabled(form.Button2) != FALSE, c.buttons);
  }
}

// After the "1" the text is an item and the ID becomes 1. After the "5" the text is "15", which is
// no item, so the caption says 15 while the ID is still 1. The buttons must be off in that state,
// or a click would act on ball 1 under a caption that names 15.
TEST_F(Form1Test, TypingAnIdKeyByKeyNeverLeavesAButtonOnAnotherId) {
  TempFolder data;
  LayOutBalls(data.path());
  // Taken before Open, so that the later comparison also covers what the start-up might write.
  const auto before = FolderSnapshot(data.path());
  Open(data.path());
  auto& form = form1();
  MessageBoxWatcher boxes;
  Focus(form.ComboBox1);  // takes the whole text, as Tab to it does
  Type("15");
  EXPECT_EQ(form.ballId().text(), "1");
  EXPECT_EQ(TextOf(form.Button2), "Restore ID 15");
  EXPECT_FALSE(IsWindowEnabled(form.Button1));
  EXPECT_FALSE(IsWindowEnabled(form.Button2));
  EXPECT_FALSE(Click(form.Button2)) << "a disabled button takes no click";
  // Gives an operation started by mistake time to show itself as a busy form, a box or a changed
  // file.
  Pump(200);
  EXPECT_FALSE(form.isBusy());
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(FolderSnapshot(data.path()), before);

  // Deleting the "5" leaves "1", an item again, so text and ID agree and the buttons come back.
  PressKey(VK_BACK);
  EXPECT_EQ(TextOf(form.Button2), "Restore ID 1");
  EXPECT_TRUE(IsWindowEnabled(form.Button1));
  EXPECT_TRUE(IsWindowEnabled(form.Button2));
}

TEST_F(Form1Test, TabAndShiftTabFollowTheTabOrder) {
  TempFolder data;
  Open(data.path());
  std::vector<std::string> forwards;
  // Five steps are one full round: the focus starts on ComboBox1 and the fifth Tab brings it back
  // there, which is also where the two backward steps begin.
  for (int i = 0; i < 5; ++i) {
    PressKey(VK_TAB);
    forwards.push_back(FocusedName(form1()));
  }
  // The hidden pattern and folder edits are passed over.
  EXPECT_EQ(forwards,
            (std::vector<std::string>{"Button1", "Button2", "Button4", "listaboots", "ComboBox1"}));
  std::vector<std::string> backwards;
  for (int i = 0; i < 2; ++i) {
    PressKey(VK_TAB, true);
    backwards.push_back(FocusedName(form1()));
  }
  EXPECT_EQ(backwards, (std::vector<std::string>{"listaboots", "Button4"}));

  // The About window: Tab leaves the credits text instead of writing into it.
  ASSERT_TRUE(Click(form1().Button4));
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form2().hwnd(); }));
  EXPECT_EQ(FocusedName(form2()), "Memo1");
  // The credits are an editable text of several lines, where a Tab could end up as a character.
  // The text is kept here and compared after the round of Tabs.
  const std::string credits = TextOf(form2().Memo1);
  std::vector<std::string> about;
  // Four controls of the About window take the focus, so the fourth Tab is back on Memo1, where it
  // began.
  for (int i = 0; i < 4; ++i) {
    PressKey(VK_TAB);
    about.push_back(FocusedName(form2()));
  }
  EXPECT_EQ(about, (std::vector<std::string>{"Button2", "Button1", "Button3", "Memo1"}));
  PressKey(VK_TAB, true);
  EXPECT_EQ(FocusedName(form2()), "Button3");
  EXPECT_EQ(TextOf(form2().Memo1), credits);
}

TEST_F(Form1Test, OnlyTheFocusedListShowsItsTextSelected) {
  TempFolder data;
  LayOutBalls(data.path());
  Open(data.path());
  auto& form = form1();
  // Tells whether a list's edit part has a selection that is not empty. Start and end are equal
  // when there is just a caret.
  const auto selected = [](HWND list) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(list, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return end > start;
  };
  // The focus starts on ComboBox1, and one step back from it lies the ball list.
  PressKey(VK_TAB, true);
  Type("a");  // completed: "urora" selected
  ASSERT_TRUE(selected(form.listaboots));
  PressKey(VK_TAB);
  ASSERT_EQ(FocusedName(form), "ComboBox1");
  EXPECT_FALSE(selected(form.listaboots));
  PressKey(VK_TAB);
  EXPECT_FALSE(selected(form.ComboBox1));
  // Losing the selection must not lose the completed part: the text is still the whole name and
  // not the single letter typed.
  EXPECT_EQ(TextOf(form.listaboots), "aurora");
}

TEST_F(Form1Test, EscapeClosesTheAboutWindow) {
  TempFolder data;
  Open(data.path());
  // Two kinds of focus are tried, because a text of several lines and a button handle keys
  // differently and Escape has to work from both.
  for (const char* focused : {"Memo1", "Button1"}) {
    SCOPED_TRACE(focused);
    Focus(form1().Button4);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form2().hwnd(); }));
    Focus(form2().Control(focused));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(form2().hwnd()); }));
    // Keys go to the active window, so the next round may begin only when the main window is
    // active again, not merely when the About window has vanished.
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form1().hwnd(); }));
  }
}

TEST_F(Form1Test, EnterPressesTheFocusedButton) {
  TempFolder data;
  Open(data.path());
  // From ComboBox1 three Tabs pass Button1 and Button2 and arrive at Button4.
  for (int i = 0; i < 3; ++i)
    PressKey(VK_TAB);
  ASSERT_EQ(FocusedName(form1()), "Button4");
  PressKey(VK_RETURN);

  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form2().hwnd(); }))
      << "Enter on About shows the About window";

  // Enter on Import with no ball: its message comes, as for a click.
  SetForegroundWindow(form1().hwnd());
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form1().hwnd(); }));
  // The main window gets its focus back on Button4 when it is activated, so two steps backwards
  // reach Button1.
  for (int i = 0; i < 2; ++i)
    PressKey(VK_TAB, true);
  ASSERT_EQ(FocusedName(form1()), "Button1");
  MessageBoxWatcher boxes;
  PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 1; }));
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Please choose the ball!"});
  // Enter in the ball list presses nothing.
  Focus(form1().listaboots);
  PressKey(VK_RETURN);
  // A box that should not come can only be ruled out after a wait; the count then still stands at
  // the one from before.
  Pump(200);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(Form1Test, AMessageTakesTheWindowsFontAndAtMostItsWidthAndATenth) {
  TempFolder data;
  Open(data.path());
  RECT window{};
  GetWindowRect(form1().hwnd(), &window);
  // Multiplied before it is divided, so the tenth is not lost to whole numbers: a window 496 wide
  // allows 496 * 11 / 10 = 545 pixels.
  const int widest = (window.right - window.left) * 11 / 10;
  const struct {
    const char* name;
    std::string text;
    bool wrapped;
  } cases[] = {
      {"one short line", "Please choose the ball!", false},
      {"a long sentence with an option and a path",
       "kestrova: unknown argument '--bogus' (it takes --data-dir DIR or --help); the data folder "
       "'C:\\Program Files\\EA SPORTS\\FIFA 2005' holds no ball folder named 'Qubrin', and "
       "no ball can be imported into it until there is one.",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Place place;
    // The callback runs while the box is up and stores where it came to rest. `place` is declared
    // before the watcher, so it outlives the reference that the callback holds.
    MessageBoxWatcher boxes([&](HWND shown) { place = PlaceOnceCentred(shown); });
    kestrova::win32::ShowMessage(form1().hwnd(), c.text);
    ASSERT_EQ(boxes.count(), 1u);
    SeenBox box = boxes.seen().front();
    // The settled rectangles replace the ones the watcher recorded, which may date from before the
    // box reached its final place.
    box.frame = place.frame;
    box.button = place.button;
    EXPECT_EQ(box.text, c.text) << "the text is the box's whole";
    EXPECT_EQ(box.font, "MS Sans Serif");
    EXPECT_LE(box.frame.right - box.frame.left, widest);
    // An estimate by whole division: a line is somewhat higher than its 11-pixel font, so a text
    // 13 pixels high gives 1 and one of 39 gives 3. For longer texts the result can be too high,
    // hence the check for at least 3.
    const int lines = (box.textFrame.bottom - box.textFrame.top) / form1().Scaled(11);
    if (c.wrapped)
      EXPECT_GE(lines, 3);
    else
      EXPECT_EQ(lines, 1);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // One pixel of tolerance covers the halving of odd widths.
    EXPECT_NEAR((box.frame.left + box.frame.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((box.button.left + box.button.right) / 2, (box.frame.left + box.frame.right) / 2,
                1);
  }
}

TEST_F(Form1Test, ImportWithAnEmptyBallTextIsRefused) {
  TempFolder data;
  LayOutBalls(data.path());
  const auto before = FolderSnapshot(data.path());
  Open(data.path());
  Place place;
  MessageBoxWatcher boxes([&](HWND shown) { place = PlaceOnceCentred(shown); });
  ASSERT_TRUE(Click(form1().Button1));
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 1; }));
  SeenBox box = boxes.seen().front();
  box.frame = place.frame;
  box.button = place.button;
  EXPECT_EQ(box.text, "Please choose the ball!");
  EXPECT_EQ(box.title, "Kestrova 2005");
  EXPECT_FALSE(box.icon);
  EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(box.wasActive);
  // The watcher noted this while the box was up; the checks below look at the same windows after
  // it has gone and expect them to be enabled again.
  EXPECT_TRUE(box.othersDisabled) << "the box is modal";
  // In the middle of the screen, its button in the middle of the box.
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  EXPECT_NEAR((box.frame.left + box.frame.right) / 2, (area.left + area.right) / 2, 1);
  EXPECT_NEAR((box.frame.top + box.frame.bottom) / 2, (area.top + area.bottom) / 2, 1);
  EXPECT_NEAR((box.button.left + box.button.right) / 2, (box.frame.left + box.frame.right) / 2, 1);
  EXPECT_TRUE(IsWindowEnabled(form1().Button1));
  EXPECT_TRUE(IsWindowEnabled(form1().hwnd()));
  EXPECT_FALSE(form1().isBusy());
  EXPECT_EQ(FolderSnapshot(data.path()), before);
}

TEST_F(Form1Test, ThePreviewShowsTheScreenshotOrThePlaceholder) {
  TempFolder data;
  LayOutBalls(data.path());
  Open(data.path());
  auto& form = form1();
  MessageBoxWatcher boxes;
  // The 80x40 screenshot is enlarged by 1.25 to the box's width of 100, which makes it 50 high.
  // The point (50, 25) is therefore inside the picture and (50, 75) beneath it.
  ASSERT_TRUE(Pick(form.listaboots, "red star"));
  EXPECT_TRUE(PictureSize(form.Obrazek) == (SIZE{80, 40}));
  // Stretched to the box's width with its proportions kept, from the top-left corner; beneath
  // it the background shows.
  EXPECT_EQ(Describe(PictureRect(form.Obrazek)),
            Describe({0, 0, form.Scaled(100), form.Scaled(50)}));
  EXPECT_EQ(PixelAt(form.Obrazek, form.Scaled(50), form.Scaled(25)), kRed);
  const HBITMAP background = PictureBitmap(form.tlo);
  ASSERT_NE(background, nullptr);
  // The preview lies at (336, 213) on the background, so its point (50, 75) shows the background's
  // pixel (386, 288). The bitmap is read in design units, the screen in scaled ones.
  EXPECT_EQ(PixelAt(form.Obrazek, form.Scaled(50), form.Scaled(75)),
            PixelOf(background, 336 + 50, 213 + 75));

  // No screenshot belongs to this name, so the placeholder appears. Being square it fills the
  // whole box of 100x100, and the point that showed the background before is grey now.
  Paste(form.listaboots, "Typed Ball");
  EXPECT_TRUE(PictureSize(form.Obrazek) == (SIZE{50, 50})) << "the placeholder";
  EXPECT_EQ(Describe(PictureRect(form.Obrazek)),
            Describe({0, 0, form.Scaled(100), form.Scaled(100)}));
  EXPECT_EQ(PixelAt(form.Obrazek, form.Scaled(50), form.Scaled(75)), kGrey);
  Pump(100);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Form1Test, AnUnloadablePreviewShowsTheErrorAndKeepsThePicture) {
  for (const bool damagedScreenshot : {true, false}) {
    SCOPED_TRACE(damagedScreenshot ? "a damaged screenshot" : "a missing placeholder");
    TempFolder data;
    LayOutBalls(data.path());
    const fs::path screens = data.path() / "Qubrin" / "screens";
    // There is a screenshot for "broken" but no ball of that name: the preview goes by the text in
    // the list, whether or not it is an item.
    WriteFile(screens / "broken-screen.bmp", "BM this is no bitmap");
    Open(data.path());
    auto& form = form1();
    MessageBoxWatcher boxes;
    // A good picture has to be on show first, or the check at the end could not tell a kept
    // picture from an empty preview.
    ASSERT_TRUE(Pick(form.listaboots, "red star"));
    ASSERT_TRUE(PictureSize(form.Obrazek) == (SIZE{80, 40}));
    std::string expected;
    if (damagedScreenshot) {
      Paste(form.listaboots, "broken");
      expected = "Bitmap image is not valid.";
    } else {
      // Removed only after the start-up and the good preview, so that the text "x", which has no
      // screenshot, is the first to need it.
      fs::remove(screens / "noball.bmp");
      Paste(form.listaboots, "x");
      // The path from "." in the data folder, wherever that lies.
      expected = "Cannot open file \".\\Qubrin\\screens\\noball.bmp\". " +
                 kestrova::win32::SystemErrorText(ERROR_FILE_NOT_FOUND) + ".";
    }
    ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 1; }));
    const SeenBox box = boxes.seen().front();
    EXPECT_EQ(box.text, expected);
    EXPECT_EQ(box.title, "Kestrova 2005");
    EXPECT_TRUE(box.icon) << "the error box has the stop icon";
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(PictureSize(form.Obrazek) == (SIZE{80, 40})) << "the former picture stays";
  }
}

// Goes through the three cases of typing: a text that no ball begins with, a first letter that is
// completed, and a deletion, after which the name must not be filled in again.
TEST_F(Form1Test, EveryKeyTypedIntoTheBallListArrivesAndATypedNameIsCompleted) {
  TempFolder data;
  LayOutBalls(data.path());
  Open(data.path());
  auto& form = form1();
  MessageBoxWatcher boxes;
  PressKey(VK_TAB, true);
  ASSERT_EQ(FocusedName(form), "listaboots");
  Type("xend");
  EXPECT_EQ(TextOf(form.listaboots), "xend") << "no ball begins so: the text as typed";
  EXPECT_TRUE(PictureSize(form.Obrazek) == (SIZE{50, 50})) << "the placeholder";
  for (int i = 0; i < 4; ++i)
    PressKey(VK_BACK);
  ASSERT_EQ(TextOf(form.listaboots), "");

  // The first letter completes the name, the rest of it selected, and shows its screenshot; the
  // letters typed after it take the place of the selection.
  Type("R");
  // The typed letter keeps its own case and the rest comes from the item: "R" and "ed star" make
  // "Red star".
  EXPECT_EQ(TextOf(form.listaboots), "Red star");
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(form.listaboots, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  // The selection runs from behind the typed letter to the end of the 8 characters, so the next
  // key replaces what was filled in.
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 8u);
  EXPECT_TRUE(PictureSize(form.Obrazek) == (SIZE{80, 40})) << "red star's screenshot";
  // The first Backspace removes just the selected "ed star"; the second one below takes the "R"
  // and leaves the text empty.
  PressKey(VK_BACK);
  EXPECT_EQ(TextOf(form.listaboots), "R") << "a deletion is not completed again";
  PressKey(VK_BACK);
  Type("red star");
  EXPECT_EQ(TextOf(form.listaboots), "red star");
  EXPECT_EQ(boxes.count(), 0u);
}

// Takes the placeholder through four states: missing, damaged, good and missing again. A box is
// due when the failure changes or comes back after a success, and not for each key that meets the
// same failure.
TEST_F(Form1Test, APreviewFileThatFailsIsShownOncePerState) {
  TempFolder data;
  const fs::path screens = data.path() / "Qubrin" / "screens";
  fs::create_directories(screens);  // no placeholder in it
  Open(data.path());
  auto& form = form1();
  MessageBoxWatcher boxes;
  // Keys typed while a box is up go to the box, as a user's would: each key that brings a box is
  // typed alone, and the next ones once the box has gone and the window is active again.
  const auto boxSeenAndGone = [&](size_t count) {
    return PumpUntil(
        [&] { return boxes.count() == count && GetForegroundWindow() == form.hwnd(); });
  };
  Focus(form.listaboots);
  Type("a");
  ASSERT_TRUE(boxSeenAndGone(1));
  // Finding the words at position 0 means that the text begins with them; the rest holds the path
  // and the system's wording.
  EXPECT_EQ(boxes.texts()[0].rfind("Cannot open file", 0), 0u) << boxes.texts()[0];
  // Each of these four keys makes a new text without a screenshot, so the missing placeholder is
  // needed again each time.
  Type("bcde");
  Pump(100);
  EXPECT_EQ(boxes.count(), 1u) << "the same missing file, not said again";

  // The placeholder turns up, damaged: one box for that, then quiet again.
  WriteFile(screens / "noball.bmp", "BM this is no bitmap");
  Type("f");
  ASSERT_TRUE(boxSeenAndGone(2));
  EXPECT_EQ(boxes.texts()[1], "Bitmap image is not valid.");
  Type("gh");
  Pump(100);
  EXPECT_EQ(boxes.count(), 2u);

  // A good placeholder shows; should it break again later, that is said again.
  WriteBitmap(screens / "noball.bmp", kGrey, 50, 50);
  // The success clears what was remembered about the last failure, which is why the same missing
  // file is reported again for the "j".
  Type("i");
  EXPECT_TRUE(PictureSize(form.Obrazek) == (SIZE{50, 50}));
  fs::remove(screens / "noball.bmp");
  Type("j");
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 3; }));
  EXPECT_TRUE(PictureSize(form.Obrazek) == (SIZE{50, 50}));
  // The folder holds no ball, so nothing is completed and the text is exactly the ten keys typed.
  EXPECT_EQ(TextOf(form.listaboots), "abcdefghij") << "every key reached the list";
}

TEST_F(Form1Test, AboutIsShownOkHidesItAndTheListIsRebuiltWhenTheFocusComesBack) {
  TempFolder data;
  LayOutBalls(data.path());
  Open(data.path());
  auto& form = form1();
  ASSERT_TRUE(Pick(form.listaboots, "red star"));
  ASSERT_TRUE(Pick(form.ComboBox1, "12"));

  ASSERT_TRUE(Click(form.Button4));
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form2().hwnd(); }));
  EXPECT_TRUE(IsWindowVisible(form2().hwnd()));
  EXPECT_TRUE(IsWindowEnabled(form.hwnd())) << "not modal: both windows stay usable";
  EXPECT_EQ(PictureSize(form2().Image1).cx, 217) << "the logo";
  EXPECT_NE(TextOf(form2().Memo1).find("HOW TO ADD MORE BALLS ?"), std::string::npos);

  // The new ball is written while the About window is active. The list must still have two items
  // at this point, which shows that it is the return of the focus that rebuilds it.
  WriteBitmap(data.path() / "Qubrin" / "Comet.bmp", RGB(0, 255, 0));
  EXPECT_EQ(ItemsOf(form.listaboots).size(), 2u);
  ASSERT_TRUE(Click(form2().Button2));
  EXPECT_FALSE(IsWindowVisible(form2().hwnd())) << "Ok hides the window";
  ASSERT_TRUE(PumpUntil([&] {
    return ItemsOf(form.listaboots) == std::vector<std::string>{"aurora", "comet", "red star"};
  })) << "the list is rebuilt once the main window is active again";
  EXPECT_EQ(GetForegroundWindow(), form.hwnd());
  // The rebuild replaces the items but has to keep the typed or chosen text, its picture, the ID
  // and the caption.
  EXPECT_EQ(TextOf(form.listaboots), "red star");
  EXPECT_TRUE(PictureSize(form.Obrazek) == (SIZE{80, 40}));
  EXPECT_EQ(form.ballId().text(), "12");
  EXPECT_EQ(TextOf(form.ComboBox1), "12");
  EXPECT_EQ(TextOf(form.Button2), "Restore ID 12");

  // About again while it is open: the same window comes forward, its text as it was left. (It
  // lies over the main window's buttons; the user moves it aside first.)
  ASSERT_TRUE(Click(form.Button4));
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form2().hwnd(); }));
  Focus(form2().Memo1);
  // The added letter marks this very window: one created afresh would show the credits without it.
  Type("x");
  const std::string edited = TextOf(form2().Memo1);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  SetWindowPos(form2().hwnd(), nullptr, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetForegroundWindow(form.hwnd());
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form.hwnd(); }));
  // Enter on About: a click that SendInput gives has no X event behind it, and the window
  // manager would take the main window's activation by the click for the later one.
  Focus(form.Button4);
  PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form2().hwnd(); }));
  // Searches the top-level windows for another of the same class behind this one and expects to
  // find none.
  EXPECT_EQ(FindWindowExW(nullptr, form2().hwnd(), L"TForm2", nullptr), nullptr)
      << "one About window";
  EXPECT_EQ(TextOf(form2().Memo1), edited);
}

TEST_F(Form1Test, TheListIsRebuiltAfterAMessageBox) {
  TempFolder data;
  LayOutBalls(data.path());
  Open(data.path());
  auto& form = form1();
  ASSERT_TRUE(Pick(form.ComboBox1, "9"));
  // While the box is up a new ball arrives; "Please choose the ball!" needs an empty text.
  MessageBoxWatcher boxes(
      [&](HWND) { WriteBitmap(data.path() / "Qubrin" / "Blue Comet.bmp", RGB(0, 255, 255)); });
  ASSERT_TRUE(Click(form.Button1));
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 1; }));
  // "blue comet" has to be sorted in between the two others, not added at the end.
  ASSERT_TRUE(PumpUntil([&] {
    return ItemsOf(form.listaboots) == std::vector<std::string>{"aurora", "blue comet", "red star"};
  }));
  EXPECT_EQ(TextOf(form.listaboots), "");
  EXPECT_EQ(form.ballId().text(), "9");
  EXPECT_EQ(TextOf(form.Button2), "Restore ID 9");
  EXPECT_EQ(form.NameOf(GetFocus()), "Button1") << "the focus comes back where it was";
}

TEST_F(Form1Test, TheClientAreaBeyondTheBackgroundContinuesItsEdge) {
  TempFolder data;
  Open(data.path());
  auto& form = form1();
  // Larger than the designed 496x367, so that strips without a background picture appear at the
  // right and at the bottom.
  SetWindowPos(form.hwnd(), nullptr, 0, 0, form.Scaled(700), form.Scaled(560),
               SWP_NOMOVE | SWP_NOZORDER);
  Pump(100);
  RECT client{};
  GetClientRect(form.hwnd(), &client);
  const HBITMAP background = PictureBitmap(form.tlo);
  ASSERT_NE(background, nullptr);
  const int right = form.Scaled(467);
  const int bottom = form.Scaled(340);
  // Makes sure that both strips are wider than 10 pixels, since the points tested below, such as
  // right + 5, must lie inside them.
  ASSERT_GT(client.right, right + 10);
  ASSERT_GT(client.bottom, bottom + 10);
  // To the right of the picture each row repeats the colour of the last column, 466. Screen
  // positions are scaled, while the bitmap is read at its own 467x340 pixels.
  for (int y : {0, 100, 200, 339}) {
    for (int x : {right, right + 5, static_cast<int>(client.right) - 1})
      EXPECT_EQ(PixelAt(form.hwnd(), x, form.Scaled(y)), PixelOf(background, 466, y))
          << x << "," << y;
  }
  // Below the picture each column repeats the colour of the last row, 339.
  for (int x : {0, 200, 466}) {
    for (int y : {bottom, static_cast<int>(client.bottom) - 1})
      EXPECT_EQ(PixelAt(form.hwnd(), form.Scaled(x), y), PixelOf(background, x, 339))
          << x << "," << y;
  }
  // The corner lies beyond both edges and takes the picture's last pixel, (466, 339).
  EXPECT_EQ(PixelAt(form.hwnd(), client.right - 1, client.bottom - 1),
            PixelOf(background, 466, 339));
}

TEST_F(Form1Test, AWindowDroppedNearAnEdgeSnapsToIt) {
  TempFolder data;
  Open(data.path());
  const HWND window = form1().hwnd();
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const auto topLeft = [window] {
    RECT frame{};
    GetWindowRect(window, &frame);
    return std::to_string(frame.left) + "," + std::to_string(frame.top);
  };
  // 6 pixels from the left edge is near enough to snap, 120 from the top is not, so only the left
  // coordinate may change.
  SetWindowPos(window, nullptr, area.left + 6, area.top + 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const std::string snapped = std::to_string(area.left) + "," + std::to_string(area.top + 120);
  EXPECT_TRUE(PumpUntil([&] { return topLeft() == snapped; })) << topLeft();

  RECT frame{};
  GetWindowRect(window, &frame);
  const int height = frame.bottom - frame.top;
  // The window's lower edge is put 7 pixels above the bottom of the work area. After the snap its
  // top is the area's bottom less the height, while the left stays at 200.
  SetWindowPos(window, nullptr, area.left + 200, area.bottom - height - 7, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  const std::string bottom =
      std::to_string(area.left + 200) + "," + std::to_string(area.bottom - height);
  EXPECT_TRUE(PumpUntil([&] { return topLeft() == bottom; })) << topLeft();

  SetWindowPos(window, nullptr, area.left + 40, area.top + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // There is no change to wait for here, so a fixed half second gives an unwanted snap time to
  // happen.
  Pump(500);
  EXPECT_EQ(topLeft(), std::to_string(area.left + 40) + "," + std::to_string(area.top + 40))
      << "farther than 10 pixels it stays";
}

TEST_F(Form1Test, ClosingTheMainWindowEndsTheProgram) {
  TempFolder data;
  Open(data.path());
  // The About window is open when the main one closes, so its end can be told apart from merely
  // never having been shown.
  ASSERT_TRUE(Click(form1().Button4));
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form2().hwnd()) != FALSE; }));
  // Both handles are fetched beforehand, because they are asked about after the windows are gone.
  const HWND main = form1().hwnd();
  const HWND about = form2().hwnd();
  // The close box of the main window.
  PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(PumpUntil([] { return QuitSeen(); })) << "the message loop ends";
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(about)) << "the About window goes with it";
}

}  // namespace
}  // namespace kestrova::testing::win32
