// Decoding the texture of all fifteen ball IDs on the demo data folder (each ID's archive listed
// and its first picture decoded to RGBA, as `kestrova-cli show ID --png` and the window of all IDs
// do), against reading the fifteen texture archives with read(2). The goal is at most three
// times the reads.
//
// The folder is the demo folder in the system's temporary folder, in the page cache after the
// first run. State 0 is the folder as it is laid out, every ID holding the game's own ball; in
// state 1 a ball of the pack is imported into every ID.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bench_folder.h"
#include "fsh_picture.h"
#include "layout.h"

namespace {

namespace fs = std::filesystem;

using kestrova::bench::BenchFolder;
using kestrova::bench::kIds;

const BenchFolder* FolderFor(benchmark::State& state) {
  return kestrova::bench::FolderFor(state, [](int made) {
    return std::make_unique<BenchFolder>(
        "picture", made == 1 ? kestrova::bench::EveryIdImported() : kestrova::bench::Imports{});
  });
}

fs::path Texture(const BenchFolder& folder, kestrova::BallId id) {
  return kestrova::ResolvePath(folder.path(),
                               kestrova::TargetPath(kestrova::PerIdFile::Texture, id));
}

// With `keep`, the fifteen pictures are kept until the next round replaces them, as the window
// of all IDs keeps its thumbnails; without, each is dropped at once, and the memory of each
// archive and picture is new to the process every time (the allocator hands large blocks back to
// the system), which costs a page fault for every 4 KiB.
void DecodeTextures(benchmark::State& state, bool keep) {
  const BenchFolder* folder = FolderFor(state);
  if (folder == nullptr)
    return;
  std::vector<kestrova::FshPicture> kept(kIds.size());
  std::size_t pixels = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kIds.size(); ++i) {
      const kestrova::FshListing listing = kestrova::ListFshFile(Texture(*folder, kIds[i]));
      const auto first = kestrova::FirstFshPicture(listing);
      kestrova::FshPicture picture = kestrova::DecodeFshPicture(listing, first.value_or(0));
      if (picture.problem) {
        state.SkipWithError(
            ("ID " + kIds[i].text() + ": " + kestrova::FshProblemClause(*picture.problem)).c_str());
        return;
      }
      pixels += picture.rgba.size() / 4;
      benchmark::DoNotOptimize(picture.rgba.data());
      if (keep)
        kept[i] = std::move(picture);
    }
  }
  state.counters["pixels"] =
      benchmark::Counter(static_cast<double>(pixels) / static_cast<double>(state.iterations()));
}

void BM_DecodeTheFifteenTextures(benchmark::State& state) {
  DecodeTextures(state, true);
}

void BM_DecodeTheFifteenTexturesDroppingEach(benchmark::State& state) {
  DecodeTextures(state, false);
}

void BM_ReadTheFifteenTextures(benchmark::State& state) {
  const BenchFolder* folder = FolderFor(state);
  if (folder == nullptr)
    return;
  std::vector<std::string> files;
  for (const kestrova::BallId id : kIds)
    files.push_back(Texture(*folder, id).string());
  alignas(4096) static std::array<char, 256 * 1024> buffer;
  for (auto _ : state) {
    for (const std::string& file : files) {
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        state.SkipWithError(("cannot open " + file).c_str());
        return;
      }
      ssize_t got;
      while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
        benchmark::DoNotOptimize(buffer.data());
      ::close(fd);
    }
  }
}

// The reads again, each file into memory of its own that is kept until the next round, as a
// program that holds the archives does: the kernel's copy then goes to memory that is not in the
// processor's cache, where the reads above reuse one small buffer.
void BM_ReadTheFifteenTexturesIntoMemory(benchmark::State& state) {
  const BenchFolder* folder = FolderFor(state);
  if (folder == nullptr)
    return;
  std::vector<std::string> files;
  for (const kestrova::BallId id : kIds)
    files.push_back(Texture(*folder, id).string());
  std::vector<std::string> kept(files.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::error_code error;
      const auto size = static_cast<std::size_t>(fs::file_size(files[i], error));
      const int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || error) {
        state.SkipWithError(("cannot open " + files[i]).c_str());
        return;
      }
      std::string bytes(size, '\0');
      std::size_t done = 0;
      ssize_t got = 0;
      while (done < size && (got = ::read(fd, bytes.data() + done, size - done)) > 0)
        done += static_cast<std::size_t>(got);
      ::close(fd);
      kept[i] = std::move(bytes);
      benchmark::DoNotOptimize(kept[i].data());
    }
  }
}

BENCHMARK(BM_DecodeTheFifteenTextures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeTheFifteenTexturesDroppingEach)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTheFifteenTextures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTheFifteenTexturesIntoMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
