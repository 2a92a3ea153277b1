#include "win32.h"

#include "ball_name.h"
#include "text.h"

namespace kestrova {

// The comparison with which NTFS and FAT match names: each UTF-16 unit in its upper case from
// the system's table.
bool NamesSameFile(std::string_view a, std::string_view b) {
  const std::wstring wideA = PathFromUtf8(a).native();
  const std::wstring wideB = PathFromUtf8(b).native();
  return ::CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()), wideB.c_str(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace kestrova
