#pragma once

// The game's data folder as a value: the files in it, whatever the case of their names, how
// messages show the paths in it, and what makes a folder one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ball_id.h"

namespace kestrova {

/// One of the things that an import needs of the data folder, beside the ball and the places of
/// the ID's own files, when the folder lacks it.
struct ImportLack {
  enum class What { ModelFile, TemplateArchive, FshTool, ArchiveTool, Script };
  What what;
  /// Relative to the folder, as the game names it: 'Qubrin/model/ball____model58__5.o',
  /// 'velmora.fsh', 'pilka7.txt'; a tool's name as its command line gives it ('fshtoolVM.exe').
  std::filesystem::path relative;
  /// A file's place in the folder (DataFolder::At); for a tool the same as `relative`.
  std::filesystem::path path;
  /// What lies at `path` in place of the file, as a clause that follows its name ("does not
  /// exist", "is a folder, not a file", ...); empty for a tool, which was not found.
  std::string problem;
};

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

  /// Why the folder cannot be the data folder, as a sentence that the program's name goes before
  /// ("the data folder 'x' does not exist."; also "is not a folder." and "cannot be reached: " and
  /// the system's reason), or nothing when it is an existing folder (links followed).
  std::optional<std::string> Problem() const;

  /// True when the folder holds any one of the things by which a game data folder is known: the
  /// ball folder "Qubrin", the model folder "Qubrin/model", the template "velmora.fsh", the FSH
  /// tool "fshtoolVM.exe" or the archive tool "fifaFS.exe". Names are found without regard to
  /// case, and only in the folder itself (a tool on PATH makes no folder a data folder).
  bool HoldsGameData() const;

  /// What an import into `id` needs of the folder and does not find, in this order: the three
  /// ID-5 model files, the template archive, the FSH tool, then what a restore lacks. Tools are
  /// looked for in the folder (names matched without regard to case) and on PATH, as the runner
  /// finds them; files must be plain files. Empty when nothing is lacking.
  std::vector<ImportLack> LackingForImport(BallId id) const;

  /// What a restore of `id` needs of them: the archive tool, then the ID's script.
  std::vector<ImportLack> LackingForRestore(BallId id) const;

 private:
  void AddLackingFile(std::vector<ImportLack>* lacking, ImportLack::What what,
                      const std::filesystem::path& relative) const;
  void AddLackingTool(std::vector<ImportLack>* lacking, ImportLack::What what,
                      const std::string& program) const;

  std::filesystem::path folder_;
};

}  // namespace kestrova
