/*
 * Builds the window texts that need a value put in, joining the header's constants with the
 * arguments; nothing is kept between calls. The preview's sentences get no closing full stop here,
 * which WithFullStop can add afterwards.
 */
#include "texts.h"

namespace kestrova::window {

std::string MailLink() {
  return "mailto:" + std::string(kMailAddress);
}

std::string MainWindowCaption() {
  return std::string(kApplicationTitle) + " by " + std::string(kMakerName) + " " +
         std::string(kWebAddress);
}

std::string WebSiteNotOpenedMessage() {
  return "No web browser could be started; the site's address is " + std::string(kWebAddress);
}

std::string MailNotStartedMessage() {
  return "No mail program could be started; the author's address is " + std::string(kMailAddress);
}

std::string CannotOpenFileError(std::string_view path, std::string_view reason) {
  return "Cannot open file \"" + std::string(path) + "\". " + std::string(reason);
}

std::string PreviewError(std::string_view path, bool isFolder,
                         std::optional<std::string_view> openFailure) {
  // Tested first, so a folder is reported as one even when openFailure also holds a reason.
  if (isFolder)
    return CannotOpenFileError(path, kIsAFolderReason);
  if (openFailure)
    return CannotOpenFileError(path, *openFailure);
  return std::string(kInvalidBitmapError);
}

std::string WithFullStop(std::string_view text) {
  std::string result(text);
  // The cast keeps UTF-8 bytes above 127 greater than '.' (46) where char is signed. 'd' (100)
  // gains a stop, '!' (33) does not, and empty text stays empty.
  if (!result.empty() && static_cast<unsigned char>(result.back()) > '.')
    result += '.';
  return result;
}

std::string StepText(InstallStep step, BallId id) {
  switch (step) {
    case InstallStep::Checking:
      return "Checking the files\u2026";
    case InstallStep::Unpacking:
      return "Unpacking the template\u2026";
    case InstallStep::Repacking:
      return "Packing the ball into the template\u2026";
    case InstallStep::InstallingFiles:
      return "Installing the files for ID " + id.text() + "\u2026";
    case InstallStep::RunningArchiveTool:
      return "Running the archive tool\u2026";
  }
  // A step without a case above gives an empty text.
  return {};
}

}  // namespace kestrova::window
