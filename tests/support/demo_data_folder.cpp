#include "demo_data_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>

#include "cli_run.h"
#include "test_support.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

namespace {

// The folder that the tests copy: the fixture's, or else one laid out for this process. A test
// program run beside a ctest run of its build lays out its own (KESTROVA_OWN_DEMO_FOLDER set):
// that run removes the fixture's folder at its end, whatever else is copying it.
fs::path LaidOutFolder() {
  static std::once_flag once;
  static std::unique_ptr<TempFolder> own;
  static fs::path folder;
  std::call_once(once, [] {
    std::error_code error;
    if (std::getenv("KESTROVA_OWN_DEMO_FOLDER") == nullptr &&
        fs::is_directory(KESTROVA_DEMO_FOLDER, error)) {
      folder = KESTROVA_DEMO_FOLDER;
      return;
    }
    own = std::make_unique<TempFolder>();
    std::string sentence;
    if (demo::LayOutDemoFolder(own->path() / "demo", TestDemoOptions(), &sentence))
      folder = own->path() / "demo";
    else
      ADD_FAILURE() << sentence;
  });
  return folder;
}

}  // namespace

demo::DemoOptions TestDemoOptions() {
  demo::DemoOptions options;
  options.ballCount = 3;
  options.screenshots = false;
  return options;
}

void LayOutDemo(const fs::path& folder) {
  const fs::path laidOut = LaidOutFolder();
  ASSERT_FALSE(laidOut.empty()) << "the demo data folder could not be laid out";
  ASSERT_NO_FATAL_FAILURE(CopyFolder(laidOut, folder));
  // Copied, not linked: a test may put a script in a tool's place.
  // The Windows build's stand-ins beside its kestrova-cli.exe (cli_run.h).
  const std::optional<fs::path>& windows = WindowsBuild();
  std::error_code error;
  fs::copy_file(windows ? *windows / "kestrova-fshtool.exe" : fs::path(KESTROVA_FSH_STANDIN),
                folder / "fshtoolVM.exe", error);
  if (!error)
    fs::copy_file(windows ? *windows / "kestrova-fifafs.exe" : fs::path(KESTROVA_ARCHIVE_STANDIN),
                  folder / "fifaFS.exe", error);
  ASSERT_FALSE(error) << "cannot copy the stand-in tools into " << folder << ": "
                      << error.message();
}

bool IsTemplateSizedBall(const std::string& bytes) {
  const auto u32 = [&bytes](size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  return bytes.size() >= 54 && bytes.starts_with("BM") && u32(18) == 256 && u32(22) == 256 &&
         (u32(28) & 0xFFFF) == 24;
}

}  // namespace kestrova::testing
