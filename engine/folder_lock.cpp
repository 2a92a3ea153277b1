/*
 * Records why taking the folder's lock failed and puts it into words.
 */
#include "folder_lock.h"

#include <utility>

#include "sentences.h"

namespace kestrova {

std::string FolderLock::problem() const {
  return LockFileClause(error_);
}

void FolderLock::Fail(FileOperation operation, FileReason reason) {
  state_ = State::Failed;
  // The constructors set file_ before any failure.
  error_ = {operation, file_, {}, std::move(reason)};
}

}  // namespace kestrova
