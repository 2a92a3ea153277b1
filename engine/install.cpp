#include "install.h"

// Placeholder until import and restore land.

namespace kestrova {

Outcome ImportBall(const std::filesystem::path&, std::string_view, std::string_view,
                   const InstallOptions&) {
  return Outcome::Failure("Import is not built yet.");
}

Outcome RestoreBall(const std::filesystem::path&, std::string_view, const InstallOptions&) {
  return Outcome::Failure("Restore is not built yet.");
}

}  // namespace kestrova
