/*
 * Builds tables of imports and restores that have to fail, for tests to run one by one. A case
 * pairs a step that spoils a demo data folder with a closure that then runs ImportBall or
 * RestoreBall on the same folder, and lists the failure kind, file and tool expected in the
 * outcome. The closures also record the install steps, which lets a test tell whether a refusal
 * came before any tool ran.
 */
#include "failure_cases.h"

#include <gtest/gtest.h>

#include <ostream>

#include "bmp.h"
#include "layout.h"
#include "script_tool.h"
#include "test_support.h"
#include "text.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

// Makes the body of a shell script that stands in for the FSH tool. A first argument ending in
// index.fsh marks the repack and runs the given commands; other calls go to the real tool with the
// same arguments, so the unpack works and only the repack goes wrong. The last command run sets
// the exit code: `exit 4` gives 4, while `: > velmora.fsh` gives 0.
std::string RepackEndsWith(std::string_view repack) {
  return "case \"$1\" in\n*index.fsh) " + std::string(repack) +
         ";;\n*) exec ./kestrova-real-tool \"$@\";;\nesac";
}

Outcome ImportOf(const fs::path& data, std::string_view ball, BallId id, const Waits& waits) {
  InstallOptions options;
  options.waits = waits;
  return ImportBall(data, ball, id, options);
}

// Gives the file relative to the data folder with forward slashes, such as velmora/0000.bmp, to
// match the tables. The path is worked out without touching the disk, so a missing file can be
// named too.
std::string InData(const Outcome& outcome, const fs::path& data) {
  if (outcome.file.empty())
    return {};
  return outcome.file.lexically_relative(data).generic_string();
}

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

namespace {

constexpr bool kShellTool = true;
constexpr FailureKind kRefused = FailureKind::Refused;
constexpr FailureKind kTool = FailureKind::Tool;

using Run = std::function<Outcome(const fs::path&, std::vector<InstallStep>*)>;

// Captures its arguments by value, since the closure sits in a static table and runs after this
// call has returned. The steps go to the caller's vector, which has to outlive the run. Cases with
// a sleeping tool pass kShortWaits, so that the wait runs out before the sleep does.
Run Importing(std::string ball, BallId id = "7", Waits waits = kWaits) {
  return [=](const fs::path& data, std::vector<InstallStep>* steps) {
    InstallOptions options;
    options.waits = waits;
    options.onStep = [steps](InstallStep step) { steps->push_back(step); };
    return ImportBall(data, ball, id, options);
  };
}

Run Restoring(BallId id) {
  return [=](const fs::path& data, std::vector<InstallStep>* steps) {
    InstallOptions options;
    options.waits = kWaits;
    options.onStep = [steps](InstallStep step) { steps->push_back(step); };
    return RestoreBall(data, id, options);
  };
}

void Nothing(const fs::path&) {}

// fs::remove returns false when there was nothing to remove, so a name that does not match the
// demo folder fails the test instead of leaving the folder whole. The ASSERT leaves only this
// lambda, not its caller.
std::function<void(const fs::path&)> Removing(std::string relative) {
  return [=](const fs::path& data) { ASSERT_TRUE(fs::remove(data / relative)) << relative; };
}

std::function<void(const fs::path&)> FshTool(std::string body) {
  return [=](const fs::path& data) { InstallScriptTool(data, "fshtoolVM.exe", body); };
}

// Four bytes a pixel in the order blue, green, red, alpha: Solid(2, 1, 1, 2, 3) gives 1 2 3 255 1
// 2 3 255.
formats::Image Solid(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
  formats::Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i)
    image.bgra.insert(image.bgra.end(), {blue, green, red, 255});
  return image;
}

}  // namespace

