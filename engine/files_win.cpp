#include "files.h"

// Placeholder until the Windows file layer lands (StageCopy, CommitStaged, DeleteFile).

namespace kestrova {}  // namespace kestrova
