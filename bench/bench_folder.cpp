/*
 * Setup runs in order: make a temporary folder, lay out the demo data, import the balls one by
 * one. The first failure stops it and leaves its message in error_, which FolderFor checks before
 * lending the folder out.
 */
#include "bench_folder.h"

#include <stdlib.h>

#include <map>
#include <memory>
#include <system_error>

#include "demo_folder.h"
#include "install.h"

namespace kestrova::bench {

namespace fs = std::filesystem;

Imports EveryIdImported() {
  Imports imports;
  // Pairs by position, so the pack needs at least as many balls as there are IDs.
  for (std::size_t i = 0; i < kIds.size(); ++i)
    imports.emplace_back(demo::BallPack()[i].name, kIds[i]);
  return imports;
}

BenchFolder::BenchFolder(std::string_view bench, const Imports& imports) {
  std::string pattern =
      (fs::temp_directory_path() / ("kestrova-" + std::string(bench) + "-bench-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error_ = "cannot make a temporary folder";
    return;
  }
  // Set before the layout, so that the destructor also removes a half-made folder.
  path_ = pattern;
  demo::DemoOptions options;
  options.fshTool = KESTROVA_FSH_STANDIN;
  options.archiveTool = KESTROVA_ARCHIVE_STANDIN;
  if (!demo::LayOutDemoFolder(path_, options, &error_))
    return;
  for (const auto& [ball, id] : imports) {
    const Outcome outcome = ImportBall(path_, ball, id);
    if (!outcome.ok()) {
      error_ = outcome.message;
      return;
    }
  }
}

BenchFolder::~BenchFolder() {
  std::error_code ignored;
  if (!path_.empty())
    fs::remove_all(path_, ignored);
}

const BenchFolder* FolderFor(benchmark::State& state,
                             const std::function<std::unique_ptr<BenchFolder>(int)>& make) {
  static std::map<int, std::unique_ptr<BenchFolder>> made;
  const int key = static_cast<int>(state.range(0));
  // Keyed by the argument alone: a later call with the same argument gets the first folder,
  // whatever its `make`. A failed folder stays too and is not tried again.
  std::unique_ptr<BenchFolder>& folder = made[key];
  if (!folder)
    folder = make(key);
  if (!folder->error().empty() || folder->path().empty()) {
    state.SkipWithError(("the demo data folder: " + folder->error()).c_str());
    return nullptr;
  }
  return folder.get();
}

}  // namespace kestrova::bench