// A missing tool is told by the tool field with an empty file, while a tool that ran and failed is
// told by both. The file is then velmora.fsh, except where the unpack ended with 0 but left no
// usable picture: there it is velmora/0000.bmp.
const std::vector<FailureCase>& UnchangedFailures() {
  static const std::vector<FailureCase> cases = {
      {"EmptyBallName", Nothing, Importing(""), kRefused, "", ""},
      {"UnknownBallName", Nothing, Importing("Red Star"), kRefused, "Qubrin/Red Star.bmp", ""},
      {"NameWithSlash", Nothing, Importing("../Qubrin/aurora"), kRefused, "", ""},
      {"NameWithBackslash", Nothing, Importing("model\\x"), kRefused, "", ""},
      {"NameWithNul", Nothing, Importing(std::string("aurora\0x", 8)), kRefused, "", ""},
      {"MissingTemplate", Removing("velmora.fsh"), Importing("aurora"), kRefused, "velmora.fsh",
       ""},
      {"MissingModel", Removing("Qubrin/model/ballhud____model311279296875__5.o"),
       Importing("aurora"), kRefused, "Qubrin/model/ballhud____model311279296875__5.o", ""},
      {"TargetIsAFolder",
       [](const fs::path& data) {
         // The file goes first, as a folder cannot take a name in use. With x inside, the folder
         // is not empty, so a plain fs::remove could not clear it away.
         fs::remove(data / "ball____model58__7.o");
         WriteFile(data / "ball____model58__7.o" / "x", "x");
       },
       Importing("aurora"), kRefused, "ball____model58__7.o", ""},
      {"BackupIsAFolder",
       [](const fs::path& data) {
         fs::remove(data / "Qubrin/backup/ball____model58__7.o");
         fs::create_directory(data / "Qubrin/backup/ball____model58__7.o");
       },
       Importing("aurora"), kRefused, "Qubrin/backup/ball____model58__7.o", ""},
      // Checked before any tool runs: a tool that ran leaves its mark in the folder.
      {"BackupFolderIsAFile",
       [](const fs::path& data) {
         fs::remove_all(data / "Qubrin/backup");
         WriteFile(data / "Qubrin/backup", "x");
         InstallScriptTool(data, "fshtoolVM.exe", "touch ran; exec ./kestrova-real-tool \"$@\"");
       },
       Importing("aurora"), kRefused, "Qubrin/backup", "", kShellTool},
      {"NoFshTool", Removing("fshtoolVM.exe"), Importing("aurora"), kRefused, "", kFshTool},
      {"FshToolExitsNonZero", FshTool("exit 3"), Importing("aurora"), kTool, "velmora.fsh",
       kFshTool, kShellTool},
      {"FshToolCrashes", FshTool("kill -SEGV $$"), Importing("aurora"), kTool, "velmora.fsh",
       kFshTool, kShellTool},
      {"FshToolOutlastsItsWaits", FshTool("sleep 30"), Importing("aurora", "7", kShortWaits), kTool,
       "velmora.fsh", kFshTool, kShellTool},
      {"FshToolUnpacksNothing", FshTool("exit 0"), Importing("aurora"), kTool, "velmora/0000.bmp",
       kFshTool, kShellTool},
      {"RepackFails", FshTool(RepackEndsWith("echo 'bad bitmap' >&2; exit 4")), Importing("Aurora"),
       kTool, "velmora.fsh", kFshTool, kShellTool},
      {"RepackOutlastsItsWaits", FshTool(RepackEndsWith("sleep 30")),
       Importing("Aurora", "7", kShortWaits), kTool, "velmora.fsh", kFshTool, kShellTool},
      {"FshToolUnpacksAnEmptyPicture",
       FshTool("mkdir -p velmora && : > velmora/0000.bmp && echo x > velmora/index.fsh"),
       Importing("aurora"), kTool, "velmora/0000.bmp", kFshTool, kShellTool},
      // Tools that end with 0 having failed: what the repack left is checked, and the template is
      // put back as it was.
      {"RepackRewritesNothing", FshTool(RepackEndsWith("exit 0")), Importing("Aurora"), kTool,
       "velmora.fsh", kFshTool, kShellTool},
      // The old bytes again, with a fresh time: the picture, not the time, tells a rebuild.
      {"RepackWritesTheOldBytesAgain",
       FshTool(RepackEndsWith("cat velmora.fsh > old && cat old > velmora.fsh && rm old")),
       Importing("Aurora"), kTool, "velmora.fsh", kFshTool, kShellTool},
      // A rebuild from a picture that is not the ball's (a few of its pixels changed).
      {"RepackBuildsAnotherPicture",
       FshTool(RepackEndsWith("printf '\\022\\345\\177\\001\\200\\376\\022\\345\\177' | "
                              "dd of=velmora/0000.BMP bs=1 seek=100 conv=notrunc 2>/dev/null && "
                              "exec ./kestrova-real-tool \"$@\"")),
       Importing("Aurora"), kTool, "velmora.fsh", kFshTool, kShellTool},
      {"RepackLeavesAnEmptyArchive", FshTool(RepackEndsWith(": > velmora.fsh")),
       Importing("Aurora"), kTool, "velmora.fsh", kFshTool, kShellTool},
      {"RepackLeavesACutArchive",
       FshTool(RepackEndsWith("head -c 5000 velmora.fsh > cut && mv cut velmora.fsh")),
       Importing("Aurora"), kTool, "velmora.fsh", kFshTool, kShellTool},
      {"TemplateIsNoArchive", [](const fs::path& data) { WriteFile(data / "velmora.fsh", "MZ"); },
       Importing("aurora"), kRefused, "velmora.fsh", ""},
      {"NoArchiveTool", Removing("fifaFS.exe"), Importing("aurora"), kRefused, "", kArchiveTool},
      {"MissingScript", Removing("pilka7.txt"), Importing("aurora"), kRefused, "pilka7.txt",
       kArchiveTool},
      {"RestoreWithoutArchiveTool", Removing("fifaFS.exe"), Restoring("7"), kRefused, "",
       kArchiveTool},
      {"RestoreWithoutScript", Removing("pilka7.txt"), Restoring("7"), kRefused, "pilka7.txt",
       kArchiveTool},
      {"MissingBackup", Removing("Qubrin/backup/ball____model58__7.o"), Restoring("7"), kRefused,
       "Qubrin/backup/ball____model58__7.o", ""},
      {"RestoreTargetIsAFolder",
       [](const fs::path& data) {
         fs::remove(data / "ballhud____model311279296875__3.o");
         fs::create_directory(data / "ballhud____model311279296875__3.o");
       },
       Restoring("3"), kRefused, "ballhud____model311279296875__3.o", ""},
  };
  return cases;
}

