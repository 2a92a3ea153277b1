// kestrova-cli's entry on Windows: the wide entry point (linked with -municode under MinGW) gets
// the command line in UTF-16, which becomes UTF-8 here. The narrow `main` would get it in the
// ANSI code page, whose best-fit mapping turns 'Łatka' into 'Latka' and a full-width '７' into
// '7', and loses whatever the code page cannot hold.

#include <optional>
#include <string>
#include <vector>

#include "cli.h"
#include "command_line.h"

int wmain(int argc, wchar_t** argv) {
  return kestrova::cli::Guarded([&] {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
      std::optional<std::string> arg = kestrova::StrictUtf8(argv[i]);
      if (!arg)
        return kestrova::cli::NotUnicodeText(static_cast<size_t>(i));
      args.push_back(std::move(*arg));
    }
    return kestrova::cli::Run(args);
  });
}
