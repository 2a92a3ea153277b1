#pragma once

// Adding a ball texture to the ball folder, so that the ball list shows it and it can be
// imported.

#include <filesystem>
#include <optional>
#include <string_view>

#include "outcome.h"

namespace kestrova {

/// The sentence of an addition refused because an import, a restore or another addition runs in
/// the same data folder.
inline constexpr std::string_view kAddBusyMessage =
    "Another import, restore or addition is running in this data folder; nothing was written.";

struct AddBallOptions {
  /// Whether a ball of the same name (in any case) may be replaced; without it one is refused.
  bool replace = false;
  /// A small picture to copy in as the ball's screenshot, 'Qubrin/screens/NAME-screen.bmp'.
  std::optional<std::filesystem::path> screenshot;
};

/// Puts the picture `bitmap` (PNG, JPEG or a Windows bitmap of any depth) into the ball folder of
/// the game in `dataFolder` as 'NAME.bmp' ('Qubrin/NAME.bmp'), where NAME is `name`, or when there
/// is none the picture's file name less its extension: as it is when it is a 24-bit bitmap of the
/// template's picture size, else decoded and scaled into one (the success's details say so).
/// With options.screenshot, that picture goes in as the screenshot; without, a 100 x 100
/// screenshot is made from the picture. Each file is crash-safe (a flushed temporary renamed into
/// place), and the folders are made when missing.
///
/// Refused, with one sentence that ends "; nothing was written." and no file written, when:
/// the picture is a damaged PNG or JPEG, or otherwise (and the screenshot) is not a Windows
/// bitmap with a whole header (a damaged or cut header), or cannot be read; NAME is
/// empty or holds '/', '\', ':' (a drive or a stream on Windows) or a NUL; the ball list could
/// never show NAME (its single-pass matcher stops at the first dot, so 'my.ball' is refused, and
/// the sentence suggests a name without the dot); Windows could not hold NAME (< > " | ? *, a
/// control character, a blank at its end, a device name such as CON or COM1), on every platform;
/// or, unless options.replace, the ball folder holds a ball of that name in any case that Windows
/// folds ('Ż' and 'ż' too), or the screens folder a screenshot for it. The ball and its
/// screenshot are one set: a run killed between the two is put back (or finished) by the next
/// import, restore or addition. Only one import, restore or addition runs at a time in a data
/// folder: another one at the same time fails at once with kAddBusyMessage. On success the
/// message says what was added, and where. Never throws.
Outcome AddBall(const std::filesystem::path& dataFolder, const std::filesystem::path& bitmap,
                std::optional<std::string_view> name = std::nullopt,
                const AddBallOptions& options = {});

}  // namespace kestrova
