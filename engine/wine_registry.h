#pragma once

// The game's install folder as a Wine prefix's registry file "system.reg" holds it. The file is
// read as text, one line at a time, and of the game's key only the values "Install Dir" and
// "InstallDir" are taken: the data of every other value (the game's CD key lies beside them) is
// passed over unread into any string. Lines longer than a bound are passed over too, so a
// damaged file costs a bounded amount of memory whatever it holds.

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova {

struct WineRegistryRead {
  std::string arch;  // "win32", "win64", or empty when the file names none
  // The install folders as written ("C:\Program Files\EA SPORTS\FIFA 2005"), "Install Dir"
  // before "InstallDir", the key of the view the prefix's arch gives first; each once.
  std::vector<std::string> installDirs;
  // Empty, or why the file could not be read or what was passed over, as a phrase:
  // "it is not a Wine registry file", "a line of more than 65536 bytes was passed over".
  std::string problem;
};

/// Reads the game's install folders from the registry file `systemReg`. Never throws.
WineRegistryRead ReadWineRegistry(const std::filesystem::path& systemReg);

}  // namespace kestrova
