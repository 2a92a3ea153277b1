#pragma once

// The demo data folder of a benchmark (all the demo balls, the stand-ins as the outside tools),
// laid out in a temporary folder of its own at its first use, once for each state that the
// benchmark's argument names, and removed at exit.

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ball_id.h"

namespace kestrova::bench {

inline constexpr std::array<BallId, BallId::kCount> kIds = BallId::All();

/// The balls that a state's folder has imported, each with its ID.
using Imports = std::vector<std::pair<std::string, BallId>>;

/// A ball of the demo pack imported into each of the fifteen IDs.
Imports EveryIdImported();

class BenchFolder {
 public:
  /// Lays out the demo folder in a temporary folder named after `bench` and imports `imports`
  /// into it; error() then says what failed, if anything did.
  BenchFolder(std::string_view bench, const Imports& imports);
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path path_;
  std::string error_;
};

/// The folder of the benchmark's state (its argument), made by `make` at the state's first use;
/// nothing, and the benchmark skipped, when it could not be laid out.
const BenchFolder* FolderFor(benchmark::State& state,
                             const std::function<std::unique_ptr<BenchFolder>(int)>& make);

}  // namespace kestrova::bench
