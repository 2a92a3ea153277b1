#pragma once

// The game's data folder as a value: the files in it, whatever the case of their names, and how
// messages show the paths in it.

#include <filesystem>
#include <string>

namespace kestrova {

/// The game's data folder, and how messages show the paths in it: relative, quoted.
class DataFolder {
 public:
  /// An empty path is the current folder.
  explicit DataFolder(const std::filesystem::path& folder);

  const std::filesystem::path& path() const { return folder_; }

  /// The file that `relative` names in the folder, whatever the case of its name.
  std::filesystem::path At(const std::filesystem::path& relative) const;

  /// `path` as a message shows it: 'Qubrin/red star.bmp'.
  std::string Shown(const std::filesystem::path& path) const;

  /// A file layer's sentence with the paths inside the folder shown relative to it.
  std::string Relative(std::string sentence) const;

 private:
  std::filesystem::path folder_;
  std::string quotedPrefix_;  // "'" + the folder + separator, as a sentence quotes a path in it
};

}  // namespace kestrova
