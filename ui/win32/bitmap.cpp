#include "bitmap.h"

// The pictures of the program's resources are decoded in the program, so that no imaging
// library of the system has to be loaded for them at start-up.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <system_error>
#include <utility>

#include "text.h"
#include "texts.h"
#include "wide_text.h"

namespace kestrova::win32 {

namespace fs = std::filesystem;

Bitmap::Bitmap(HBITMAP handle) : handle_(handle) {}

Bitmap::~Bitmap() {
  if (handle_)
    DeleteObject(handle_);
}

Bitmap::Bitmap(Bitmap&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    if (handle_)
      DeleteObject(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

SIZE Bitmap::size() const {
  return BitmapSize(handle_);
}

HBITMAP TopDownBitmap(int width, int height, void** bits, HDC dc) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
    return {0, 0};
  return {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

LoadedBitmap LoadBitmapFile(const fs::path& file, const fs::path& shownAs) {
  const std::string shown = Utf8FromPath(fs::path(shownAs).make_preferred());
  std::error_code error;
  if (fs::is_directory(file, error))
    return {{}, window::PreviewError(shown, true, std::nullopt)};
  // LoadImage says only that it failed; opening the file first gives the system's reason.
  const HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE)
    return {{}, window::PreviewError(shown, false, SystemErrorText(GetLastError()))};
  CloseHandle(opened);
  Bitmap bitmap(static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0,
                                                LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  if (!bitmap)
    return {{}, window::PreviewError(shown, false, std::nullopt)};
  return {std::move(bitmap), {}};
}

std::string ResourceBytes(int id) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RCDATA
  if (!found)
    return {};
  const HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data)
    return {};
  return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

namespace {

// The picture in `bytes` (PNG or JPEG) as a top-down 32-bit DIB section.
Bitmap Decode(const std::string& bytes) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* const rgba =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!rgba)
    return {};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the decoder gives its rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (bitmap) {
    auto* const target = static_cast<BYTE*>(bits);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < pixels; ++i) {
      target[4 * i] = rgba[4 * i + 2];
      target[4 * i + 1] = rgba[4 * i + 1];
      target[4 * i + 2] = rgba[4 * i];
      target[4 * i + 3] = 0;
    }
  }
  stbi_image_free(rgba);
  return bitmap;
}

}  // namespace

Bitmap LoadResourcePicture(int id) {
  const std::string bytes = ResourceBytes(id);
  return bytes.empty() ? Bitmap() : Decode(bytes);
}

}  // namespace kestrova::win32
