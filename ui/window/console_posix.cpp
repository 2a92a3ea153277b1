#include <cstdio>
#include <fstream>

#include "folder_checks.h"
#include "runner.h"
#include "start_folder.h"

namespace kestrova::window {

bool ArchiveToolOpensConsole(const std::filesystem::path& dataFolder) {
  // The runner starts a Windows program ("MZ") through wineconsole, which opens a console
  // window; a native program writes to the program's own terminal, if it has one.
  const auto program = FindProgram(dataFolder, ArchiveToolName());
  if (!program)
    return false;
  std::ifstream in(*program, std::ios::binary);
  char magic[2] = {};
  return in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

bool WriteToStandardStream(StandardStream stream, std::string_view text) {
  std::FILE* out = stream == StandardStream::Error ? stderr : stdout;
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

}  // namespace kestrova::window
