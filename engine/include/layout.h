#pragma once

// Where every file of the game's data folder lies and how a ball ID is written into the game's
// per-ID file names. All paths here are relative to the data folder; ResolvePath() turns one into
// the file that really exists there, whatever the case of its name.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "ball_id.h"

namespace kestrova {

/// The game's four files of one ball ID, in the order in which they are always handled.
enum class PerIdFile { Texture, Model58, BallHud, Model8428955078125 };
inline constexpr std::array<PerIdFile, 4> kPerIdFiles = {
    PerIdFile::Texture, PerIdFile::Model58, PerIdFile::BallHud, PerIdFile::Model8428955078125};

// Fixed places, relative to the data folder.
std::filesystem::path BallFolder();          // Qubrin
std::filesystem::path ScreensFolder();       // Qubrin/screens
std::filesystem::path ModelFolder();         // Qubrin/model
std::filesystem::path BackupFolder();        // Qubrin/backup
std::filesystem::path TemplateArchive();     // velmora.fsh
std::filesystem::path WorkFolder();          // velmora
std::filesystem::path WorkIndex();           // velmora/index.fsh
std::filesystem::path WorkPicture();         // velmora/0000.bmp
std::filesystem::path PlaceholderPreview();  // Qubrin/screens/noball.bmp
// The program's own files in the data folder: the lock that lets one import or restore run at
// a time (an empty file that stays), and the journal of a set of four files being replaced.
std::filesystem::path LockFile();     // .kestrova.lock
std::filesystem::path JournalFile();  // .kestrova-journal

/// The game's per-ID file: 'balltexobj.texobj55__texture56__7.fsh' for the texture of ID 7.
std::filesystem::path TargetPath(PerIdFile file, BallId id);

/// Its backup, the source of a restore: 'Qubrin/backup/balltexobj.texobj55__texture56__7.fsh'.
std::filesystem::path BackupPath(PerIdFile file, BallId id);

/// The ID-5 model file that every import copies for `file`; not for PerIdFile::Texture.
std::filesystem::path ModelSourcePath(PerIdFile file);

/// The bitmap of a ball: 'Qubrin/red star.bmp'. No check of the name is made here.
std::filesystem::path BallBitmapPath(std::string_view ballName);

/// The screenshot of a ball: 'Qubrin/screens/red star-screen.bmp'.
std::filesystem::path ScreenshotPath(std::string_view ballName);

/// The archive tool's script for an ID: 'pilka7.txt'.
std::string ScriptName(BallId id);

/// A path written the Windows way ('.\Qubrin\', '.\velmora\index.fsh') as a relative path:
/// both "\" and "/" separate components, "." components are dropped.
std::filesystem::path PathFromWindowsText(std::string_view text);

/// `folder` / `relative`, where each component of `relative` that does not exist as written is
/// replaced by an existing entry of the same name in any case that Windows folds, not only A-Z
/// ('Ż' finds 'ż'; the exact name wins).
/// Components that match nothing are kept as written, so a new file gets the written name and
/// an existing 'BallTexObj...FSH' is reached rather than duplicated.
std::filesystem::path ResolvePath(const std::filesystem::path& folder,
                                  const std::filesystem::path& relative);

}  // namespace kestrova
