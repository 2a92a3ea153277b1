// The least Win32 program that shows a window with one static text: the yardstick for the
// window program's start-up. It ends once its window has been drawn.

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW type{};
  type.lpfnWndProc = DefWindowProcW;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.lpszClassName = L"MinimalWindow";
  RegisterClassW(&type);
  const HWND window =
      CreateWindowExW(0, L"MinimalWindow", L"Kestrova 2005", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 496, 367, nullptr, nullptr, instance, nullptr);
  CreateWindowExW(0, L"STATIC", L"Kestrova 2005", WS_CHILD | WS_VISIBLE, 8, 8, 200, 20, window,
                  nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  GdiFlush();
  DestroyWindow(window);
  return 0;
}
