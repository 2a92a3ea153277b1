// Feeds the FSH picture reader mutated archives for a given time, by hand in the sanitizer build:
//
//   fsh_picture_fuzz SECONDS [SEED] [ARCHIVE...]
//
// The seeds are the archives given (the samples beside the project, say) and a few made here.
// Each round mutates one seed (bytes changed, cut, doubled or moved, sizes set to edge values,
// an archive's content mutated and compressed again), lists it and decodes every entry. When the
// sanitizers stop it, or a result breaks the reader's promises (a decoded picture of the wrong
// size, a refusal with pixels), the input goes to fsh-fuzz-input.fsh in the current folder, to be
// kept as a case of the damaged-archive test.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define KESTROVA_FUZZ_DEATH_CALLBACK 1
#endif

#include "fsh_archive.h"
#include "fsh_fixtures.h"
#include "fsh_picture.h"

namespace {

using namespace kestrova;
using namespace kestrova::fsh_fixtures;

// The input of the round that runs, for the sanitizers' last word.
std::string current;

void KeepInput() {
  std::ofstream("fsh-fuzz-input.fsh", std::ios::binary | std::ios::trunc) << current;
}

std::vector<std::string> MadeSeeds() {
  const std::string bgra(64, '\x40');
  const std::string indices = std::string("\x00\x01\x02\x01", 4);
  return {
      Archive({{"ball", Record(0x7D, 4, 4, bgra, 0x2000)}}),
      Archive({{"ball", Record(0xFD, 4, 4, Packed(bgra))}}),
      Archive({{"ball", Record(0x62, 4, 4, bgra.substr(0, 16))}}),
      Archive({{"ball", Record(0x60, 8, 4, bgra.substr(0, 16))}}),
      Archive({{"ball", Records({Record(0x7B, 2, 2, indices), Record(0x2A, 3, 1, bgra)})},
               {"!pal", Record(0x22, 4, 1, bgra)}}),
      Archive({{"ball", Record(0x7B, 2, 2, indices)}, {"!pal", Record(0xA9, 3, 1, Packed(bgra))}}),
      Archive({{"ball", Records({Record(0x6D, 2, 2, bgra), "\x70\x00\x00\x00name"})},
               {"next", Record(0x78, 2, 2, bgra)}}),
      Packed(Archive({{"ball", Record(0x7E, 4, 2, bgra)}})),
  };
}

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Mutator {
 public:
  explicit Mutator(unsigned seed) : random_(seed) {}

  std::size_t Below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

  std::string Mutate(std::string bytes) {
    const int steps = 1 + static_cast<int>(Below(4));
    for (int i = 0; i < steps; ++i)
      Step(bytes);
    return bytes;
  }

 private:
  void Step(std::string& b) {
    static const std::uint32_t edges[] = {0,       1,        2,          3,         4,      15,
                                          16,      17,       255,        256,       0x7FFF, 0xFFFF,
                                          0x10000, 0xFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
    const std::size_t at = Below(b.size());
    switch (Below(8)) {
      case 0:
        if (!b.empty())
          b[at] = static_cast<char>(random_());
        break;
      case 1:
        if (!b.empty())
          b[at] = static_cast<char>(b[at] ^ (1 << Below(8)));
        break;
      case 2:  // an edge value as a little-endian word of 1 to 4 bytes
        if (b.size() >= 4) {
          const std::size_t width = 1 + Below(4);
          const std::uint32_t value = edges[Below(std::size(edges))];
          const std::size_t from = Below(b.size() - width + 1);
          b.replace(from, width, Little(value, static_cast<int>(width)));
        }
        break;
      case 3:
        b.resize(Below(b.size() + 1));
        break;
      case 4:
        b.insert(at, std::string(1 + Below(16), static_cast<char>(random_())));
        break;
      case 5:
        b.erase(at, 1 + Below(16));
        break;
      case 6:  // a piece of itself copied elsewhere
        if (!b.empty()) {
          const std::string piece = b.substr(Below(b.size()), 1 + Below(32));
          b.replace(Below(b.size()), piece.size(), piece);
        }
        break;
      default:  // the header's length made to agree again, so that the inside is reached
        if (b.size() >= 8 && b.compare(0, 4, "SHPI") == 0)
          b.replace(4, 4, Little(b.size(), 4));
        break;
    }
  }

  std::mt19937 random_;
};

bool Check(const std::string& input) {
  const FshListing listing = ListFshEntries(input);
  if (listing.problem && !listing.entries.empty())
    return false;
  // The first entries, the last one and one past it: the archives with hundreds of entries
  // would otherwise take most of the time.
  const std::size_t count = listing.entries.size();
  for (std::size_t i = 0; i <= count; i = (i == 3 && count > 5) ? count - 1 : i + 1) {
    const FshPicture picture = DecodeFshPicture(listing, i);
    if (!picture.problem && picture.rgba.size() != std::size_t{picture.width} * picture.height * 4)
      return false;
    if (picture.problem && !picture.rgba.empty())
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: fsh_picture_fuzz SECONDS [SEED] [ARCHIVE...]\n", stderr);
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const unsigned seed =
      argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
#ifdef KESTROVA_FUZZ_DEATH_CALLBACK
  __sanitizer_set_death_callback(KeepInput);
#endif
  const std::vector<std::string> made = MadeSeeds();
  std::vector<std::string> seeds = made;
  std::vector<std::string> contents;  // the archives unpacked, to be mutated and packed again
  for (int i = 3; i < argc; ++i)
    seeds.push_back(ReadAll(argv[i]));
  for (const std::string& s : seeds) {
    std::string content;
    if (CheckFshArchiveContent(s, &content).compressed && !content.empty())
      contents.push_back(content);
  }
  std::printf("seed %u, %zu archives, %.0f s\n", seed, seeds.size(), seconds);
  Mutator mutator(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long rounds = 0;
  while (std::chrono::steady_clock::now() < end) {
    // The small made archives half of the time: each round of them is quick.
    const std::size_t pick = mutator.Below(4);
    if (pick == 0 && !contents.empty())
      current = Packed(mutator.Mutate(contents[mutator.Below(contents.size())]));
    else if (pick == 1)
      current = mutator.Mutate(seeds[mutator.Below(seeds.size())]);
    else
      current = mutator.Mutate(made[mutator.Below(made.size())]);
    if (!Check(current)) {
      KeepInput();
      std::printf("round %ld broke a promise of the reader: see fsh-fuzz-input.fsh\n", rounds);
      return 1;
    }
    ++rounds;
  }
  std::printf("%ld rounds, no fault\n", rounds);
  return 0;
}
