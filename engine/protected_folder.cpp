#include "protected_folder.h"

#include <system_error>

#include "text.h"

namespace kestrova {

Outcome WithProtectedFolderAdvice(const std::filesystem::path& folder, Outcome outcome) {
  if (outcome.ok || !IsProtectedFolder(folder))
    return outcome;
  std::error_code error;
  std::filesystem::path shown = std::filesystem::absolute(folder, error);
  if (error)
    shown = folder;
  outcome.message += " The data folder " + Quoted(shown.lexically_normal()) +
                     " is protected against writing: run the program as administrator, or copy "
                     "the data folder to a place that you can write to and work there.";
  return outcome;
}

}  // namespace kestrova
