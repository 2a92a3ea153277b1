#pragma once

// What `add` writes for a picture: the ball as the FSH tool takes it (a 24-bit bitmap of the
// template's picture size) and, when no screenshot is given, a screenshot made from it. Not part
// of the engine's interface.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "install_files.h"

namespace kestrova {

/// The preview's size, which a screenshot made from a ball has.
inline constexpr int kScreenshotSide = 100;

/// A file that `add` made, in the system's temporary folder, removed at the end of its scope.
class MadeFile {
 public:
  MadeFile() = default;
  explicit MadeFile(std::filesystem::path path) : path_(std::move(path)) {}
  MadeFile(MadeFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  MadeFile& operator=(MadeFile&& other) noexcept {
    std::swap(path_, other.path_);
    return *this;
  }
  MadeFile(const MadeFile&) = delete;
  MadeFile& operator=(const MadeFile&) = delete;
  ~MadeFile();

  const std::filesystem::path& path() const { return path_; }
  explicit operator bool() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
};

struct BallFiles {
  /// Whether the picture is to be checked as a Windows bitmap first (it is no PNG or JPEG, or it
  /// is not a file that can be read): the bitmap check's sentences name what is wrong with it.
  bool checkAsBitmap = false;
  /// Whether the picture can be added: a success, or the failure whose sentence says why not and
  /// ends "; nothing was written."
  Outcome outcome;
  /// The ball made; none when the picture is copied in as it is (a 24-bit bitmap of the
  /// template's picture size, or any bitmap when that size cannot be read).
  MadeFile ball;
  /// The screenshot made from the picture, when one is asked for.
  MadeFile screenshot;
  /// What was made of the picture, for the user: empty when it is copied as it is.
  std::string note;
};

/// Reads the picture `file` (PNG, JPEG or BMP) and makes what `add` writes for it; with
/// `makeScreenshot`, a kScreenshotSide × kScreenshotSide screenshot too. Never throws.
BallFiles MakeBallFiles(const DataFolder& game, const std::filesystem::path& file,
                        bool makeScreenshot);

}  // namespace kestrova
