#pragma once

// Import and restore: what the program is for.

#include <filesystem>
#include <functional>
#include <string_view>

#include "outcome.h"
#include "runner.h"

namespace kestrova {

inline constexpr std::string_view kImportCompletionMessage =
    "Successfull imported. Now wait for exit the DOS window! After the finish go to the game ! !";
inline constexpr std::string_view kRestoreCompletionMessage =
    "Restored.Now wait for exit the DOS window! After the finish go to the game !";

/// The steps that a caller may show while an import or a restore runs.
enum class InstallStep {
  Checking,            // checking the files that the work needs
  Unpacking,           // the FSH tool unpacks the template
  Repacking,           // the FSH tool rebuilds the template with the ball's bitmap
  InstallingFiles,     // the four files of the ID are put in place
  RunningArchiveTool,  // the archive tool takes them into the game
};

struct InstallOptions {
  Waits waits;
  /// Called (on the calling thread) as each step begins. May be empty.
  std::function<void(InstallStep)> onStep;
};

/// Installs the bitmap of `ballName` from the ball folder into ball ID `id` of the game in
/// `dataFolder`. On success the message is kImportCompletionMessage; on failure it is one
/// sentence naming what failed, and unless the sentence says otherwise no game file was changed.
Outcome ImportBall(const std::filesystem::path& dataFolder, std::string_view ballName,
                   std::string_view id, const InstallOptions& options = {});

/// Puts the game's own four files of `id` back from the backup folder. On success the message is
/// kRestoreCompletionMessage; on failure one sentence, as for ImportBall.
Outcome RestoreBall(const std::filesystem::path& dataFolder, std::string_view id,
                    const InstallOptions& options = {});

}  // namespace kestrova
