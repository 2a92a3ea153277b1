// kestrova-win32-screenshots OUTPUT_FOLDER: shows the native windows on a demo data folder (with
// the Windows stand-ins) as a user works them and writes screenshots of them as PNG files into
// OUTPUT_FOLDER, for a person to look at. Not a test; scripts/win32-screenshots.sh runs it under
// Wine on a display of its own.

#include <wincodec.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "ball_ids_window.h"
#include "bitmap.h"
#include "demo_folder.h"
#include "message_box.h"
#include "program.h"
#include "start_folder.h"
#include "test_support.h"
#include "text.h"
#include "wide_text.h"
#include "window_driver.h"

namespace fs = std::filesystem;
using namespace kestrova::testing::win32;

namespace {

// Releases a COM interface at the end of its scope.
template <typename T>
struct Com {
  T* pointer = nullptr;
  ~Com() {
    if (pointer)
      pointer->Release();
  }
  T* operator->() const { return pointer; }
};

// Writes what the screen shows in `area` (screen coordinates) to the PNG file `file`.
bool SaveScreen(RECT area, const fs::path& file) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0)
    return false;
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP canvas = kestrova::win32::TopDownBitmap(width, height, &bits, screen);
  const HGDIOBJ old = SelectObject(memory, canvas);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY | CAPTUREBLT);
  GdiFlush();
  // WIC writes 24-bit rows.
  const UINT stride = static_cast<UINT>((width * 3 + 3) / 4 * 4);
  std::vector<BYTE> rows(static_cast<size_t>(stride) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const BYTE* from = static_cast<const BYTE*>(bits) + (static_cast<size_t>(y) * width + x) * 4;
      BYTE* to = rows.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  SelectObject(memory, old);
  DeleteObject(canvas);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  // The message boxes are taken on the watcher's thread, which has no COM of its own yet.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  bool written = false;
  {
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    written =
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory.pointer))) &&
        SUCCEEDED(factory->CreateStream(&stream.pointer)) &&
        SUCCEEDED(stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.pointer)) &&
        SUCCEEDED(encoder->Initialize(stream.pointer, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame.pointer, nullptr)) &&
        SUCCEEDED(frame->Initialize(nullptr)) &&
        SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) &&
        SUCCEEDED(frame->SetPixelFormat(&format)) && format == GUID_WICPixelFormat24bppBGR &&
        SUCCEEDED(frame->WritePixels(static_cast<UINT>(height), stride,
                                     static_cast<UINT>(rows.size()), rows.data())) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  }
  if (SUCCEEDED(com))
    CoUninitialize();
  std::printf("%s %s\n", written ? "wrote" : "could not write", file.string().c_str());
  return written;
}

RECT FrameOf(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return frame;
}

