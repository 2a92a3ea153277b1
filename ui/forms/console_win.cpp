#include "data_folder.h"

namespace kestrova::forms {

bool ArchiveToolOpensConsole(const std::filesystem::path&) {
  // The runner starts the archive tool shown, in a console window of its own.
  return true;
}

}  // namespace kestrova::forms