const std::vector<FailureCase>& TemplateFitFailures() {
  static const std::vector<FailureCase> cases = {
      {"BallOfAnotherSize",
       [](const fs::path& data) {
         // Here the size is 128 by 128 at 24 bits; the next case turns to the depth, with 256 by
         // 256 pixels at 32 bits.
         WriteFile(data / "Qubrin/small.bmp", formats::EncodeBmp(Solid(128, 128, 1, 2, 3), 24));
       },
       Importing("small"), kRefused, "Qubrin/small.bmp", ""},
      {"BallOfAnotherDepth",
       [](const fs::path& data) {
         WriteFile(data / "Qubrin/deep.bmp", formats::EncodeBmp(Solid(256, 256, 1, 2, 3), 32));
       },
       Importing("deep"), kRefused, "Qubrin/deep.bmp", ""},
      {"BallThatIsNoBitmap",
       [](const fs::path& data) { WriteFile(data / "Qubrin/text.bmp", "not a picture at all"); },
       Importing("text"), kRefused, "Qubrin/text.bmp", ""},
      {"FolderInTheWorkFolder",
       [](const fs::path& data) {
         // The refusal names the folder, not the loose file beside it. The test that compares
         // snapshots needs both still there afterwards, so this check has to come before any
         // clearing.
         WriteFile(data / WorkFolder() / "0000.BMP", "left over");
         WriteFile(data / WorkFolder() / "extra" / "mine.txt", "the user's");
       },
       Importing("aurora"), kRefused, "velmora/extra", ""},
      {"FileInTheWorkFoldersPlace",
       [](const fs::path& data) { WriteFile(data / WorkFolder(), "a file"); }, Importing("aurora"),
       kRefused, "velmora", ""},
  };
  return cases;
}

}  // namespace kestrova::testing
