#pragma once

// <windows.h> for the engine's Windows files.

#include <windows.h>

#include <memory>

namespace kestrova::win {

struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
      ::CloseHandle(handle);
  }
};

/// A handle closed at the end of its scope.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

/// Takes what CreateFileW returned: its failure value INVALID_HANDLE_VALUE becomes an empty handle.
inline UniqueHandle FromCreateFile(HANDLE handle) {
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace kestrova::win
