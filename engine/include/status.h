#pragma once

// What each ball ID of the game holds: the game's own ball, a ball that this program installed,
// or files that something else changed. Decided from the ID's four files themselves, compared
// with their backups and with the fingerprints that the install record took when the program
// wrote them.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ball_id.h"

namespace kestrova {

/// The install record, relative to the data folder: 'Qubrin/kestrova-installs.txt'. A plain text
/// file of the program's own, which every successful import and restore rewrites; its format is
/// in the README ("Command line").
std::filesystem::path InstallRecordFile();

enum class BallState {
  Original,   // the four files are byte for byte their backups: the game's own ball
  Installed,  // the four files are those that an import put in place: BallStatus::ballName
  Changed,    // backups or a record exist, but the files match neither
  Unknown,    // neither backups nor a record of the ID to compare the files with
};

struct BallStatus {
  BallState state = BallState::Unknown;
  std::string ballName;  // Installed: the ball as the ball list shows it ('red star')
  std::optional<std::chrono::system_clock::time_point> installedAt;  // Installed: when
};

/// What ball ID `id` (0 to 14) of the game in `dataFolder` holds:
/// - Original when each of its four files exists and is byte for byte its backup in the backup
///   folder, or, should backups be missing, when the four files are those that the last restore
///   put in place (as the install record has their fingerprints);
/// - Installed when the four files have the sizes and SHA-256 digests that the install record
///   took of them when the import of `ballName` installed them;
/// - Changed when any backup of the ID or a record of it exists but the files are neither (a file
///   that is missing or cannot be read matches nothing);
/// - Unknown otherwise.
/// A damaged or missing install record counts as no record. Changes nothing; never throws.
BallStatus Status(const std::filesystem::path& dataFolder, BallId id);

/// The state's word: "original", "installed", "changed" or "unknown".
std::string_view StateName(BallState state);

/// The line that the windows' status line shows for ball ID `id` when no work runs:
/// "ID 7: red star, installed 21 Dec 2026" (the date in the local time zone; without it when the
/// status has none), "ID 7: the game's own ball", "ID 7: changed by another program",
/// "ID 7: unknown, no backup to compare it with".
std::string StatusLineText(BallId id, const BallStatus& status);

}  // namespace kestrova
