#include "ball_name.h"

#include <array>
#include <system_error>
#include <utility>

#include "text.h"

namespace kestrova {

namespace {

bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 0x20;
}

// The device name that `name` is on Windows ("COM1"), or an empty text. Windows takes the part
// before the first dot, less blanks at its end, as the device's name: 'con', 'Con.bmp' and
// 'nul .txt' are devices.
std::string DeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ')
    base.remove_suffix(1);
  const std::string upper = [&] {
    std::string text(base);
    for (char& c : text)
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return text;
  }();
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (const std::string_view device : kPlain)
    if (upper == device)
      return upper;
  if (upper.size() < 4 || !(upper.starts_with("COM") || upper.starts_with("LPT")))
    return {};
  const std::string_view number = std::string_view(upper).substr(3);
  // Superscript one, two and three ("\xc2\xb9", "\xc2\xb2", "\xc2\xb3") count as digits there.
  if ((number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xc2\xb9" ||
      number == "\xc2\xb2" || number == "\xc2\xb3")
    return upper;
  return {};
}

}  // namespace

std::optional<std::filesystem::path> EntryNamed(const std::filesystem::path& folder,
                                                const std::filesystem::path& name) {
  std::error_code error;
  const std::string wanted = Utf8FromPath(name);
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end;
       !error && it != end; it.increment(error)) {
    const std::filesystem::path candidate = it->path().filename();
    if (NamesSameFile(Utf8FromPath(candidate), wanted))
      return candidate;
  }
  return std::nullopt;
}

std::optional<WindowsNameProblem> WindowsNameProblemOf(std::string_view name) {
  using What = WindowsNameProblem::What;
  for (const char c : name) {
    if (IsControl(c))
      return WindowsNameProblem{.what = What::Control};
  }
  static constexpr std::string_view kRefused = "<>:\"/\\|?*";
  if (const size_t at = name.find_first_of(kRefused); at != std::string_view::npos)
    return WindowsNameProblem{.what = What::Refused, .character = name[at]};
  if (name.ends_with('.'))
    return WindowsNameProblem{.what = What::EndsWithDot};
  if (name.ends_with(' '))
    return WindowsNameProblem{.what = What::EndsWithBlank};
  if (std::string device = DeviceName(name); !device.empty())
    return WindowsNameProblem{.what = What::Device, .device = std::move(device)};
  return std::nullopt;
}

}  // namespace kestrova
