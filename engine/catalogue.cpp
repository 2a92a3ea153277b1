#include "catalogue.h"

#include "layout.h"

// Placeholder until the catalogue lands.

namespace kestrova {

std::vector<std::string> ListBallNames(const std::filesystem::path&, std::string_view,
                                       std::string_view) {
  return {};
}

std::filesystem::path PreviewFileFor(const std::filesystem::path& dataFolder, std::string_view) {
  return dataFolder / PlaceholderPreview();
}

}  // namespace kestrova
