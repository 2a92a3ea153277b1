// The windows' own texts: the error box's full stop, the step texts, the preview's error
// sentences, the sentences that give an address that could not be opened and those for a
// command line that the program does not take.

#include <gtest/gtest.h>

#include <string>

#include "start_folder.h"
#include "texts.h"

namespace kestrova::window {
namespace {

TEST(TextsTest, TheErrorBoxAddsAFullStopAfterCharactersBeyondIt) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"Bitmap image is not valid", "Bitmap image is not valid."},
      {"Done!", "Done!"},
      {"Ends with a stop.", "Ends with a stop."},
      {"Cannot open file \"x\". No such file or directory",
       "Cannot open file \"x\". No such file or directory."},
      {"Ends in a digit 7", "Ends in a digit 7."},
      {"Ends in a comma,", "Ends in a comma,"},
      {"Ends in \xc3\xa9", "Ends in \xc3\xa9."},  // é comes after the full stop
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithFullStop(c.text), c.shown) << c.text;
}

TEST(TextsTest, StepTexts) {
  const struct {
    InstallStep step;
    const char* text;
  } cases[] = {
      {InstallStep::Checking, "Checking the files\u2026"},
      {InstallStep::Unpacking, "Unpacking the template\u2026"},
      {InstallStep::Repacking, "Packing the ball into the template\u2026"},
      {InstallStep::InstallingFiles, "Installing the files for ID 12\u2026"},
      {InstallStep::RunningArchiveTool, "Running the archive tool\u2026"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepText(c.step, "12"), c.text);
}

TEST(TextsTest, PreviewErrors) {
  EXPECT_EQ(CannotOpenFileError("/data/Qubrin/screens/noball.bmp", "No such file or directory"),
            "Cannot open file \"/data/Qubrin/screens/noball.bmp\". No such file or directory");
  EXPECT_EQ(WithFullStop(kInvalidBitmapError), "Bitmap image is not valid.");
  // A folder's error wins over the reason that opening it gave; a file that opened holds no
  // picture.
  const std::string path = "/data/Qubrin/screens";
  EXPECT_EQ(PreviewError(path, true, "Is a directory"),
            "Cannot open file \"/data/Qubrin/screens\". It is a folder");
  EXPECT_EQ(PreviewError(path, false, "Permission denied"),
            "Cannot open file \"/data/Qubrin/screens\". Permission denied");
  EXPECT_EQ(PreviewError(path, false, std::nullopt), "Bitmap image is not valid");
}

TEST(TextsTest, AnAddressThatCouldNotBeOpenedIsGivenInOneSentence) {
  EXPECT_EQ(MailLink(), "mailto:tarnwick@tarnwick.example.net");
  for (const auto& [sentence, address] :
       {std::pair{WebSiteNotOpenedMessage(), std::string(kWebAddress)},
        std::pair{MailNotStartedMessage(), std::string(kMailAddress)}}) {
    EXPECT_NE(sentence.find(address), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find('\n'), std::string::npos) << sentence;
    // The address ends the sentence, so that a copied address has nothing stuck to it.
    EXPECT_TRUE(sentence.ends_with(" " + address)) << sentence;
  }
  EXPECT_EQ(MainWindowCaption(), "Kestrova 2005 by Tarnwick https://tarnwick.example.net/");
}

TEST(TextsTest, ACommandLineThatIsNotTaken) {
  EXPECT_EQ(UnknownArgumentText("--bogus"),
            "kestrova: unknown argument '--bogus' (it takes --data-dir DIR or --help).");
  EXPECT_EQ(UnknownArgumentText("/games/fifa"),
            "kestrova: unknown argument '/games/fifa' (it takes --data-dir DIR or --help).");
  EXPECT_EQ(DataDirProblemText(DataDirWord::NoFolder), "kestrova: --data-dir needs a folder.");
  EXPECT_EQ(DataDirProblemText(DataDirWord::GivenTwice), "kestrova: --data-dir is given twice.");
}

}  // namespace
}  // namespace kestrova::window
