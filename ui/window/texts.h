#pragma once

// Every text that the windows show of their own: titles, names and addresses, messages, the
// preview's error sentences and the status line's texts.

#include <optional>
#include <string>
#include <string_view>

#include "install.h"
#include "layout.h"

namespace kestrova::window {

/// The application's title: the caption of every message box.
inline constexpr std::string_view kApplicationTitle = "Kestrova 2005";

/// The maker of the program, as the main window's caption and the credits name him.
inline constexpr std::string_view kMakerName = "Tarnwick";

/// The maker's web site: in the main window's caption and behind "Visit Tarnwick".
inline constexpr std::string_view kWebAddress = "https://tarnwick.example.net/";

/// The author's e-mail address, behind "Mail to me" as a "mailto:" link.
inline constexpr std::string_view kMailAddress = "tarnwick@tarnwick.example.net";

/// "mailto:" and the author's address.
std::string MailLink();

/// "Kestrova 2005 by Tarnwick", a blank and the web address.
std::string MainWindowCaption();

/// Import pressed with an empty ball text.
inline constexpr std::string_view kChooseBallMessage = "Please choose the ball!";

/// When "Visit Tarnwick" finds no program that opens web addresses: one sentence with the
/// address, so that the user can copy it.
std::string WebSiteNotOpenedMessage();

/// When "Mail to me" finds no mail program: one sentence with the address.
std::string MailNotStartedMessage();

/// The preview's error for a picture file that cannot be opened: 'Cannot open file "<path>".
/// <reason>' (the reason as the system gives it, without a full stop).
std::string CannotOpenFileError(std::string_view path, std::string_view reason);

/// The reason that CannotOpenFileError gives when the preview's path names a folder.
inline constexpr std::string_view kIsAFolderReason = "It is a folder";

/// The preview's error for a file whose content is no picture.
inline constexpr std::string_view kInvalidBitmapError = "Bitmap image is not valid";

/// Which of the two errors above the preview shows for the picture file `path` (as the system
/// writes it) that it could not show: a folder's; that of a file that could not be opened, with
/// `openFailure`, the system's reason; otherwise that of a file whose content is no picture.
std::string PreviewError(std::string_view path, bool isFolder,
                         std::optional<std::string_view> openFailure);

/// `text` as the error box shows it: a full stop is added when the last character comes after
/// the full stop in character order ("Bitmap image is not valid" gains one, "Done!" does not).
std::string WithFullStop(std::string_view text);

/// The status line while `step` of the work on ID `id` runs.
std::string StepText(InstallStep step, BallId id);

/// The status line once the user has asked to close the window while work runs.
inline constexpr std::string_view kClosingText = "Closing once the work has ended\u2026";

/// The status line after a successful import or restore where the archive tool opened no
/// console window (outside Windows: a native tool, or a Windows one run through wine for want of
/// a display or of wineconsole): the message's "DOS window" is not there.
inline constexpr std::string_view kArchiveToolInBackgroundText =
    "The archive tool ran in the background: there is no DOS window to wait for.";

}  // namespace kestrova::window
