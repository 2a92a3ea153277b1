/*
 * Puts the advice for a protected folder into an outcome's message, naming the folder by its
 * absolute path.
 */
#include "protected_folder.h"

#include <system_error>

#include "sentences.h"

namespace kestrova {

Outcome WithProtectedFolderAdvice(const std::filesystem::path& folder, Outcome outcome) {
  if (outcome.ok() || !IsProtectedFolder(folder))
    return outcome;
  std::error_code error;
  std::filesystem::path shown = std::filesystem::absolute(folder, error);
  // Without an absolute path, the sentence names the folder as given.
  if (error)
    shown = folder;
  outcome.message = ProtectedFolderSentence(outcome.message, shown.lexically_normal());
  return outcome;
}

}  // namespace kestrova
