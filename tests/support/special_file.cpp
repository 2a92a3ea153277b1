#include "special_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "text.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

const char* NameOf(SpecialFile kind) {
  switch (kind) {
    case SpecialFile::NamedPipe:
      return "named pipe";
    case SpecialFile::DeviceLink:
      return "link to /dev/zero";
    case SpecialFile::Folder:
      return "folder";
    case SpecialFile::DanglingLink:
      return "dangling link";
  }
  return "?";
}

void MakeSpecialFile(const fs::path& path, SpecialFile kind) {
  fs::remove_all(path);
  fs::create_directories(path.parent_path());
  switch (kind) {
    case SpecialFile::NamedPipe:
#ifndef _WIN32
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << Quoted(path);
#endif
      break;
    case SpecialFile::DeviceLink:
      fs::create_symlink("/dev/zero", path);
      break;
    case SpecialFile::Folder:
      fs::create_directory(path);
      break;
    case SpecialFile::DanglingLink:
      fs::create_symlink(path.parent_path() / "nothing here", path);
      break;
  }
}

}  // namespace kestrova::testing
