#pragma once

// Import and restore: what the program is for.

#include <filesystem>
#include <functional>
#include <string_view>

#include "ball_id.h"
#include "outcome.h"
#include "runner.h"

namespace kestrova {

inline constexpr std::string_view kImportCompletionMessage =
    "Successfull imported. Now wait for exit the DOS window! After the finish go to the game ! !";
inline constexpr std::string_view kRestoreCompletionMessage =
    "Restored.Now wait for exit the DOS window! After the finish go to the game !";

/// The sentence of an import or restore refused because another one runs in the same data folder.
inline constexpr std::string_view kBusyMessage =
    "Another import or restore is running in this data folder; no game file was changed.";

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
/// sentence naming what failed, and unless the sentence says otherwise (and
/// Outcome::gameFilesChanged is set) no game file was changed. Only one import or restore runs
/// at a time in a data folder: another one at the same time fails at once with kBusyMessage.
Outcome ImportBall(const std::filesystem::path& dataFolder, std::string_view ballName, BallId id,
                   const InstallOptions& options = {});

/// Finishes what an import or restore that did not end (killed, power lost) left in `dataFolder`:
/// the four files of an ID left half replaced are put back as they were (or finished when all
/// new ones were in place), and a template kept aside during a repack is put back. Import and
/// restore do this first themselves; a window calls it at start-up. Does nothing while another
/// run holds the folder. On failure the sentence names the file and what the user can do.
Outcome RecoverUnfinishedWork(const std::filesystem::path& dataFolder);

/// Puts the game's own four files of `id` back from the backup folder. On success the message is
/// kRestoreCompletionMessage; on failure one sentence, as for ImportBall.
Outcome RestoreBall(const std::filesystem::path& dataFolder, BallId id,
                    const InstallOptions& options = {});

}  // namespace kestrova
