#pragma once

// What the FSH stand-in does with its one argument. Like the real tool it writes one 24-bit
// picture per entry in upper case ("0000.BMP", "0001.BMP"…) with an 8-bit grey alpha picture
// beside it ("0000-a.BMP"), will not unpack into a folder that is not empty unless told to
// overwrite, and will not rebuild an entry from a picture of another size or depth. Those two
// refusals end the tool with code 0, as the real tool's do.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kestrova::fshtool {

/// How a run ended: done; refused as the real tool refuses (a message on the console, then
/// "Unsuccessful termination.", exit code 0); or failed (a message on the error output, exit 1).
enum class Ending { Done, Refused, Failed };

struct Result {
  Ending ending = Ending::Failed;
  std::string message;            // the refusal or failure; empty when done
  std::filesystem::path written;  // the folder unpacked into, or the archive rebuilt
};

/// Asks the user the question and returns the line answered; an empty text at end of input.
using Ask = std::function<std::string(std::string_view question)>;

/// The question asked when the unpack's folder is not empty; `folder` as messages show it.
std::string NotEmptyQuestion(std::string_view folder);

/// Unpacks the FSH archive 'X.fsh', whose content is `data`, into the folder 'X' beside it: per
/// entry its colours as a 24-bit "NNNN.BMP" and its alpha as an 8-bit "NNNN-a.BMP", in the
/// archive's order, then "index.fsh". When 'X' exists and is not empty (or cannot be made), asks
/// NotEmptyQuestion and overwrites only on the answer "1"; any other answer, end of input
/// included, refuses. Nothing is written when the archive cannot be read.
Result Unpack(const std::filesystem::path& archive, std::string_view data, const Ask& ask);

/// Rebuilds 'X.fsh' beside the folder 'X' that holds `index` (whose content is `data`) from the
/// index, its pictures and their alpha pictures. A picture of another width or height than its
/// entry had, or of another depth than 24 bits, is refused ("Incorrect geometry (128x128 instead
/// of 256x256)"). Nothing is written unless every picture is taken.
Result Repack(const std::filesystem::path& index, std::string_view data);

/// The folder that Unpack writes for `archive`: the archive's path less its extension.
std::filesystem::path UnpackFolderFor(const std::filesystem::path& archive);

}  // namespace kestrova::fshtool
