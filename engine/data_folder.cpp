#include "data_folder.h"

#include "layout.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

DataFolder::DataFolder(const fs::path& folder)
    : folder_(folder.empty() ? fs::path(".") : folder),
      quotedPrefix_("'" + Utf8FromPath(folder_ / "")) {}

fs::path DataFolder::At(const fs::path& relative) const {
  return ResolvePath(folder_, relative);
}

std::string DataFolder::Shown(const fs::path& path) const {
  const fs::path relative = path.lexically_relative(folder_);
  return Quoted(relative.empty() ? path : relative);
}

std::string DataFolder::Relative(std::string sentence) const {
  for (size_t at = sentence.find(quotedPrefix_); at != std::string::npos;
       at = sentence.find(quotedPrefix_, at + 1))
    sentence.replace(at, quotedPrefix_.size(), "'");
  return sentence;
}

}  // namespace kestrova