RECT Around(RECT a, RECT b, int margin) {
  RECT both{};
  UnionRect(&both, &a, &b);
  InflateRect(&both, margin, margin);
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  IntersectRect(&both, &both, &screen);
  return both;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrova-win32-screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const fs::path out = kestrova::PathFromUtf8(argv[1]);
  std::error_code error;
  fs::create_directories(out, error);
  if (const std::optional<int> code = RerunOnPrivateDesktop(argc, argv))
    return *code;
  kestrova::win32::SetUpProgram();
  if (const std::string reason = NoDisplayReason(); !reason.empty()) {
    std::fprintf(stderr, "kestrova-win32-screenshots: %s\n", reason.c_str());
    return 1;
  }

  kestrova::testing::TempFolder data;
  kestrova::demo::DemoOptions options;
  options.fshTool = KESTROVA_FSH_STANDIN;
  options.archiveTool = KESTROVA_ARCHIVE_STANDIN;
  std::string failure;
  if (!kestrova::demo::LayOutDemoFolder(data.path(), options, &failure)) {
    std::fprintf(stderr, "kestrova-win32-screenshots: %s\n", failure.c_str());
    return 1;
  }
  kestrova::testing::WriteFile(data / "Qubrin" / "screens" / "broken-screen.bmp",
                               "BM this is no bitmap");

  std::atomic<bool> ok{true};
  const auto take = [&ok](RECT area, const fs::path& file) {
    if (!SaveScreen(area, file))
      ok = false;
  };
  const std::vector<std::string> boxNames = {"message-box-import.png", "error-box.png",
                                             "message-box-choose.png", "message-box-usage.png",
                                             "message-box-unknown-argument.png"};
  MessageBoxWatcher boxes([&](HWND box) {
    Sleep(300);  // let it finish painting
    const size_t index = boxes.count() - 1;
    if (index < boxNames.size())
      take(FrameOf(box), out / boxNames[index]);
  });

  kestrova::win32::ProgramWindows windows = kestrova::win32::CreateProgramWindows(data.path());
  auto& form1 = *windows.form1;
  auto& form2 = *windows.form2;
  form1.Show();
  PumpUntil([&] { return GetForegroundWindow() == form1.hwnd(); });
  Pump(300);
  take(FrameOf(form1.hwnd()), out / "main-window-start.png");

  const std::vector<std::string> balls = ItemsOf(form1.listaboots);
  if (!balls.empty())
    Pick(form1.listaboots, balls.front());
  Pick(form1.ComboBox1, "12");
  Pump(300);
  take(FrameOf(form1.hwnd()), out / "main-window.png");

  // An import: the status line while it runs, then its message, then what ID 12 holds.
  Click(form1.Button1);
  if (PumpUntil([&] { return form1.isBusy() && IsWindowVisible(form1.status) != FALSE; }, 5000)) {
    UpdateWindow(form1.hwnd());
    take(FrameOf(form1.hwnd()), out / "main-window-working.png");
  }
  if (PumpUntil([&] { return boxes.count() >= 1 && !form1.isBusy(); }, 60000)) {
    Pump(300);
    take(FrameOf(form1.hwnd()), out / "main-window-imported.png");
  }

  // The window of all IDs (F2), once its last thumbnail is painted.
  // How long it takes, for a person to look at too: until it is shown, until its last thumbnail.
  PumpUntil([&] { return GetForegroundWindow() == form1.hwnd(); });
  const ULONGLONG pressed = GetTickCount64();
  PressKey(VK_F2);
  const auto ids = [&] { return form1.ballIdsWindow(); };
  if (PumpUntil([&] { return ids() && IsWindowVisible(ids()->hwnd()); }))
    std::printf("the window of all IDs was shown %llu ms after F2\n", GetTickCount64() - pressed);
  if (PumpUntil([&] {
        return ids() && GetForegroundWindow() == ids()->hwnd() && ids()->pendingThumbnails() == 0;
      })) {
    std::printf("its last thumbnail came %llu ms after F2\n", GetTickCount64() - pressed);
    Pump(300);
    take(FrameOf(form1.ballIdsWindow()->hwnd()), out / "ball-ids-window.png");
  }
  PressKey(VK_ESCAPE);
  PumpUntil([&] { return GetForegroundWindow() == form1.hwnd(); });

  // A damaged screenshot, then an import with no ball.
  Paste(form1.listaboots, "broken");
  PumpUntil([&] { return boxes.count() >= 2; });
  Paste(form1.listaboots, "");
  Click(form1.Button1);
  PumpUntil([&] { return boxes.count() >= 3; });
  Pump(300);

  // The boxes of a start from Explorer with --help, and with an argument that is not taken.
  kestrova::win32::ShowMessage(nullptr, kestrova::window::StartUsage());
  kestrova::win32::ShowErrorBox(
      nullptr, "kestrova: unknown argument '--bogus' (it takes --data-dir DIR or --help).");

  // The About window over the main window.
  Click(form1.Button4);
  PumpUntil([&] { return GetForegroundWindow() == form2.hwnd(); });
  Pump(500);
  take(Around(FrameOf(form2.hwnd()), FrameOf(form2.hwnd()), 24), out / "about-window.png");
  take(Around(FrameOf(form1.hwnd()), FrameOf(form2.hwnd()), 24), out / "both-windows.png");
  windows = {};
  LeavePrivateDesktop();
  return ok ? 0 : 1;
}
