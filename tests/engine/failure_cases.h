#pragma once

// The ways in which an import or a restore fails before it changes anything, each as a change to
// a demo data folder (testing::LayOutDemo), the call that then fails, and the failure that it
// ends in: its kind and the file and the tool that it concerns. install_test.cpp and
// ball_fit_test.cpp run them for the kind and a folder left as it was, sentences_test.cpp for the
// sentence, word for word.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "install.h"
#include "outcome.h"
#include "runner.h"

namespace kestrova::testing {

/// The waits of an engine test's run.
inline const Waits kWaits{std::chrono::milliseconds(0), std::chrono::milliseconds(5000),
                          std::chrono::milliseconds(1000)};
/// For a tool that is to outlast its waits (it sleeps far longer), while the tools that end (the
/// stand-ins, a script that fails) have time to, even on a small, busy machine.
inline const Waits kShortWaits{std::chrono::milliseconds(0), std::chrono::milliseconds(4000),
                               std::chrono::milliseconds(4000)};

inline const std::string kFshTool = "fshtoolVM.exe";
inline const std::string kArchiveTool = "fifaFS.exe";

/// The FSH tool (shell code) that fills the disk as it ends a repack. The work folder's pictures
/// stay linked under 'held', so that emptying it frees no room.
inline constexpr std::string_view kFillsTheDiskAsTheRepackEnds =
    "./kestrova-real-tool \"$@\" || exit $?\n"
    "case \"$1\" in *index.fsh) mkdir held && ln velmora/* held/ &&\n"
    "  cat /dev/zero > filler 2>/dev/null;; esac\nexit 0";

/// The FSH tool that unpacks as the stand-in does but ends a repack with `repack` (shell code).
std::string RepackEndsWith(std::string_view repack);

/// An import of `ball` into `id` of the data folder `data`.
Outcome ImportOf(const std::filesystem::path& data, std::string_view ball, BallId id,
                 const Waits& waits = kWaits);

/// The file that `outcome` concerns, relative to the data folder `data` ('Qubrin/x.bmp'), or an
/// empty text when it concerns none.
std::string InData(const Outcome& outcome, const std::filesystem::path& data);

/// A failing call in a demo data folder.
struct FailureCase {
  const char* name;
  std::function<void(const std::filesystem::path& data)> prepare;
  /// The call; `steps` gets the steps that it announced.
  std::function<Outcome(const std::filesystem::path& data, std::vector<InstallStep>* steps)> run;
  FailureKind kind;
  std::string file;        // the file that the failure concerns, relative to the data folder
  std::string tool;        // the tool that it concerns
  bool shellTool = false;  // a shell script stands in for a tool, so the case is POSIX only
};

/// For GoogleTest: a case is shown by its name.
void PrintTo(const FailureCase& c, std::ostream* os);

/// Bad input and misbehaving tools: an import or a restore that changes nothing.
const std::vector<FailureCase>& UnchangedFailures();

/// A ball that the FSH tool could not take, and a work folder that it could not unpack into:
/// refused before any tool runs.
const std::vector<FailureCase>& TemplateFitFailures();

}  // namespace kestrova::testing
