// Every sentence that the engine's failures give the user, word for word: the one place where
// the tests keep the wording. Every other test tells a failure by its kind and the file or tool
// that it concerns (Outcome::failure, file, tool).

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "add_ball.h"
#include "demo_data_folder.h"
#include "failure_cases.h"
#include "folder_lock.h"
#include "install.h"
#include "layout.h"
#include "script_tool.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::FailureCase;
using testing::ImportOf;
using testing::kWaits;
using testing::TempFolder;
using testing::WriteFile;

constexpr std::string_view kUnchanged = "; no game file was changed.";

// A path of the data folder as the sentences quote it, with the platform's separator.
std::string Q(std::string_view windowsText) {
  return Quoted(PathFromWindowsText(windowsText));
}

// The sentences of the failure cases (failure_cases.h) by name, each before "; no game file was
// changed.".
const std::map<std::string, std::string>& CaseSentences() {
  static const std::map<std::string, std::string> sentences = {
      {"EmptyBallName", "No ball name was given"},
      {"UnknownBallName", "The ball bitmap " + Q("Qubrin/Red Star.bmp") + " does not exist"},
      {"NameWithSlash",
       "The ball name '../Qubrin/aurora' holds '/', '\\' or a NUL character, but a ball name can "
       "only name a bitmap in the ball folder 'Qubrin'"},
      {"NameWithBackslash",
       "The ball name 'model\\x' holds '/', '\\' or a NUL character, but a ball name can only name "
       "a bitmap in the ball folder 'Qubrin'"},
      {"NameWithNul",
       "The ball name 'aurora\\0x' holds '/', '\\' or a NUL character, but a ball name can only "
       "name a bitmap in the ball folder 'Qubrin'"},
      {"IdOutOfRange", "'15' is not a ball ID, which is one of 0 to 14"},
      {"MissingTemplate", "The template archive 'velmora.fsh' does not exist"},
      {"MissingModel", "The ball model file " +
                           Q("Qubrin/model/ballhud____model311279296875__5.o") + " does not exist"},
      {"TargetIsAFolder",
       "The game's file 'ball____model58__7.o' is a folder, so it cannot be replaced"},
      {"BackupIsAFolder", "The backup " + Q("Qubrin/backup/ball____model58__7.o") +
                              " is a folder, so the game's own file cannot be kept there"},
      {"BackupFolderIsAFile", "The backup folder " + Q("Qubrin/backup") +
                                  " is not a folder, so the game's own files cannot be kept there"},
      {"NoFshTool",
       "The FSH tool fshtoolVM.exe was not found in the game's data folder or on PATH"},
      {"FshToolExitsNonZero",
       "The template archive 'velmora.fsh' could not be unpacked: fshtoolVM.exe ended with code 3"},
      {"FshToolCrashes",
       "The template archive 'velmora.fsh' could not be unpacked: fshtoolVM.exe was ended by "
       "signal 11 (Segmentation fault)"},
      {"FshToolOutlastsItsWaits",
       "The template archive 'velmora.fsh' could not be unpacked: fshtoolVM.exe did not finish "
       "within 8 seconds and was stopped"},
      {"FshToolUnpacksNothing", "fshtoolVM.exe did not write " + Q("velmora/0000.bmp") +
                                    " when it unpacked the template archive 'velmora.fsh'"},
      {"RepackFails", "The template archive 'velmora.fsh' could not be rebuilt with " +
                          Q("Qubrin/Aurora.bmp") + ": fshtoolVM.exe ended with code 4"},
      {"RepackOutlastsItsWaits",
       "The template archive 'velmora.fsh' could not be rebuilt with " + Q("Qubrin/Aurora.bmp") +
           ": fshtoolVM.exe did not finish within 8 seconds and was stopped"},
      {"FshToolUnpacksAnEmptyPicture",
       "fshtoolVM.exe left " + Q("velmora/0000.bmp") +
           " empty when it unpacked the template archive 'velmora.fsh'"},
      {"RepackRewritesNothing",
       "The template archive 'velmora.fsh' could not be rebuilt with " + Q("Qubrin/Aurora.bmp") +
           ": fshtoolVM.exe ended with code 0, but the template archive 'velmora.fsh' it left was "
           "not rebuilt: it is byte for byte the template as it was before"},
      {"RepackWritesTheOldBytesAgain",
       "The template archive 'velmora.fsh' could not be rebuilt with " + Q("Qubrin/Aurora.bmp") +
           ": fshtoolVM.exe ended with code 0, but the template archive 'velmora.fsh' it left was "
           "not rebuilt: it is byte for byte the template as it was before"},
      {"RepackBuildsAnotherPicture",
       "The template archive 'velmora.fsh' could not be rebuilt with " + Q("Qubrin/Aurora.bmp") +
           ": fshtoolVM.exe ended with code 0, but the template archive 'velmora.fsh' it left was "
           "rebuilt with another picture than " +
           Q("Qubrin/Aurora.bmp")},
      {"RepackLeavesAnEmptyArchive",
       "The template archive 'velmora.fsh' could not be rebuilt with " + Q("Qubrin/Aurora.bmp") +
           ": fshtoolVM.exe ended with code 0, but the template archive 'velmora.fsh' it left is "
           "empty"},
      {"RepackLeavesACutArchive",
       "The template archive 'velmora.fsh' could not be rebuilt with " + Q("Qubrin/Aurora.bmp") +
           ": fshtoolVM.exe ended with code 0, but the template archive 'velmora.fsh' it left is "
           "cut short (its header gives 266304 bytes, the file has 5000)"},
      {"TemplateIsNoArchive",
       "The template archive 'velmora.fsh' is not an FSH archive (it does not start with "
       "\"SHPI\")"},
      {"NoArchiveTool",
       "The archive tool fifaFS.exe was not found in the game's data folder or on PATH"},
      {"MissingScript", "The archive tool's script 'pilka7.txt' for ball ID 7 does not exist"},
      {"RestoreWithoutArchiveTool",
       "The archive tool fifaFS.exe was not found in the game's data folder or on PATH"},
      {"RestoreWithoutScript",
       "The archive tool's script 'pilka7.txt' for ball ID 7 does not exist"},
      {"MissingBackup", "The backup " + Q("Qubrin/backup/ball____model58__7.o") +
                            " does not exist, so ball ID 7 cannot be restored"},
      {"RestoreIdOutOfRange", "'07' is not a ball ID, which is one of 0 to 14"},
      {"RestoreTargetIsAFolder",
       "The game's file 'ballhud____model311279296875__3.o' is a folder, so it cannot be replaced"},
      {"BallOfAnotherSize",
       Q("Qubrin/small.bmp") +
           " is 128 × 128 pixels, but the template's picture is 256 × 256; the FSH tool takes "
           "only a picture of the template's size"},
      {"BallOfAnotherDepth",
       Q("Qubrin/deep.bmp") +
           " has 32 bits a pixel, but the FSH tool takes only a 24-bit bitmap for the template's "
           "picture"},
      {"BallThatIsNoBitmap",
       "The ball bitmap " + Q("Qubrin/text.bmp") +
           " is not a Windows bitmap (it does not start with \"BM\"), so the FSH tool cannot "
           "take it"},
      {"FolderInTheWorkFolder",
       "The FSH tool's work folder 'velmora' holds the folder " + Q("velmora/extra") +
           ", but the FSH tool unpacks the template only into an empty folder; move that folder "
           "out of it"},
      {"FileInTheWorkFoldersPlace",
       "The FSH tool's work folder 'velmora' is not a folder, but the FSH tool unpacks the "
       "template only into an empty folder; remove or rename it"},
  };
  return sentences;
}

std::vector<FailureCase> AllCases() {
  std::vector<FailureCase> cases = testing::UnchangedFailures();
  for (const FailureCase& c : testing::TemplateFitFailures())
    cases.push_back(c);
  return cases;
}

TEST(FailureSentences, EachCaseHasOneAndEachNamesACase) {
  std::set<std::string> names;
  for (const FailureCase& c : AllCases())
    EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
  std::set<std::string> worded;
  for (const auto& [name, sentence] : CaseSentences())
    worded.insert(name);
  EXPECT_EQ(worded, names);
}

class CaseSentence : public ::testing::TestWithParam<FailureCase> {
 protected:
  void SetUp() override {
    if (GetParam().shellTool) {
      KESTROVA_SKIP_ON_WINDOWS("a shell script stands in for the tool");
    }
    testing::LayOutDemo(data_.path());
  }
  TempFolder data_;
};

TEST_P(CaseSentence, IsWordForWord) {
  const FailureCase& c = GetParam();
  c.prepare(data_.path());
  std::vector<InstallStep> steps;
  const Outcome outcome = c.run(data_.path(), &steps);
  const auto sentence = CaseSentences().find(c.name);
  ASSERT_NE(sentence, CaseSentences().end()) << c.name;
  EXPECT_EQ(outcome.message, sentence->second + std::string(kUnchanged));
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseSentence, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestrova
