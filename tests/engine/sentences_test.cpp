// Every sentence that the engine's failures give the user, word for word: the one place where
// the tests keep the wording. Every other test tells a failure by its kind and the file or tool
// that it concerns (Outcome::failure, file, tool).

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "add_ball.h"
#include "command_line.h"
#include "demo_data_folder.h"
#include "failure_cases.h"
#include "files.h"
#include "folder_lock.h"
#include "fsh_picture.h"
#include "install.h"
#include "journal.h"
#include "layout.h"
#include "locked_file.h"
#include "refused_pictures.h"
#include "runner.h"
#include "script_tool.h"
#include "sentences.h"
#include "small_disk.h"
#include "special_file.h"
#include "status.h"
#include "test_support.h"
#include "text.h"

#ifdef _WIN32
#include "win_error.h"
#endif

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::FailureCase;
using testing::ImportOf;
using testing::kWaits;
using testing::TempFolder;
using testing::WriteFile;

// Starts with "; " and ends with the full stop, so it is joined straight onto a clause that has
// neither: "No ball name was given" becomes "No ball name was given; no game file was changed." It
// is a string_view, which std::string's + does not take, so the tests wrap it in std::string(...)
// before they join it.
constexpr std::string_view kUnchanged = "; no game file was changed.";

// A path of the data folder as the sentences quote it, with the platform's separator.
std::string Q(std::string_view windowsText) {
  // The tables write such a path with '/', as in "Qubrin/Red Star.bmp", and the conversion gives
  // it the separator of the platform that the test runs on. A name without a folder, such as
  // 'velmora.fsh', reads the same everywhere and is written out in the expected text.
  return Quoted(PathFromWindowsText(windowsText));
}

// The sentences of the failure cases (failure_cases.h) by name, each before "; no game file was
// changed.".
const std::map<std::string, std::string>& CaseSentences() {
  // Built once, on the first call, and shared by all later ones. The key is the case's name
  // exactly as FailureCase::name gives it, since IsWordForWord looks the sentence up by it. Keep
  // the keys unique: a map made from a list that holds a key twice keeps one of the two entries
  // without any error, and the other sentence would never be compared.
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
  // A reference to the one static map, so iterators from separate calls belong to the same
  // container. IsWordForWord relies on this when it compares a find() from one call with the end()
  // of another; a map returned by value would make that comparison invalid.
  return sentences;
}

// The one list of cases behind both the parameterised tests and the check that cases and sentences
// match, so that a case cannot be in one of them and be missed by the other. A new group of
// failure cases has to be appended here to be tested word for word.
std::vector<FailureCase> AllCases() {
  // The cases from both groups end up in one vector, so their names share one space: a
  // template-fit case may not take the name of a case in the first group, which
  // EachCaseHasOneAndEachNamesACase checks.
  std::vector<FailureCase> cases = testing::UnchangedFailures();
  for (const FailureCase& c : testing::TemplateFitFailures())
    cases.push_back(c);
  return cases;
}

// A name or a path in a sentence keeps the sentence on one line: NUL and the control characters
// are written out.
TEST(QuotedTextTest, WritesOutWhatWouldBreakTheLine) {
  // The text is a std::string and not a C string because one of the cases holds a NUL, at which a
  // C string would end.
  struct Case {
    std::string text;
    std::string shown;
  };
  // The length 8 in the NUL case counts "aurora" (6), the NUL and the 'x'; without it the text
  // would stop after "aurora". The blank after \x07 belongs to the case too: a hex escape takes in
  // all hex digits that follow, so "\x07del" would swallow "de". Newline, return, tab and NUL come
  // out with their short escapes, the other control characters and DEL as \x with two digits, and
  // the bytes of a UTF-8 letter pass through as they are.
  const std::vector<Case> cases = {
      {"Qubrin/red star.bmp", "'Qubrin/red star.bmp'"},
      {"red\nstar", "'red\\nstar'"},
      {"a\rb\tc", "'a\\rb\\tc'"},
      {std::string("aurora\0x", 8), "'aurora\\0x'"},
      {"bell\x07 del\x7f", "'bell\\x07 del\\x7f'"},
      {"\xc3\xa9t\xc3\xa9", "'\xc3\xa9t\xc3\xa9'"},
  };
  // The message on a failure is the escaped form, as the raw text holds the very characters that
  // would break up the test's output.
  for (const Case& c : cases)
    EXPECT_EQ(QuotedText(c.text), c.shown) << c.shown;
}

// Guards the table in both directions. A failure case added without a sentence leaves a name in
// `names` alone, and a sentence whose case was renamed or removed leaves one in `worded` alone;
// either makes the sets differ. Comparing the sets and not their sizes lets the failure show which
// name is the odd one, and catches a rename, which leaves the sizes equal.
TEST(FailureSentences, EachCaseHasOneAndEachNamesACase) {
  std::set<std::string> names;
  // insert() gives back false in `second` when the name is in the set already. Two cases of one
  // name would share one sentence in the map and would also clash as names of the parameterised
  // tests, so a repeat is reported here by name; the set alone would hide it.
  for (const FailureCase& c : AllCases())
    EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
  // Collects the map's keys alone; the sentences themselves are compared by the parameterised
  // test, one case at a time.
  std::set<std::string> worded;
  for (const auto& [name, sentence] : CaseSentences())
    worded.insert(name);
  EXPECT_EQ(worded, names);
}

// GoogleTest makes a new fixture object for each case, so each one gets a temporary folder of its
// own and can damage it without touching the next case. SetUp fills the folder with the demo data,
// the test body then lets the case spoil it and runs the case on it.
class CaseSentence : public ::testing::TestWithParam<FailureCase> {
 protected:
  void SetUp() override {
    // The check stands in SetUp because GoogleTest does not run the test body after a skip there.
    // A case without the shellTool mark needs no script in the place of a tool and runs on Windows
    // as well.
    if (GetParam().shellTool) {
      KESTROVA_SKIP_ON_WINDOWS("a shell script stands in for the tool");
    }
    // Has to be done before the body runs: the case's prepare() starts from a complete data folder
    // and changes what the case is about, so that the failure has that one cause.
    testing::LayOutDemo(data_.path());
  }
  // A member and not a local of SetUp, so that the folder lasts through the test body; it goes
  // with the fixture object.
  TempFolder data_;
};

// The order is prepare, run, compare: prepare() brings the demo folder into the state that makes
// the case fail, run() makes the import or restore on it, and the message is held against the
// table's sentence with the common ending. A case that did not fail would show here too, since its
// message would not end in "no game file was changed."
TEST_P(CaseSentence, IsWordForWord) {
  const FailureCase& c = GetParam();
  c.prepare(data_.path());
  // run() takes a place for the steps; this test looks at the message alone and leaves them
  // unread.
  std::vector<InstallStep> steps;
  const Outcome outcome = c.run(data_.path(), &steps);
  const auto sentence = CaseSentences().find(c.name);
  // Has to be an ASSERT: the next line reads through the iterator, which must not happen when it
  // is the map's end. A case without a sentence therefore stops here with its name.
  ASSERT_NE(sentence, CaseSentences().end()) << c.name;
  // The table leaves the ending out, so it is added for each case here. For "EmptyBallName" the
  // expected message is "No ball name was given; no game file was changed."
  EXPECT_EQ(outcome.message, sentence->second + std::string(kUnchanged));
}

// The cases become tests named such as Cases/CaseSentence.IsWordForWord/NoFshTool, so a single one
// can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, CaseSentence, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           // The case's name is used as it is, so it has to keep GoogleTest's rule
                           // for parameter names: letters and digits without blanks or
                           // punctuation, and no name twice.
                           return std::string(info.param.name);
                         });

// The sentences of failures that need a folder of their own, each from the demo data folder.
class FolderSentences : public testing::DemoDataFolderTest {
 protected:
  // Puts the tests' own kWaits in place of RestoreBall's default for the third argument, so that
  // the waits on the tools are those that the other tests use.
  Outcome Restore(BallId id) { return RestoreBall(data_.path(), id, {kWaits, {}}); }
};

// The lock is taken in this same process and held to the end of the test, so the import, the
// restore and the addition each have to be refused by a lock that their own process holds, not
// only by one of another program.
TEST_F(FolderSentences, AnotherRunHoldsTheDataFolder) {
  const FolderLock held(data_.path());
  // Nothing below means anything without the lock: the calls would simply import and restore the
  // ball. An ASSERT therefore ends the test here and shows what kept the lock from being taken.
  ASSERT_EQ(held.state(), FolderLock::State::Held) << held.problem();
  // The sentence is written out and the engine's constant compared with it. Using kBusyMessage as
  // the expected text would let a changed wording pass unnoticed.
  const std::string busy =
      "Another import or restore is running in this data folder; no game file was changed.";
  EXPECT_EQ(kBusyMessage, busy);
  EXPECT_EQ(ImportOf(data_.path(), "aurora", "7").message, busy);
  EXPECT_EQ(Restore("7").message, busy);
  // An addition has a sentence of its own: it counts an addition among the runs that may hold the
  // lock, and it ends with "nothing was written", as an addition writes to the ball folder and
  // does not replace the files of a ball ID.
  const std::string addBusy =
      "Another import, restore or addition is running in this data folder; nothing was written.";
  EXPECT_EQ(kAddBusyMessage, addBusy);
  EXPECT_EQ(AddBall(data_.path(), data_ / "Qubrin/Aurora.bmp", "new ball").message, addBusy);
}

// The archive tool runs last, when the files of the ball ID are already in place. Its failure
// therefore must not end with "no game file was changed": the sentence says that the files were
// installed or put back, and that the game has not taken them in.
TEST_F(FolderSentences, TheArchiveToolFailsWithTheFilesInPlace) {
  KESTROVA_SKIP_ON_WINDOWS("a shell script stands in for the tool");
  // The whole tool is a script that ends with code 2, which the sentence passes on as "fifaFS.exe
  // ended with code 2".
  testing::InstallScriptTool(data_.path(), "fifaFS.exe", "exit 2");
  EXPECT_EQ(ImportOf(data_.path(), "aurora", "7").message,
            "The files for ball ID 7 were installed, but the archive tool failed: fifaFS.exe "
            "ended with code 2; the game has not taken them in.");
  // Runs in the folder that the import above has just changed, and meets the same failing tool.
  // The two sentences differ in what was done with the files, "were installed" against "were put
  // back".
  EXPECT_EQ(Restore("7").message,
            "The files for ball ID 7 were put back, but the archive tool failed: fifaFS.exe "
            "ended with code 2; the game has not taken them in.");
}

// Both journals are refused before anything is put back, and for different reasons: the first has
// no closing "end" line, so it may have been cut off while it was written; the second is whole,
// but names a file outside the data folder. Following that name would let a damaged journal move
// files anywhere.
TEST_F(FolderSentences, ADamagedJournal) {
  const struct {
    const char* journal;
    std::string wrong;  // what the sentence says is wrong with it
  } cases[] = {
      {"kestrova-journal 3\nrun import 7\nrecord installed aurora\n", "it is not a whole journal"},
      {"kestrova-journal 3\nrun import 7\nrecord installed aurora\n"
       "file ../outside .kestrova-0000000000000000.tmp -\nend\n",
       "line 4 names files that are not the run's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.journal);
    // Replaces the journal of the round before, so the second case does not depend on what the
    // first one left.
    WriteFile(data_ / ".kestrova-journal", c.journal);
    const std::string sentence =
        "The journal '.kestrova-journal' of an import or restore that did not finish is damaged "
        "(" +
        c.wrong +
        "), so its ball's files cannot be put back as they were; delete it and restore the ball "
        "ID it names; no game file was changed.";
    // The import looks for an unfinished run before its own work and gives the same sentence as a
    // direct call of the recovery. The second call also shows that the refusal leaves the journal
    // where it was: had the import deleted it, the recovery would have nothing to complain about.
    EXPECT_EQ(ImportOf(data_.path(), "aurora", "7").message, sentence);
    EXPECT_EQ(RecoverUnfinishedWork(data_.path()).message, sentence);
  }
}

// Two things go wrong in a row: the repack destroys the template, and the template cannot be put
// back over what the repack left. The message has to carry both, and then tell the user where the
// good copy is and what to rename it to, as the program cannot mend this by itself.
TEST_F(FolderSentences, TheTemplateCannotBePutBack) {
  KESTROVA_SKIP_ON_WINDOWS("a shell script stands in for the tool");
  // As it ends, the script deletes the archive and makes a folder of the same name with a file in
  // it. A file cannot be renamed over a folder, and the file inside keeps the folder from being
  // removed as an empty one, so the way back to the old template is blocked.
  testing::InstallScriptTool(
      data_.path(), "fshtoolVM.exe",
      testing::RepackEndsWith("rm velmora.fsh && mkdir velmora.fsh && touch velmora.fsh/x"));
  // The path 'Qubrin/Aurora.bmp' is written out with '/', without Q(): this test is skipped on
  // Windows, so the separator is known.
  EXPECT_EQ(ImportOf(data_.path(), "aurora", "7").message,
            "The template archive 'velmora.fsh' could not be rebuilt with 'Qubrin/Aurora.bmp': "
            "fshtoolVM.exe ended with code 0, but the template archive 'velmora.fsh' it left could "
            "not be read: it is a folder; it could not be put back as it was, and the template as "
            "it was is kept in '.kestrova-template.kept': rename it to 'velmora.fsh' by hand; no "
            "game file was changed.");
}

// A disk that runs full while the four files are staged: the first copy cannot be written.
TEST(FullDiskSentence, NamesTheCopyAndTheSystemsReason) {
  // A small file system of its own, so that the disk can be filled to the last byte without harm
  // to the machine's own. The data folder is the root of that disk.
  testing::SmallDisk disk(32 * 1024 * 1024);
  // Mounting a disk may not be possible where the tests run. The test is then skipped with the
  // reason, and does not count as failed.
  if (!disk.mounted())
    GTEST_SKIP() << disk.whyNot();
  const fs::path data = disk.path();
  // LayOutDemo reports a failure from inside a function, where an ASSERT ends that function and
  // not the test. The wrapper ends the test as well, so it does not go on with half a data folder.
  ASSERT_NO_FATAL_FAILURE(testing::LayOutDemo(data));
  // The script fills the disk when the repack is over. The unpacking and rebuilding have had their
  // room by then, and the first write that finds none is the staged copy of the texture archive.
  // Filling the disk earlier would bring another sentence, about the tool.
  testing::InstallScriptTool(data, "fshtoolVM.exe", testing::kFillsTheDiskAsTheRepackEnds);
  // The copy is named by its source and by the file it is to replace, as the staged file itself
  // has a name that would tell the user nothing. The message still ends with "no game file was
  // changed", as staging comes before the first replacement.
  EXPECT_EQ(ImportOf(data, "aurora", "7").message,
            "Could not write a copy of 'velmora.fsh' beside " +
                Quoted(TargetPath(PerIdFile::Texture, "7")) +
                ": No space left on device; no game file was changed.");
}

// A game file that the platform keeps from being replaced: the system's own reason follows.
TEST_F(FolderSentences, AGameFileThatCannotBeReplaced) {
  // Kept as text because the name is used twice: to find the file to lock, and inside the expected
  // sentence.
  const std::string target = Utf8FromPath(TargetPath(PerIdFile::Model58, "7"));
  testing::LockedFile lock(data_ / target, testing::RenameRefusingLock());
  // Not each platform or user can set such a lock. Without it the import would succeed, so the
  // test is skipped with the reason.
  if (!lock.locked())
    GTEST_SKIP() << lock.whyNot();
  const Outcome outcome = ImportOf(data_.path(), "aurora", "7");
  // The lock is taken off as soon as the import has returned, before the check, so that the
  // temporary folder can be removed whatever the check finds.
  lock.Unlock();
  // The start and the end are compared and the middle left open, as the system's reason between
  // them differs from platform to platform.
  EXPECT_TRUE(outcome.message.starts_with("Could not put the new '" + target + "' in place: ") &&
              outcome.message.ends_with("; no game file was changed."))
      << outcome.message;
}

// What is not a plain file where the program reads or keeps one (a named pipe, a link to a
// device, a folder, a link that leads nowhere), in the place of each file that an import or a
// restore reads, of the lock file, and of a picture to add. POSIX only: Windows makes none of
// these with a plain call.
TEST(SpecialFileSentences, SayWhatTheFileIs) {
  // Runs each kind of special file in the place of each file in the table. The expected message is
  // put together from three pieces, the words before the clause, the clause for the kind and the
  // words after it, so a new file or kind needs one row and not a sentence for each pair.
  KESTROVA_SKIP_ON_WINDOWS("named pipes and symbolic links are made on POSIX only");
  using testing::SpecialFile;
  // Two clauses for each kind, because the program opens some files through links and looks at
  // others without following them. A link to a device is "a device" in the first case and "a
  // symbolic link" in the second; a pipe and a folder read the same both ways.
  struct KindWords {
    SpecialFile kind;
    const char* clause;      // what the file is, links followed
    const char* linkClause;  // what it is where links are not followed
  };
  const KindWords kinds[] = {
      {SpecialFile::NamedPipe, "is a named pipe, not a file", "is a named pipe, not a file"},
      {SpecialFile::DeviceLink, "is a device, not a file", "is a symbolic link, not a file"},
      {SpecialFile::Folder, "is a folder, not a file", "is a folder, not a file"},
      {SpecialFile::DanglingLink, "is a symbolic link that leads nowhere",
       "is a symbolic link, not a file"},
  };
  const std::string unchanged(kUnchanged);
  // Shared by the files that the program itself writes: the install record and the lock file. The
  // user can delete those without loss, which is not so for the ball, the template or a backup,
  // whose sentences do not advise it.
  const std::string plain = ", where the program keeps a plain file; delete it";
  // One row for each place. `file` is relative to the data folder, and `restore` says which call
  // reads it: the script and the backup are tested through a restore, and the install record
  // through both calls in two rows. The defaults at the end fit the files that are read through
  // links, so the rows for those need not name them.
  struct FileWords {
    const char* what;
    fs::path file;
    bool restore;
    std::string before;  // the sentence up to the clause
    std::string after;   // and after it
    bool linksFollowed = true;
    bool onlyPipesAndDevices = false;  // a record that cannot be written is only a note
  };
  // The last two columns, traced: the journal has linksFollowed false, so with a link that leads
  // nowhere its clause is "is a symbolic link, not a file", and the whole reads "The journal
  // '.kestrova-journal' is a symbolic link, not a file, where the program keeps a plain file; no
  // run left it, delete it; no game file was changed." The ball in the same state "is a symbolic
  // link that leads nowhere".
  const FileWords files[] = {
      {"the ball", BallBitmapPath("Aurora"), false,
       "The ball bitmap " + Quoted(BallBitmapPath("Aurora")) + " ", unchanged},
      {"the template", TemplateArchive(), false,
       "The template archive " + Quoted(TemplateArchive()) + " ", unchanged},
      {"a model file", ModelSourcePath(PerIdFile::BallHud), false,
       "The ball model file " + Quoted(ModelSourcePath(PerIdFile::BallHud)) + " ", unchanged},
      {"the script", PathFromUtf8(ScriptName("7")), true,
       "The archive tool's script " + Quoted(PathFromUtf8(ScriptName("7"))) + " for ball ID 7 ",
       unchanged},
      {"a backup", BackupPath(PerIdFile::Model58, "7"), true,
       "The backup " + Quoted(BackupPath(PerIdFile::Model58, "7")) + " ",
       ", so ball ID 7 cannot be restored" + unchanged},
      {"the install record for an import", InstallRecordFile(), false,
       "The install record " + Quoted(InstallRecordFile()) + " ", plain + unchanged, true, true},
      {"the install record for a restore", InstallRecordFile(), true,
       "The install record " + Quoted(InstallRecordFile()) + " ", plain + unchanged, true, true},
      {"the journal", JournalFile(), false, "The journal " + Quoted(JournalFile()) + " ",
       ", where the program keeps a plain file; no run left it, delete it" + unchanged, false},
      {"the lock file", LockFile(), false,
       "Could not make sure that no other import or restore runs in the data folder: the lock "
       "file " +
           Quoted(LockFile()) + " ",
       plain + unchanged, false},
  };
  // Nine files by four kinds give 36 pairs; the two rows of the install record leave out the
  // folder and the link that leads nowhere, so 32 runs remain.
  for (const FileWords& f : files) {
    for (const KindWords& k : kinds) {
      // With a folder or a link to nothing in its place, the record does not stop the run, and
      // there is no refusal to compare. A pipe or a device does stop it.
      if (f.onlyPipesAndDevices && k.kind != SpecialFile::NamedPipe &&
          k.kind != SpecialFile::DeviceLink)
        continue;
      SCOPED_TRACE(std::string(f.what) + " as a " + NameOf(k.kind));
      // A new folder for each pair. A special file left from the round before would stop the next
      // run in its place, with the wrong sentence.
      TempFolder data;
      testing::LayOutDemo(data.path());
      // Comes after the demo is laid out, as the special file takes the place of a file that the
      // demo may have put there.
      MakeSpecialFile(data / f.file, k.kind);
      const Outcome outcome =
          f.restore ? RestoreBall(data.path(), "7") : ImportOf(data.path(), "aurora", "7");
      // linksFollowed picks between the two clauses, and that is the one difference that the kind
      // makes; the words before and after depend on the file alone.
      EXPECT_EQ(outcome.message, f.before + (f.linksFollowed ? k.clause : k.linkClause) + f.after);
    }
  }
  // A picture to add, as the bitmap or as the screenshot; a folder keeps the sentence that it
  // always had.
  for (const KindWords& k : kinds) {
    // Each kind is tried twice, first as the bitmap and then as the screenshot, against the same
    // folders. This works because a refused addition writes nothing, so the second call finds the
    // data folder as the first one did.
    SCOPED_TRACE(std::string("a picture to add as a ") + NameOf(k.kind));
    TempFolder data;
    TempFolder pictures;
    testing::LayOutDemo(data.path());
    const fs::path odd = pictures / "odd.bmp";
    MakeSpecialFile(odd, k.kind);
    // The folder is the exception to the clauses above: an addition says "is a folder" and leaves
    // out "not a file". The links are followed here, so the other kinds take `clause`.
    const std::string clause = k.kind == SpecialFile::Folder ? "is a folder" : k.clause;
    // No name is given, so the ball would be named after the file, "odd". The picture is refused
    // for what it is, and the sentence ends with "nothing was written", the ending of an addition.
    EXPECT_EQ(AddBall(data.path(), odd, std::nullopt).message,
              "The bitmap " + Quoted(odd) + " " + clause + "; nothing was written.");
    AddBallOptions options;
    options.screenshot = odd;
    // The bitmap is a good one from the demo's ball folder and the ball gets the unused name "new
    // ball", so the screenshot is the one thing left to refuse.
    EXPECT_EQ(AddBall(data.path(), data / BallBitmapPath("Aurora"), "new ball", options).message,
              "The screenshot " + Quoted(odd) + " " + clause + "; nothing was written.");
  }
}

// A journal that someone wrote by hand, whose kept-aside file is a symbolic link: it is refused.
TEST(SpecialFileSentences, AJournalThatNamesALink) {
  // The journal below is right in all but one point, so that the refusal can come from nothing
  // else: a file that it says was kept aside is a link. Putting that "old content" back would move
  // a link into the game's folder in the place of a real file.
  KESTROVA_SKIP_ON_WINDOWS("symbolic links are made on POSIX only");
  TempFolder data;
  testing::LayOutDemo(data.path());
  const std::string kept = ".kestrova-00000000000000aa.tmp";
  // The link's target is never made. What counts is the entry itself, which is looked at without
  // following it, so the sentence says "a symbolic link" and not that the file is missing.
  fs::create_symlink(data / "nothing", data / kept);
  // Ends with a blank, so that the next field of the journal's line can be joined to it directly.
  const std::string fingerprint = "14 " + std::string(64, '0') + " ";
  std::string journal = "kestrova-journal 3\nrun import 7\nrecord original\n";
  // Writes a line for each file of the set, because a journal that names a part of it is refused
  // for that alone ("it does not name a whole set of files"). The texture's line carries the link
  // as its kept-aside file; the other lines have "-" in that place.
  for (const PerIdFile file : kPerIdFiles) {
    const std::string name = Utf8FromPath(TargetPath(file, "7"));
    journal +=
        file == PerIdFile::Texture
            ? "file " + fingerprint + ".kestrova-00000000000000cc.tmp " + kept + " " + name + "\n"
            : "file " + fingerprint + ".kestrova-00000000000000bb.tmp - " + name + "\n";
  }
  // The closing "end" line makes the journal a whole one. Without it the reader would stop at "it
  // is not a whole journal" and never come to the link.
  WriteFile(data / JournalFile(), journal + "end\n");
  EXPECT_EQ(ImportOf(data.path(), "aurora", "7").message,
            "The journal " + Quoted(JournalFile()) +
                " of an import or restore that did not finish is damaged (it names '" + kept +
                "', which is a symbolic link, not a file), so its ball's files "
                "cannot be put back as they were; delete it and restore the ball ID "
                "it names; no game file was changed.");
}

// A data folder that the program may not write to (made immutable, which holds for root too):
// the sentence of an import or a restore ends with what the user can do.
TEST(ProtectedFolderSentence, EndsWithWhatTheUserCanDo) {
  // The folder itself is made immutable, not its files: no new entry can be made in it and none
  // removed or renamed, which is what an import and a restore both need.
  TempFolder data;
  // The demo has to be in place before the lock, since nothing can be added to the folder
  // afterwards.
  testing::LayOutDemo(data.path());
  testing::LockedFile lock(data.path(), testing::FileLock::Immutable);
  if (!lock.locked())
    GTEST_SKIP() << lock.whyNot();
  // Both calls are made while the lock is on and their messages kept; the checks wait until it is
  // off.
  const Outcome imported = ImportOf(data.path(), "aurora", "7");
  const Outcome restored = RestoreBall(data.path(), "7", {kWaits, {}});
  // Has to come before the end of the test, as the temporary folder cannot be emptied while it is
  // immutable.
  lock.Unlock();
  // Starts with a blank because it is a second sentence, set behind the failure's own. The folder
  // is shown with its whole path here, as the user has to find it, while the files inside it are
  // named relative to it.
  const std::string advice = " The data folder " + Quoted(data.path()) +
                             " is protected against writing: run the program as administrator, "
                             "or copy the data folder to a place that you can write to and work "
                             "there.";
  // The ending is compared and not the failure before it, which names the first file that could
  // not be written and is not what this test is about.
  EXPECT_TRUE(imported.message.ends_with(advice)) << imported.message;
  EXPECT_TRUE(restored.message.ends_with(advice)) << restored.message;
}

// An addition to the ball folder refused: the picture, the name, or what is there already.
TEST_F(FolderSentences, AnAdditionRefused) {
  TempFolder pictures;  // the user's own folder, where the files to add come from
  testing::WriteRefusedPictures(pictures.path());
  // A screenshot without a ball bitmap of the same name. The last case needs it: adding a ball
  // "orphan" then gets past the check for a bitmap that is there already and is stopped by the
  // screenshot.
  WriteFile(data_ / ScreenshotPath("orphan"), testing::BitmapFile(2, 2, 24));
  // The user's pictures lie outside the data folder, so the sentences show them with their whole
  // path, which changes from run to run and is put in here.
  const auto q = [&](std::string name) { return Quoted(pictures / name); };
  // The size of the undamaged picture. The cut pictures are one byte short of it, so their
  // sentences give it and `good - 1` as the two numbers.
  const std::size_t good = testing::GoodPicture().size();

  struct Case {
    std::string bitmap;
    // No value and an empty text are two different cases: without a value the ball is named after
    // the file, while "" is a name that was given and is refused with "No ball name was given".
    std::optional<std::string> name;
    std::optional<std::string> screenshot;
    // The cases leave the common ending out; the loop adds it.
    std::string sentence;  // before "; nothing was written."
  };
  // The same PNG is told in two ways: as the ball it is decoded, so its damage is reported, while
  // as a screenshot it is refused for being a PNG at all. The name offered in place of one with
  // dots puts a blank for the dots inside and drops those at the end: 'my.ball' gives 'my ball',
  // 'v1..2.' gives 'v1 2'. The case "blue COMET" finds the demo's "Blue Comet", so names are
  // compared without regard to case, and the file is shown in its own spelling.
  const Case cases[] = {
      {"png.bmp",
       {},
       {},
       "The picture " + q("png.bmp") +
           " is a damaged PNG picture (Image not of any known type, or corrupt)"},
      {"jpeg.bmp",
       {},
       {},
       "The picture " + q("jpeg.bmp") +
           " is a damaged JPEG picture (Image not of any known type, or corrupt)"},
      {"text.bmp",
       {},
       {},
       "The bitmap " + q("text.bmp") + " is not a Windows bitmap (it does not start with \"BM\")"},
      {"empty.bmp", {}, {}, "The bitmap " + q("empty.bmp") + " is empty"},
      {"cut header.bmp",
       {},
       {},
       "The bitmap " + q("cut header.bmp") + " is cut short (it ends inside its header)"},
      {"cut pixels.bmp",
       {},
       {},
       "The bitmap " + q("cut pixels.bmp") + " is cut short (its header gives " +
           std::to_string(good) + " bytes, the file has " + std::to_string(good - 1) + ")"},
      {"lying size.bmp",
       {},
       {},
       "The bitmap " + q("lying size.bmp") +
           " is cut short (its header gives 70000 bytes, the file "
           "has " +
           std::to_string(good) + ")"},
      {"cut without size.bmp",
       {},
       {},
       "The bitmap " + q("cut without size.bmp") + " is cut short (its pixels end at byte " +
           std::to_string(good) + ", the file has " + std::to_string(good - 1) + ")"},
      {"strange header.bmp",
       {},
       {},
       "The bitmap " + q("strange header.bmp") +
           " has a damaged header (an info header of 99 bytes, which no kind of bitmap has)"},
      {"no width.bmp",
       {},
       {},
       "The bitmap " + q("no width.bmp") + " has a damaged header (a width of 0)"},
      {"pixels in header.bmp",
       {},
       {},
       "The bitmap " + q("pixels in header.bmp") +
           " has a damaged header (its pixels begin at byte 20, inside its headers)"},
      {"missing.bmp", {}, {}, "The bitmap " + q("missing.bmp") + " does not exist"},
      {"good.bmp",
       {},
       "png.bmp",
       "The screenshot " + q("png.bmp") + " is a PNG picture, not a Windows bitmap"},
      {"good.bmp",
       "a/b",
       {},
       "The ball name 'a/b' holds '/', '\\', ':' or a NUL character, but a ball name can only "
       "name a bitmap in the ball folder 'Qubrin'"},
      {"good.bmp",
       "a/\nb",
       {},
       "The ball name 'a/\\nb' holds '/', '\\', ':' or a NUL character, but a ball name can only "
       "name a bitmap in the ball folder 'Qubrin'"},
      {"good.bmp",
       "..\\up",
       {},
       "The ball name '..\\up' holds '/', '\\', ':' or a NUL character, but a ball name can only "
       "name a bitmap in the ball folder 'Qubrin'"},
      {"good.bmp",
       "C:ball",
       {},
       "The ball name 'C:ball' holds '/', '\\', ':' or a NUL character, but a ball name can only "
       "name a bitmap in the ball folder 'Qubrin'"},
      {"good.bmp", "", {}, "No ball name was given"},
      {"good.bmp",
       "my.ball",
       {},
       "The ball list could never show a ball named 'my.ball': it lists the files that fit "
       "\"*.bmp\", whose star ends at a name's first dot, so 'my.ball.bmp' does not fit; name it "
       "'my ball' instead"},
      // The name taken from the file's.
      {"my.ball.bmp",
       {},
       {},
       "The ball list could never show a ball named 'my.ball': it lists the files that fit "
       "\"*.bmp\", whose star ends at a name's first dot, so 'my.ball.bmp' does not fit; name it "
       "'my ball' instead"},
      {"good.bmp",
       "v1..2.",
       {},
       "The ball list could never show a ball named 'v1..2.': it lists the files that fit "
       "\"*.bmp\", whose star ends at a name's first dot, so 'v1..2..bmp' does not fit; name it "
       "'v1 2' instead"},
      {"good.bmp",
       "blue COMET",
       {},
       "The bitmap " + Quoted(BallBitmapPath("Blue Comet")) +
           " of the ball 'blue comet' is there already; give the new ball another name, or have "
           "it replaced"},
      {"good.bmp", "orphan", "good.bmp",
       "The screenshot " + Quoted(ScreenshotPath("orphan")) +
           " of the ball 'orphan' is there already; give the new ball another name, or have it "
           "replaced"},
  };
  // All cases share one data folder, which holds because each of them is refused and writes
  // nothing. An addition that went through by mistake would leave a ball behind and could change
  // what later cases report.
  for (const Case& c : cases) {
    // Traced by the sentence and not by the file, as many of the cases use the same "good.bmp".
    SCOPED_TRACE(c.sentence);
    const Outcome outcome =
        testing::AddFromPictures(data_.path(), pictures.path(), c.bitmap, c.name, c.screenshot);
    EXPECT_EQ(outcome.message, c.sentence + "; nothing was written.");
  }
}

// A ball name that Windows cannot hold, shown with its control characters written out.
TEST_F(FolderSentences, ABallNameThatWindowsCannotHold) {
  const fs::path good = data_ / "good.bmp";  // outside the ball folder, as a picture of the user's
  WriteFile(good, testing::BitmapFile(4, 4, 24));
  // The ending explains why the rule holds on each platform: a name that is fine on Linux would
  // still be lost to a Windows machine that shares the folder.
  const std::string tail =
      ", and the game's folder may be shared with Windows; give the ball another name; nothing was "
      "written.";
  // Begins with the quote that closes the one opened in the case, so " holds '*" and this text
  // give " holds '*', which Windows does not allow in a file name". The list in the parentheses is
  // the same for each character.
  const std::string character =
      "', which Windows does not allow in a file name (nor any of < > : \" / \\ | ? *)";
  // The character itself is not quoted here, as it cannot be seen; the name in front of the clause
  // shows it as an escape.
  const std::string control =
      " holds a control character, which Windows does not allow in a "
      "file name";
  const std::string device = " on Windows, which no file there can take, even with an extension";
  struct Case {
    std::string name;
    std::string sentence;  // the clause after the name
  };
  // One name may break two rules, and the order of the checks decides: "prn  " is reported for its
  // blanks at the end, not as the device PRN. A device is recognised in any case and named in
  // capitals, so "Nul" gives NUL and "lpt5" gives LPT5. The two bytes at the end of the last name
  // are a superscript one in UTF-8, which Windows takes as a digit after COM.
  const Case cases[] = {
      {"star*", " holds '*" + character},
      {"why?", " holds '?" + character},
      {"a|b", " holds '|" + character},
      {"say \"hi\"", " holds '\"" + character},
      {"<ball>", " holds '<" + character},
      {"a>b", " holds '>" + character},
      {"tab\there", control},
      {"line\nbreak", control},
      {"bell\x07", control},
      {"ball ", " ends with a blank, which Windows drops from a file name"},
      {"CON", " is the name of the device CON" + device},
      {"con", " is the name of the device CON" + device},
      {"Nul", " is the name of the device NUL" + device},
      {"prn  ", " ends with a blank, which Windows drops from a file name"},
      {"aux", " is the name of the device AUX" + device},
      {"COM1", " is the name of the device COM1" + device},
      {"com9", " is the name of the device COM9" + device},
      {"LPT1", " is the name of the device LPT1" + device},
      {"lpt5", " is the name of the device LPT5" + device},
      {"COM\xc2\xb9", " is the name of the device COM\xc2\xb9" + device},
  };
  for (const Case& c : cases) {
    // Escapes the three control characters used in the cases by hand, and does not call
    // QuotedText, so that the expected text does not come from the function that the sentence may
    // be built with. A new case with another control character needs a branch here.
    std::string shown;
    // Each branch gives a std::string, as the branches of a conditional need one common type.
    // "line\nbreak" comes out as line\nbreak on one line, with the backslash and the 'n' as two
    // characters.
    for (const char ch : c.name)
      shown += ch == '\t'     ? std::string("\\t")
               : ch == '\n'   ? std::string("\\n")
               : ch == '\x07' ? std::string("\\x07")
                              : std::string(1, ch);
    // The picture is a good one, so the name is the only thing to refuse.
    EXPECT_EQ(AddBall(data_.path(), good, c.name).message,
              "The ball name '" + shown + "'" + c.sentence + tail)
        << shown;
  }
}

// A ball of the name (in any case that the file system may fold) is in the ball folder already.
TEST_F(FolderSentences, ABallThatIsThereAlready) {
  const fs::path good = data_ / "good.bmp";
  WriteFile(good, testing::BitmapFile(4, 4, 24));
  // The first pair differs in letters outside ASCII, so a comparison that folds a to z alone would
  // miss it and write a second ball. The second pair is the plain case. On a file system that
  // tells the cases apart, both names could exist side by side, so the check cannot leave the
  // matter to the system.
  const struct {
    std::string existing;
    std::string added;
  } cases[] = {
      {"\xc5\xbc\xc3\xb3\xc5\x82w", "\xc5\xbb\xc3\x93\xc5\x81W"},  // żółw, ŻÓŁW
      {"Twin", "twin"},
  };
  for (const auto& c : cases) {
    // The existing ball has another size than the new picture; the addition is refused for the
    // name, whatever the two pictures hold.
    WriteFile(data_ / BallBitmapPath(c.existing), testing::BitmapFile(32, 3, 24));
    // The bitmap is shown in the spelling that the file has, and the ball in the given name after
    // AsciiLower: for the second pair, the file of "Twin" is there already "of the ball 'twin'".
    EXPECT_EQ(AddBall(data_.path(), good, c.added).message,
              "The bitmap " + Quoted(BallBitmapPath(c.existing)) + " of the ball '" +
                  AsciiLower(c.added) +
                  "' is there already; give the new ball another name, or have it replaced; "
                  "nothing was written.");
  }
}

// A bitmap compressed in a way that the game does not take.
TEST_F(FolderSentences, ACompressedBitmap) {
  // The kind in the sentence follows the compression number and not the bits a pixel: 4 is a JPEG
  // inside at 0 bits and at 24 bits alike. A number without a known meaning is still refused and
  // shown, as 99 is.
  const struct {
    const char* name;
    int bits;
    std::uint32_t compression;
    std::string kind;
  } cases[] = {
      {"rle eight", 8, 1, "run-length coded (RLE8), compression 1"},
      {"rle four", 4, 2, "run-length coded (RLE4), compression 2"},
      {"jpeg inside", 0, 4, "a JPEG picture inside, compression 4"},
      {"png inside", 0, 5, "a PNG picture inside, compression 5"},
      {"jpeg at 24 bits", 24, 4, "a JPEG picture inside, compression 4"},
      {"png at 24 bits", 24, 5, "a PNG picture inside, compression 5"},
      {"alpha bit fields", 32, 6, "bit fields with alpha, compression 6"},
      {"unknown", 24, 99, "of an unknown kind, compression 99"},
  };
  TempFolder pictures;
  for (const auto& c : cases) {
    // No name is passed to AddBall, so each ball would be named after its file. The names in the
    // table have no dots, which would bring the sentence about the ball list in place of this one.
    const fs::path file = pictures / (std::string(c.name) + ".bmp");
    WriteFile(file, testing::BitmapFile(4, 4, c.bits, 40, c.compression));
    // The sentence gives the kind in words and the number beside it, then says what is accepted.
    // Bit fields are accepted and bit fields with alpha are not, which is why the clause names
    // them.
    EXPECT_EQ(AddBall(data_.path(), file).message,
              "The bitmap " + Quoted(file) + " is compressed (" + c.kind +
                  "), but a ball's bitmap must be uncompressed or bit fields; nothing was "
                  "written.");
  }
}

// What is wrong with a bitmap, from the bitmap check's parts: the clause that follows the file's
// name in the sentences of an addition and an import.
TEST(CheckSentences, EachBitmapProblemFromItsParts) {
  using What = BitmapProblem::What;
  using Compression = BitmapProblem::Compression;
  // Several kinds of damage carry one number from the header, and they share the member `field`.
  // It is signed, so a width of -4 is reported as it stands. The other members keep their
  // defaults.
  const auto field = [](What what, std::int64_t value) {
    return BitmapProblem{.what = what, .field = value};
  };
  // Takes the kind and the number apart, because the number alone does not settle the kind: 4
  // stands for RLE24 in one case below and for a JPEG inside in another.
  const auto compressed = [](Compression compression, std::int64_t value) {
    return BitmapProblem{.what = What::Compressed, .field = value, .compression = compression};
  };
  // For what runs past the end of the file: `end` is where the header says that it ends,
  // `fileSize` what the file really has.
  const auto beyond = [](What what, std::uint64_t end, std::uint64_t fileSize) {
    return BitmapProblem{.what = what, .end = end, .fileSize = fileSize};
  };
  // FileReason is made from either of two things, what lies at the path in place of a file
  // (NotAFile) or the system's error code, and the clause differs: "is a named pipe, not a file"
  // against "could not be read: " with the system's words.
  const auto unreadable = [](FileReason reason) {
    return BitmapProblem{.what = What::Unreadable, .reason = std::move(reason)};
  };
  // Starts with the parenthesis that closes the one opened in the case's own text.
  const std::string mustBe = "), but a ball's bitmap must be uncompressed or bit fields";
  // The clause has no file name and no full stop, so it fits behind "The ball bitmap 'x' " as well
  // as "The bitmap 'x' ". The end of UINT64_MAX checks that the largest value is printed in full
  // and unsigned, 18446744073709551615, and not as a negative number.
  const struct {
    BitmapProblem problem;
    std::string clause;
  } cases[] = {
      {{.what = What::Empty}, "is empty"},
      {{.what = What::Png}, "is a PNG picture, not a Windows bitmap"},
      {{.what = What::Jpeg}, "is a JPEG picture, not a Windows bitmap"},
      {{.what = What::Gif}, "is a GIF picture, not a Windows bitmap"},
      {{.what = What::NoMark}, "is not a Windows bitmap (it does not start with \"BM\")"},
      {{.what = What::HeaderCut}, "is cut short (it ends inside its header)"},
      {field(What::InfoHeaderSize, 99),
       "has a damaged header (an info header of 99 bytes, which no kind of bitmap has)"},
      {field(What::Width, 0), "has a damaged header (a width of 0)"},
      {field(What::Width, -4), "has a damaged header (a width of -4)"},
      {{.what = What::Height}, "has a damaged header (a height of 0)"},
      {field(What::Planes, 3), "has a damaged header (3 colour planes where a bitmap has 1)"},
      {compressed(Compression::Rle8, 1),
       "is compressed (run-length coded (RLE8), compression 1" + mustBe},
      {compressed(Compression::Rle4, 2),
       "is compressed (run-length coded (RLE4), compression 2" + mustBe},
      {compressed(Compression::Huffman, 3), "is compressed (Huffman coded, compression 3" + mustBe},
      {compressed(Compression::Rle24, 4),
       "is compressed (run-length coded (RLE24), compression 4" + mustBe},
      {compressed(Compression::Jpeg, 4),
       "is compressed (a JPEG picture inside, compression 4" + mustBe},
      {compressed(Compression::Png, 5),
       "is compressed (a PNG picture inside, compression 5" + mustBe},
      {compressed(Compression::AlphaBitFields, 6),
       "is compressed (bit fields with alpha, compression 6" + mustBe},
      {compressed(Compression::Unknown, 99),
       "is compressed (of an unknown kind, compression 99" + mustBe},
      {field(What::BitCount, 7), "has a damaged header (7 bits a pixel)"},
      {beyond(What::SizeBeyondFile, 4096, 1200),
       "is cut short (its header gives 4096 bytes, the file has 1200)"},
      {field(What::PixelsInHeaders, 20),
       "has a damaged header (its pixels begin at byte 20, inside its headers)"},
      {beyond(What::PixelsBeyondFile, UINT64_MAX, 70),
       "is cut short (its pixels end at byte 18446744073709551615, the file has 70)"},
      {{.what = What::Folder}, "is a folder"},
      {unreadable(NotAFile::Nothing), "does not exist"},
      {unreadable(NotAFile::NamedPipe), "is a named pipe, not a file"},
      {unreadable(std::make_error_code(std::errc::permission_denied)),
       "could not be read: " + std::make_error_code(std::errc::permission_denied).message()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BitmapClause(c.problem), c.clause);
}

// Why a picture given to be made into a ball could not be decoded, and what kind it is, from the
// picture reader's parts.
TEST(CheckSentences, EachPictureProblemFromItsParts) {
  using What = PictureProblem::What;
  using Format = PictureKind::Format;
  // `kind` matters for a damaged picture, whose clause names the format, and for a bitmap also the
  // bits a pixel: Bitmap with 4 gives "a damaged 4-bit bitmap". For a picture that is too large,
  // 20000 × 20000 makes 400 million pixels against the limit of 16 million. A file that cannot be
  // read and one beyond the size limit share one clause.
  const struct {
    PictureProblem problem;
    std::string clause;
  } cases[] = {
      {{.what = What::Unreadable}, "could not be read, or is larger than 256 MiB"},
      {{.what = What::NotAPicture}, "is not a PNG, JPEG or BMP picture"},
      {{.what = What::Damaged, .kind = {.format = Format::Png}, .reason = "bad zlib header"},
       "is a damaged PNG picture (bad zlib header)"},
      {{.what = What::Damaged, .kind = {.format = Format::Jpeg}, .reason = "Corrupt JPEG"},
       "is a damaged JPEG picture (Corrupt JPEG)"},
      {{.what = What::Damaged,
        .kind = {.format = Format::Bitmap, .bitsPerPixel = 4},
        .reason = "Corrupt BMP"},
       "is a damaged 4-bit bitmap (Corrupt BMP)"},
      {{.what = What::TooLarge, .width = 20000, .height = 20000},
       "is too large a picture (20000 × 20000 pixels; at most 16 million)"},
      {{.what = What::NoMemory}, "could not be decoded: there is not enough memory"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PictureClause(c.problem), c.clause);
  // The kind comes without an article, which the sentences add, since it changes with the number:
  // "a 24-bit bitmap", but "an 8-bit bitmap".
  EXPECT_EQ(PictureKindText({.format = Format::Bitmap, .bitsPerPixel = 24}), "24-bit bitmap");
}

// What lies where the archive tool's script should be, from a lack of the data folder's
// (ImportLack::notAFile): the sentence of a restore or an import that the script stops.
TEST(CheckSentences, EachLackingScriptFromItsParts) {
  // The folder stays empty: ScriptFailure is told what lies at the path and only words it, so
  // kinds that are hard to make, such as a socket or a device, need no file here.
  TempFolder data;
  const DataFolder game(data.path());
  const fs::path script = game.At("pilka7.txt");
  // "does not exist" and "is a symbolic link that leads nowhere" are kept apart: in the second
  // case there is an entry that the user can see in the folder. PipeOrDevice is for a place where
  // the two cannot be told from each other.
  const struct {
    NotAFile what;
    std::string clause;
  } cases[] = {
      {NotAFile::Nothing, "does not exist"},
      {NotAFile::Folder, "is a folder, not a file"},
      {NotAFile::NamedPipe, "is a named pipe, not a file"},
      {NotAFile::Device, "is a device, not a file"},
      {NotAFile::Socket, "is a socket, not a file"},
      {NotAFile::SymbolicLink, "is a symbolic link, not a file"},
      {NotAFile::LinkToNothing, "is a symbolic link that leads nowhere"},
      {NotAFile::PipeOrDevice, "is not a plain file (a named pipe or a device)"},
      {NotAFile::Other, "is not a plain file"},
  };
  for (const auto& c : cases) {
    // The tool's name is passed along, but these sentences do not use it; they are about the
    // script.
    const Outcome outcome = ScriptFailure(game, script, "7", c.what, "fifaFS.exe");
    EXPECT_EQ(outcome.message, "The archive tool's script 'pilka7.txt' for ball ID 7 " + c.clause +
                                   std::string(kUnchanged));
    EXPECT_EQ(outcome.failure, FailureKind::Refused);
    // The outcome carries the whole path of the script, while the sentence shows it relative to
    // the data folder. Other tests recognise the failure by this path and by the kind.
    EXPECT_EQ(outcome.file, script);
  }
}

// Why Windows could not hold a ball's name, from the name rules' parts: the clause that follows
// "The ball name 'x' " in an addition's sentence.
TEST(CheckSentences, EachWindowsNameProblemFromItsParts) {
  using What = WindowsNameProblem::What;
  // Starts with the quote that closes the character's own, as in "holds '*" and "', which Windows
  // does not allow".
  const std::string allowed =
      "', which Windows does not allow in a file name (nor any of "
      "< > : \" / \\ | ? *)";
  const std::string device = " on Windows, which no file there can take, even with an extension";
  // The dot at the end is checked here from its parts. An addition with such a name, 'v1..2.' for
  // example, is refused earlier, for the dots that the ball list cannot show, so it does not bring
  // out this clause. The device is shown as it was passed, including the superscript digit.
  const struct {
    WindowsNameProblem problem;
    std::string clause;
  } cases[] = {
      {{.what = What::Control},
       "holds a control character, which Windows does not allow in a file name"},
      {{.what = What::Refused, .character = '*'}, "holds '*" + allowed},
      {{.what = What::Refused, .character = '"'}, "holds '\"" + allowed},
      {{.what = What::EndsWithDot}, "ends with a dot, which Windows drops from a file name"},
      {{.what = What::EndsWithBlank}, "ends with a blank, which Windows drops from a file name"},
      {{.what = What::Device, .device = "COM1"}, "is the name of the device COM1" + device},
      {{.what = What::Device, .device = "COM\xc2\xb9"},
       "is the name of the device COM\xc2\xb9" + device},
  };
  // The clause starts with its verb and without a blank; the sentence of an addition sets the
  // quoted name and the blank in front.
  for (const auto& c : cases)
    EXPECT_EQ(WindowsNameClause(c.problem), c.clause);
}

// What is wrong with a journal that cannot be read back, from the journal reader's parts: the
// clause in the parentheses of the damaged journal's sentence.
TEST(CheckSentences, EachJournalDamageFromItsParts) {
  using install_detail::JournalDamage;
  using What = JournalDamage::What;
  TempFolder data;
  const DataFolder game(data.path());
  // For the kinds of damage that belong to one line of the journal. The line number goes into the
  // clause as it is given, without any shift.
  const auto at = [](What what, std::size_t line) {
    return JournalDamage{.what = what, .line = line};
  };
  // The kinds without a line concern the journal as a whole. NotPlainEntry uses two other members:
  // the file that the journal names, shown relative to the data folder, and what was found there.
  const struct {
    JournalDamage wrong;
    std::string clause;
  } cases[] = {
      {{.what = What::Unreadable}, "it could not be read"},
      {{.what = What::NotWhole}, "it is not a whole journal"},
      {{.what = What::NoBallId}, "its ball ID is missing"},
      {{.what = What::RecordDamaged}, "its record line is damaged"},
      {{.what = What::RecordMissing}, "its record line is missing"},
      {at(What::OtherTemplate, 4), "line 4 names a template copy that is not the program's"},
      {at(What::OtherBackups, 5), "line 5 names files that are not the ball ID's backups"},
      {at(What::OtherFiles, 6), "line 6 names files that are not the run's"},
      {at(What::OtherIdFiles, 7), "line 7 names files that are not the ball ID's"},
      {at(What::UnknownLine, 3), "line 3 cannot be read"},
      {{.what = What::NotWholeSet}, "it does not name a whole set of files"},
      {{.what = What::NotPlainEntry,
        .file = game.At(".kestrova-0123456789abcdef.tmp"),
        .notAFile = NotAFile::SymbolicLink},
       "it names '.kestrova-0123456789abcdef.tmp', which is a symbolic link, not a file"},
  };
  for (const auto& c : cases) {
    // The clause is checked alone first, then inside the whole sentence, so that a failure shows
    // whether the clause or the frame around it is wrong.
    EXPECT_EQ(JournalDamageClause(game, c.wrong), c.clause);
    const Outcome outcome = DamagedJournalFailure(game, game.At(".kestrova-journal"), c.wrong);
    EXPECT_EQ(outcome.message,
              "The journal '.kestrova-journal' of an import or restore that did not finish is "
              "damaged (" +
                  c.clause +
                  "), so its ball's files cannot be put back as they were; delete it and restore "
                  "the ball ID it names; no game file was changed.");
    // Refused and not File: the program could go on, but will not act on a journal that it cannot
    // rely on. The user has to delete it.
    EXPECT_EQ(outcome.failure, FailureKind::Refused);
  }
}

// How a run of an outside tool went wrong, from the runner's parts: the sentence that the runner
// gives its callers, whose clause the engine's failures quote.
TEST(RunSentences, EachFromItsParts) {
  using namespace std::chrono_literals;
  using Status = RunResult::Status;
  using Obstacle = RunResult::Obstacle;
  using Ending = RunResult::Ending;
  // The lambdas below build a RunResult by hand, each setting the members that belong to its
  // status and leaving the rest at their defaults. No tool is started, so endings that are hard to
  // bring about can be worded as well.
  const auto run = [](Status status, std::string program) {
    RunResult result;
    result.status = status;
    result.program = std::move(program);
    return result;
  };
  // The reason is empty by default, which is a case of its own: "could not be started." without a
  // colon and without anything after it.
  const auto notStarted = [&](Obstacle obstacle, std::string program, std::string reason = {}) {
    RunResult result = run(Status::NotStarted, std::move(program));
    result.obstacle = obstacle;
    result.reason = std::move(reason);
    return result;
  };
  const auto exited = [&](int code) {
    RunResult result = run(Status::Exited, "fshtoolVM.exe");
    result.exitCode = code;
    return result;
  };
  // `signal` belongs to Ending::Signal and `exception` to Ending::Exception, so each case passes 0
  // for the other. The signal's name travels in `reason` and may be empty.
  const auto crashed = [&](Ending ending, int signal, std::uint32_t exception, std::string name) {
    RunResult result = run(Status::Crashed, "fshtoolVM.exe");
    result.ending = ending;
    result.signal = signal;
    result.exception = exception;
    result.reason = std::move(name);
    return result;
  };
  // Shared by StillRunning and Stopped, which differ in the words at the end: "and was stopped" is
  // added for a tool that the runner ended.
  const auto outlasted = [&](Status status, std::string program, std::chrono::milliseconds waited) {
    RunResult result = run(status, std::move(program));
    result.waited = waited;
    return result;
  };
  // Code 0 gives an empty sentence, as nothing went wrong. The wait is shown in seconds where it
  // is a whole number of them: 20000 ms gives "20 seconds", 1000 ms "1 second" in the singular,
  // and 1500 ms stays "1500 milliseconds". A signal or an exception without a known name is shown
  // by its number alone, without empty parentheses, and a program without a name becomes "A
  // program".
  const struct {
    RunResult run;
    std::string sentence;
  } cases[] = {
      {exited(0), ""},
      {exited(3), "fshtoolVM.exe ended with code 3."},
      {notStarted(Obstacle::NoProgram, ""), "No program was given to start."},
      {notStarted(Obstacle::NotFound, "fshtoolVM.exe"),
       "fshtoolVM.exe was not found in the game's data folder or on PATH."},
      {notStarted(Obstacle::NoWine, "fshtoolVM.exe"),
       "fshtoolVM.exe is a Windows program and Wine is needed to run it; install the 'wine' "
       "package."},
      {notStarted(Obstacle::System, "fifaFS.exe", "Permission denied"),
       "fifaFS.exe could not be started: Permission denied."},
      {notStarted(Obstacle::System, "", "std::bad_alloc"),
       "A program could not be started: std::bad_alloc."},
      {notStarted(Obstacle::System, "fifaFS.exe"), "fifaFS.exe could not be started."},
      {crashed(Ending::Signal, 6, 0, "Aborted"), "fshtoolVM.exe was ended by signal 6 (Aborted)."},
      {crashed(Ending::Signal, 70, 0, ""), "fshtoolVM.exe was ended by signal 70."},
      {crashed(Ending::Exception, 0, 0xC0000005u, ""),
       "fshtoolVM.exe was ended by the exception 0xC0000005 (access violation)."},
      {crashed(Ending::Exception, 0, 0xC0000409u, ""),
       "fshtoolVM.exe was ended by the exception 0xC0000409 (stack buffer overrun)."},
      {crashed(Ending::Exception, 0, 0xC0000135u, ""),
       "fshtoolVM.exe was ended by the exception 0xC0000135."},
      {crashed(Ending::Unknown, 0, 0, ""),
       "fshtoolVM.exe ended, but how it ended could not be learnt."},
      {outlasted(Status::StillRunning, "fifaFS.exe", 20000ms),
       "fifaFS.exe did not finish within 20 seconds."},
      {outlasted(Status::StillRunning, "fifaFS.exe", 1000ms),
       "fifaFS.exe did not finish within 1 second."},
      {outlasted(Status::Stopped, "fshtoolVM.exe", 1500ms),
       "fshtoolVM.exe did not finish within 1500 milliseconds and was stopped."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RunSentence(c.run), c.sentence);
}

// A set that could not be put back as it was: by the run whose rename failed, or by the next run,
// which found it unfinished. Each from its parts, as the failures that make them are races.
TEST(PutBackSentences, EachFromItsParts) {
  // No file is made in this folder; it gives the paths a common root, so that the sentences show
  // them relative to it.
  TempFolder data;
  const DataFolder game(data.path());
  const fs::path target = game.At(TargetPath(PerIdFile::Model58, "7"));
  const fs::path kept = game.At(".kestrova-0123456789abcdef.tmp");
  const std::error_code isAFolder = std::make_error_code(std::errc::is_a_directory);
  const std::error_code denied = std::make_error_code(std::errc::permission_denied);
  // The members are the operation, the file concerned, a second path and the reason. The second
  // path is the source of a copy and stays empty for a rename.
  const FileError renamed{FileOperation::Rename, target, {}, isAFolder};
  // A put-back fails in one of two ways. Here the old content that was kept aside is no longer a
  // plain file, so `target` and `kept` are set and there is no failed operation.
  const PutBackError notPlain{.target = target, .kept = kept};
  // The other way: a file operation failed, here the deletion of the journal. While the journal
  // stays, the next run takes the set for unfinished, so this counts as not put back.
  const PutBackError journalStays{
      .failed = FileError{FileOperation::Delete, game.At(".kestrova-journal"), {}, denied}};
  const PutBackError templateStays{
      .failed = FileError{FileOperation::Rename, game.At("velmora.fsh"), {}, isAFolder}};

  // Joins the two failures in one sentence: why the run had to go back, and in parentheses why it
  // could not. It ends with what happens next in place of "no game file was changed", which would
  // not be true here.
  const Outcome half = HalfReplacedFailure(renamed, journalStays, game);
  EXPECT_EQ(half.message,
            "Could not put the new 'ball____model58__7.o' in place: Is a directory, and the files "
            "already replaced could not be put back (Could not delete '.kestrova-journal': "
            "Permission denied); the next import or restore puts them back before anything "
            "else.");
  // PartlyChanged sets this apart from all failures that leave the game's files as they were. The
  // file is the one whose rename started it, not the one that the put-back failed on.
  EXPECT_EQ(half.failure, FailureKind::PartlyChanged);
  EXPECT_EQ(half.file, target);
  EXPECT_EQ(HalfReplacedFailure(renamed, notPlain, game).message,
            "Could not put the new 'ball____model58__7.o' in place: Is a directory, and the files "
            "already replaced could not be put back (the old content of 'ball____model58__7.o' "
            "kept in '.kestrova-0123456789abcdef.tmp' is not a plain file); the next import or "
            "restore puts them back before anything else.");

  // A journal with a kept template and no files: the run ended while the tool was rebuilding the
  // template, before any file of a ball ID was touched. That is why the sentence may still say
  // that no game file was changed.
  install_detail::Journal repacking;
  repacking.keptTemplate = game.At(".kestrova-template.kept");
  const Outcome unrepacked = UnfinishedRunFailure(repacking, templateStays, game);
  EXPECT_EQ(unrepacked.message,
            "The template archive 'velmora.fsh' could not be put back as it was before an import "
            "that did not finish (Could not put the new 'velmora.fsh' in place: Is a directory); "
            "the good copy is kept in '.kestrova-template.kept', rename it to 'velmora.fsh' by "
            "hand; no game file was changed.");
  // File and not PartlyChanged, in line with that: the template is the one thing out of place, and
  // the good copy lies beside it.
  EXPECT_EQ(unrepacked.failure, FailureKind::File);
  EXPECT_EQ(unrepacked.file, game.At("velmora.fsh"));

  using Run = install_detail::Journal::Run;
  // The wording follows the run in one point: an import and a restore are both told as "an import
  // or restore that did not finish", while an addition has no ball ID and speaks of "the ball
  // files". The reason at the end comes from the PutBackError.
  const struct {
    Run run;
    std::optional<BallId> id;
    PutBackError putBack;
    std::string sentence;
  } staged[] = {
      {Run::Import, BallId("7"), notPlain,
       "The files of ball ID 7, which an import or restore that did not finish left half "
       "replaced, could not be put back as they were: the old content of 'ball____model58__7.o' "
       "kept in '.kestrova-0123456789abcdef.tmp' is not a plain file."},
      {Run::Restore, BallId("12"), journalStays,
       "The files of ball ID 12, which an import or restore that did not finish left half "
       "replaced, could not be put back as they were: Could not delete '.kestrova-journal': "
       "Permission denied."},
      {Run::Add, std::nullopt, journalStays,
       "The ball files, which an addition to the ball folder that did not finish left half "
       "replaced, could not be put back as they were: Could not delete '.kestrova-journal': "
       "Permission denied."},
  };
  for (const auto& c : staged) {
    install_detail::Journal left;
    left.run = c.run;
    left.id = c.id;
    // With a file in its list the journal stands for a run that was replacing files, so the
    // sentence is about a half-replaced set and the failure is PartlyChanged.
    left.files.push_back({target, {}, kept, {}});
    const Outcome failed = UnfinishedRunFailure(left, c.putBack, game);
    EXPECT_EQ(failed.message, c.sentence);
    EXPECT_EQ(failed.failure, FailureKind::PartlyChanged);
    // file() gives the path that the put-back failed on: the game's file for `notPlain`, the
    // journal for `journalStays`.
    EXPECT_EQ(failed.file, c.putBack.file());
  }
}

// The file layer's sentences: what could not be done to which file, and the system's reason.
#ifdef _WIN32
const std::string kNoSuchFile = win::ErrorText(ERROR_FILE_NOT_FOUND);
// Windows has two errors and two texts here: one for a file that is missing in a folder that
// exists, one for a path whose folder is missing. Each test below takes the one that fits its
// case.
const std::string kNoSuchFolder = win::ErrorText(ERROR_PATH_NOT_FOUND);
#else
const std::string kNoSuchFile = "No such file or directory";
// On POSIX both cases are the same error, so the texts are equal; the second name is kept so that
// the tests read the same on both platforms.
const std::string kNoSuchFolder = "No such file or directory";
#endif

// The target does not exist either, which is no failure, as it would be made. The sentence is
// about reading the source, and without a data folder to relate to, it shows the whole path.
TEST(FileSentences, ACopyWhoseSourceIsMissing) {
  TempFolder folder;
  EXPECT_EQ(FileSentence(ReplaceWithCopy(folder / "target", folder / "missing").error),
            "Could not read " + Quoted(folder / "missing") + ": " + kNoSuchFile + ".");
}

// One disk serves two failures in a row: first it is too small for the copy, then it is made
// read-only. The order matters, as the old target has to be written while the disk still takes it.
TEST(FileSentences, ACopyOnAFullOrAReadOnlyDisk) {
  testing::SmallDisk disk(64 * 1024);
  if (!disk.mounted())
    GTEST_SKIP() << disk.whyNot();
  // The source lies on the ordinary disk, as its 256 KiB would not fit on the one of 64 KiB;
  // reading it works, and the failure comes from writing the copy beside the target.
  TempFolder outside;
  const fs::path source = outside / "big source";
  const fs::path target = disk.path() / "target.o";
  WriteFile(source, std::string(256 * 1024, 'x'));
  WriteFile(target, "old");
  EXPECT_EQ(FileSentence(ReplaceWithCopy(target, source).error),
            "Could not write a copy of " + Quoted(source) + " beside " + Quoted(target) +
                ": No space left on device.");
  // A skip at this point marks the whole test as skipped, but the check above has run by then and
  // would still count if it failed.
  if (!disk.MakeReadOnly())
    GTEST_SKIP() << "the disk cannot be made read-only here";
  EXPECT_EQ(FileSentence(ReplaceWithCopy(target, source).error),
            "Could not write a copy of " + Quoted(source) + " beside " + Quoted(target) +
                ": Read-only file system.");
}

// The folder is named "missing" and never made, so the write fails at the path and not at the
// file, which is the text of kNoSuchFolder.
TEST(FileSentences, ContentForAFolderThatIsMissing) {
  TempFolder folder;
  // StageContent hands the name of the staged file back through this pointer. Nothing is staged
  // here, so it is not read.
  fs::path staged;
  EXPECT_EQ(FileSentence(StageContent("x", folder / "missing" / "file", &staged).error),
            "Could not write " + Quoted(folder / "missing" / "file") + ": " + kNoSuchFolder + ".");
}

// Paths in the data folder are shown relative to it, every other path as it was reached.
TEST(FileSentences, PathsInTheDataFolderAreShownRelativeToIt) {
  TempFolder data;
  TempFolder outside;
  // For a copy, the first path is the file that it is to be written beside and the second its
  // source. One lies in the data folder and the other outside it, so that one sentence shows both
  // forms, although the file names are the same.
  const FileError copy{FileOperation::WriteCopy, data / "Qubrin" / "red star.bmp",
                       outside / "red star.bmp",
                       std::make_error_code(std::errc::no_space_on_device)};
  EXPECT_EQ(FileSentence(copy, DataFolder(data.path())),
            "Could not write a copy of " + Quoted(outside / "red star.bmp") + " beside " +
                Quoted(fs::path("Qubrin") / "red star.bmp") + ": No space left on device.");
  const std::error_code denied = std::make_error_code(std::errc::permission_denied);
  const FileError read{FileOperation::Read, DataFolder(data.path()).At("velmora.fsh"), {}, denied};
  EXPECT_EQ(FileSentence(read, DataFolder(data.path())),
            "Could not read 'velmora.fsh': Permission denied.");
  // A data folder given as an empty path: its files are still shown by their name alone, as for
  // any other data folder.
  const FileError here{FileOperation::Delete, DataFolder({}).At("velmora.fsh"), {}, denied};
  EXPECT_EQ(FileSentence(here, DataFolder({})),
            "Could not delete 'velmora.fsh': Permission denied.");
}

// A path outside the data folder is shown as it was reached, never as a way up from the folder.
TEST(FileSentences, APathOutsideTheDataFolderIsShownAsItWasReached) {
  // Both folders are temporary ones, so a way from one to the other would exist as "../...". The
  // first check makes sure that the sentence does not use it: a user could not tell from it where
  // the file is.
  TempFolder data;
  TempFolder outside;
  const DataFolder game(data.path());
  EXPECT_EQ(game.Shown(outside / "red star.bmp"), Quoted(outside / "red star.bmp"));
  // The folder itself is shown with its whole path, as its path relative to itself would not name
  // it.
  EXPECT_EQ(game.Shown(data.path()), Quoted(data.path()));
  EXPECT_EQ(game.Shown(data / "Qubrin" / "red star.bmp"),
            Quoted(fs::path("Qubrin") / "red star.bmp"));
}

// Each operation's sentence, and what lies at a path in place of a file as its reason.
TEST(FileSentences, EachOperationAndEachThingInPlaceOfAFile) {
  TempFolder data;
  const DataFolder game(data.path());
  const std::error_code denied = std::make_error_code(std::errc::permission_denied);
  // The reason is the system's text or what lies at the path, told as "it is a ...". The last case
  // has both, NotAFile::Nothing and an error code, and there the system's text is used; with
  // NotAFile::Nothing alone the sentence says "it does not exist".
  const struct {
    FileError error;
    std::string sentence;
  } cases[] = {
      {{FileOperation::MakeFolder, data / "Qubrin", {}, denied},
       "Could not create the folder 'Qubrin': Permission denied."},
      {{FileOperation::List, data / "velmora", {}, denied},
       "Could not list 'velmora': Permission denied."},
      {{FileOperation::Create, data / "velmora", {}, denied},
       "Could not make a file in 'velmora': Permission denied."},
      {{FileOperation::Read, data / "velmora.fsh", {}, NotAFile::NamedPipe},
       "Could not read 'velmora.fsh': it is a named pipe, not a file."},
      {{FileOperation::Read, data / "velmora.fsh", {}, NotAFile::Device},
       "Could not read 'velmora.fsh': it is a device, not a file."},
      {{FileOperation::Read, data / "velmora.fsh", {}, NotAFile::Folder},
       "Could not read 'velmora.fsh': it is a folder, not a file."},
      {{FileOperation::Read, data / "velmora.fsh", {}, NotAFile::Socket},
       "Could not read 'velmora.fsh': it is a socket, not a file."},
      {{FileOperation::Read, data / "velmora.fsh", {}, NotAFile::SymbolicLink},
       "Could not read 'velmora.fsh': it is a symbolic link, not a file."},
      {{FileOperation::Read, data / "velmora.fsh", {}, NotAFile::LinkToNothing},
       "Could not read 'velmora.fsh': it is a symbolic link that leads nowhere."},
      {{FileOperation::Read, data / "velmora.fsh", {}, NotAFile::PipeOrDevice},
       "Could not read 'velmora.fsh': it is not a plain file (a named pipe or a device)."},
      {{FileOperation::Read, data / "velmora.fsh", {}, NotAFile::Other},
       "Could not read 'velmora.fsh': it is not a plain file."},
      {{FileOperation::Read, data / "velmora.fsh", {}, NotAFile::Nothing},
       "Could not read 'velmora.fsh': it does not exist."},
      {{FileOperation::Read,
        data / "velmora.fsh",
        {},
        {NotAFile::Nothing, std::make_error_code(std::errc::no_such_file_or_directory)}},
       "Could not read 'velmora.fsh': " +
           std::make_error_code(std::errc::no_such_file_or_directory).message() + "."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileSentence(c.error, game), c.sentence);
}

// The file sentences that name what the file is for.
TEST(FileSentences, TheFilesThatTheSentencesNameByWhatTheyAreFor) {
  TempFolder data;
  const DataFolder game(data.path());
  const std::error_code denied = std::make_error_code(std::errc::permission_denied);
  // The Consequence chooses the ending, since the same failure can stop an import, which changes
  // game files, or an addition, which writes to the ball folder.
  EXPECT_EQ(BackupFolderFailure({FileOperation::MakeFolder, data / "Qubrin" / "backup", {}, denied},
                                game, Consequence::NoGameFileChanged)
                .message,
            "Could not create the backup folder " + Q("Qubrin/backup") +
                ": Permission denied; no game file was changed.");
  // A clause to be built into other sentences, so it has neither a consequence nor a full stop at
  // the end.
  EXPECT_EQ(CouldNotBeReadClause({FileOperation::Read, data / "velmora.fsh", {}, denied}, game),
            "'velmora.fsh' could not be read: Permission denied");
  // For a folder that cannot be listed the sentence says what the FSH tool needs and leaves the
  // system's reason out. The failed deletion of a file in it, which comes next, does give the
  // reason.
  EXPECT_EQ(WorkFolderFailure({FileOperation::List, data / "velmora", {}, denied}, game).message,
            "The FSH tool's work folder 'velmora' cannot be listed, but the FSH tool unpacks the "
            "template only into an empty folder; no game file was changed.");
  EXPECT_EQ(
      WorkFolderFailure({FileOperation::Delete, data / "velmora" / "0000.bmp", {}, denied}, game)
          .message,
      "Could not delete " + Q("velmora/0000.bmp") +
          ": Permission denied, but the FSH tool unpacks the template only into an empty folder; "
          "no game file was changed.");
  // The lock file serves four cases: opening it is refused, something else lies in its place,
  // locking it is refused, and it kept changing. They share the first half of the sentence, which
  // says what could not be made sure.
  const fs::path lock = data / LockFile();
  const std::string cannotMakeSure =
      "Could not make sure that no other import or restore runs in the data folder: the lock "
      "file " +
      Quoted(LockFile()) + " ";
  EXPECT_EQ(LockFailure({FileOperation::Open, lock, {}, denied}, game, Consequence::NothingWritten)
                .message,
            cannotMakeSure + "could not be opened: Permission denied; nothing was written.");
  EXPECT_EQ(LockFailure({FileOperation::Open, lock, {}, NotAFile::Folder}, game,
                        Consequence::NoGameFileChanged)
                .message,
            cannotMakeSure +
                "is a folder, not a file, where the program keeps a plain file; delete it; no game "
                "file was changed.");
  EXPECT_EQ(
      LockFailure({FileOperation::Lock, lock, {}, denied}, game, Consequence::NoGameFileChanged)
          .message,
      cannotMakeSure + "could not be locked: Permission denied; no game file was changed.");
  // A failed lock without a reason is not an error of the system but the end of the retries: the
  // file was removed or replaced each time between being opened and being locked. A lock on a file
  // that is no longer at the path would keep nobody else out.
  EXPECT_EQ(LockFailure({FileOperation::Lock, lock, {}, {}}, game, Consequence::NoGameFileChanged)
                .message,
            cannotMakeSure +
                "was removed or replaced 10 times while it was being locked; no game file was "
                "changed.");
  // Stands for the system's temporary folder, which lies outside the data folder and is therefore
  // shown with its whole path.
  TempFolder temporary;
  // An empty path means that no temporary folder could be found at all, so the sentence names
  // none. With a path, the folder is there and the file could not be made in it.
  EXPECT_EQ(MadeBallFailure({FileOperation::Create, {}, {}, denied}, game).message,
            "There is no temporary folder to make the ball in: Permission denied; nothing was "
            "written.");
  EXPECT_EQ(MadeBallFailure({FileOperation::Create, temporary.path(), {}, {}}, game).message,
            "Could not make a file for the ball in the temporary folder " +
                Quoted(temporary.path()) + "; nothing was written.");
  EXPECT_EQ(MadeBallFailure({FileOperation::Write, temporary / "ball.bmp", {}, {}}, game).message,
            "Could not write the ball made from the picture into " +
                Quoted(temporary / "ball.bmp") + "; nothing was written.");
}

// The system's reason differs between the platforms.
TEST(FileSentences, ARenameOverAFolderAndTheDeleteOfAFolder) {
  // What fails is a rename onto a folder and a deletion of one. The folder has a file in it, so
  // neither can succeed on the quiet by treating it as an empty one.
  TempFolder folder;
  WriteFile(folder / "source", "new");
  // Written through a path with one more level, which makes "target" a folder and not a file.
  WriteFile(folder / "target" / "inside", "kept");
  const std::string renamed =
      FileSentence(ReplaceWithCopy(folder / "target", folder / "source").error);
  // The beginning and the full stop are checked; what stands between them comes from the system.
  // The text is shown on a failure, as the condition alone would not tell what was wrong.
  EXPECT_TRUE(
      renamed.starts_with("Could not put the new " + Quoted(folder / "target") + " in place: ") &&
      renamed.ends_with("."))
      << renamed;
  const std::string deleted = FileSentence(RemoveFile(folder / "target").error);
  EXPECT_TRUE(deleted.starts_with("Could not delete " + Quoted(folder / "target") + ": ") &&
              deleted.ends_with("."))
      << deleted;
}

// An argument that is not Unicode text (StrictUtf8 refused it), as both programs say it.
TEST(CommandLineSentences, AnArgumentThatIsNotUnicodeText) {
  // Lower case at the start and no full stop, as each program sets its own name or further words
  // around it. The second argument says what the text was meant to name.
  EXPECT_EQ(NotUnicodeArgument(2, "a folder"),
            "argument 2 is not Unicode text, so it cannot name a folder");
}

// A --data-dir that ReadDataDir refused, as both programs say it.
TEST(CommandLineSentences, ADataDirThatIsRefused) {
  // The two refusals differ for the user: the option came without a folder after it, or it came
  // twice, where neither of the two folders can be preferred.
  EXPECT_EQ(DataDirProblem(DataDirWord::NoFolder), "--data-dir needs a folder");
  EXPECT_EQ(DataDirProblem(DataDirWord::GivenTwice), "--data-dir is given twice");
}

// What the FSH reader finds wrong with an archive, as the clause that follows its name.
TEST(FshProblemSentences, EveryKindWithItsNumbers) {
  using What = FshProblem::What;
  // Each row sets the members that its kind uses. The same members mean different things from kind
  // to kind: `has` is the size of the file in CutShort, the number of entries in NoEntry and the
  // number of colours in ColourPastPalette. A mistake in the choice of member shows as a wrong
  // number in the clause, which is why the rows use numbers that differ. CutShort and Longer meet
  // at equal sizes: 241 against 240 is cut short, 239 against 240 is longer.
  const struct {
    // Two flags change the frame and not the kind: `inContent` puts "is compressed, but its
    // unpacked content ..." in front and says "the content has" for "the file has"; `unpacked`
    // turns "its record has 8" into "its record unpacks to 8".
    FshProblem problem;
    std::string clause;
  } cases[] = {
      {{.what = What::PackedDamaged,
        .fault = "a back-reference points before the start of the data"},
       "is compressed, but its data is damaged (a back-reference points before the start of the "
       "data)"},
      {{.what = What::Empty}, "is empty"},
      {{.what = What::HeaderCutShort, .has = 3, .needs = 16},
       "is cut short (the file has 3 bytes, an FSH archive's header alone has 16)"},
      {{.what = What::HeaderCutShort, .has = 15, .needs = 16},
       "is cut short (the file has 15 bytes, an FSH archive's header alone has 16)"},
      {{.what = What::NotFsh}, "is not an FSH archive (it does not start with \"SHPI\")"},
      {{.what = What::CutShort, .gives = 240, .has = 100},
       "is cut short (its header gives 240 bytes, the file has 100)"},
      {{.what = What::CutShort, .gives = 241, .has = 240},
       "is cut short (its header gives 241 bytes, the file has 240)"},
      {{.what = What::CutShort, .gives = 4294967295, .has = 240},
       "is cut short (its header gives 4294967295 bytes, the file has 240)"},
      {{.what = What::Longer, .gives = 239, .has = 240},
       "is longer than its header says (its header gives 239 bytes, the file has 240)"},
      {{.what = What::Longer, .gives = 240, .has = 244},
       "is longer than its header says (its header gives 240 bytes, the file has 244)"},
      {{.what = What::PackedHeaderCutShort},
       "is compressed, but its data is damaged (it ends inside its header)"},
      {{.what = What::PackedDamaged, .fault = "it unpacks to 240 bytes, its header gives 241"},
       "is compressed, but its data is damaged (it unpacks to 240 bytes, its header gives 241)"},
      {{.what = What::PackedDamaged,
        .fault = "it unpacks to more than the 239 bytes its header gives"},
       "is compressed, but its data is damaged (it unpacks to more than the 239 bytes its header "
       "gives)"},
      {{.what = What::PackedDamaged, .fault = "it ends in the middle of a command"},
       "is compressed, but its data is damaged (it ends in the middle of a command)"},
      {{.what = What::PackedDamaged, .fault = "it ends before its stop command"},
       "is compressed, but its data is damaged (it ends before its stop command)"},
      {{.what = What::NotFsh, .inContent = true},
       "is compressed, but its unpacked content is not an FSH archive (it does not start with "
       "\"SHPI\")"},
      {{.what = What::CutShort, .inContent = true, .gives = 300, .has = 240},
       "is compressed, but its unpacked content is cut short (its header gives 300 bytes, the "
       "content has 240)"},
      {{.what = What::Empty, .inContent = true},
       "is compressed, but its unpacked content is empty"},
      {{.what = What::OtherCompression, .code = 0x46},
       "is compressed in a way this program does not read (it starts with 0x46 0xFB; only RefPack, "
       "0x10 0xFB, is read)"},
      {{.what = What::OtherCompression, .code = 0x32},
       "is compressed in a way this program does not read (it starts with 0x32 0xFB; only RefPack, "
       "0x10 0xFB, is read)"},
      {{.what = What::CutShort, .gives = 300040, .has = 150000},
       "is cut short (its header gives 300040 bytes, the file has 150000)"},
      {{.what = What::ReadFolder}, "could not be read: it is a folder"},
      {{.what = What::TooLarge, .has = 67108865, .needs = 67108864},
       "is too large to be a texture archive (it has 67108865 bytes, at most 67108864 are "
       "accepted)"},
      {{.what = What::TooLargeWhileRead, .needs = 67108864},
       "is too large to be a texture archive (it has more than the 67108864 bytes that are "
       "accepted)"},
      {{.what = What::HeaderCutShort, .has = 10, .needs = 16},
       "is cut short (the file has 10 bytes, an FSH archive's header alone has 16)"},
      {{.what = What::DirectoryTooLarge, .gives = 1, .has = 20},
       "is damaged: its header gives 1 entries, whose directory does not fit in its 20 bytes"},
      {{.what = What::DirectoryTooLarge, .gives = 4294967295, .has = 56},
       "is damaged: its header gives 4294967295 entries, whose directory does not fit in its 56 "
       "bytes"},
      {{.what = What::RecordHeaderCutShort, .entry = "ball", .has = 10, .needs = 16},
       "is damaged: entry 'ball' is cut short in its record header (10 bytes, a record header has "
       "16)"},
      {{.what = What::PictureCutShort,
        .entry = "ball",
        .has = 10,
        .needs = 16,
        .width = 2,
        .height = 2},
       "is damaged: the 2 × 2 picture of entry 'ball' needs 16 bytes, its record has 10"},
      {{.what = What::EntryOutside, .entry = "ball", .offset = 1000, .has = 56, .needs = 24},
       "is damaged: entry 'ball' lies outside the archive (at offset 1000, the entries lie from 24 "
       "to 56)"},
      {{.what = What::EntryOutside, .entry = "ball", .offset = 8, .has = 56, .needs = 24},
       "is damaged: entry 'ball' lies outside the archive (at offset 8, the entries lie from 24 to "
       "56)"},
      {{.what = What::FirstRecordPastEnd, .entry = "ball", .gives = 256, .has = 32},
       "is damaged: the first record of entry 'ball' runs past the end of the entry (it gives 256 "
       "bytes, the entry has 32)"},
      {{.what = What::FirstRecordTooSmall, .entry = "ball", .gives = 8},
       "is damaged: entry 'ball' gives its first record 8 bytes, less than its header"},
      {{.what = What::RecordPastEnd, .entry = "ball", .offset = 56, .gives = 64, .has = 8},
       "is damaged: the record at offset 56 of entry 'ball' runs past the end of the entry (it "
       "gives 64 bytes, the entry has 8 from there)"},
      {{.what = What::ChainedHeaderCutShort, .entry = "ball", .offset = 56},
       "is damaged: entry 'ball' is cut short in the header of its record at offset 56"},
      {{.what = What::RecordTooSmall, .entry = "ball", .offset = 56, .gives = 2},
       "is damaged: the record at offset 56 of entry 'ball' gives itself 2 bytes, less than its "
       "header"},
      {{.what = What::NoPixels, .entry = "ball", .width = 0, .height = 2},
       "is damaged: entry 'ball' has a picture of 0 × 2 pixels"},
      {{.what = What::NoPixels, .entry = "ball", .width = 4, .height = 0},
       "is damaged: entry 'ball' has a picture of 4 × 0 pixels"},
      {{.what = What::PictureCutShort,
        .entry = "ball",
        .has = 16,
        .needs = 17179344900,
        .width = 65535,
        .height = 65535},
       "is damaged: the 65535 × 65535 picture of entry 'ball' needs 17179344900 bytes, its record "
       "has 16"},
      {{.what = What::TooLargeToShow,
        .entry = "ball",
        .needs = 16777216,
        .width = 65535,
        .height = 65535},
       "holds a picture too large to be shown in entry 'ball' (65535 × 65535 pixels, at most "
       "16777216 are shown)"},
      {{.what = What::PictureCutShort,
        .entry = "ball",
        .has = 16,
        .needs = 32,
        .width = 8,
        .height = 8},
       "is damaged: the 8 × 8 picture of entry 'ball' needs 32 bytes, its record has 16"},
      {{.what = What::UnknownCode, .entry = "ball", .code = 0x6F},
       "holds an entry 'ball' of a kind this program does not read (its record code is 0x6F)"},
      {{.what = What::UnknownCode, .entry = "ball", .code = 0xEF},
       "holds an entry 'ball' of a kind this program does not read (its record code is 0xEF)"},
      {{.what = What::NotRefPack, .entry = "ball"},
       "is damaged: entry 'ball' is marked as compressed on its own, but its data is not RefPack"},
      {{.what = What::RecordPackDamaged,
        .entry = "ball",
        .fault = "it ends in the middle of a command"},
       "is damaged: entry 'ball' is compressed on its own, but its data is damaged (it ends in the "
       "middle of a command)"},
      {{.what = What::PictureCutShort,
        .entry = "ball",
        .has = 8,
        .needs = 16,
        .width = 2,
        .height = 2,
        .unpacked = true},
       "is damaged: the 2 × 2 picture of entry 'ball' needs 16 bytes, its record unpacks to 8"},
      {{.what = What::NoPalette, .entry = "ball"},
       "is damaged: entry 'ball' is an 8-bit picture without a palette (no palette record follows "
       "it and the archive has no '!pal' entry)"},
      {{.what = What::ColourPastPalette,
        .entry = "ball",
        .has = 2,
        .column = 1,
        .row = 1,
        .colour = 2},
       "is damaged: pixel 1, 1 of entry 'ball' uses colour 2, its palette has 2"},
      {{.what = What::PaletteEntryEmpty, .entry = "!pal"},
       "is damaged: entry '!pal' is a palette of no colours"},
      {{.what = What::PaletteEntryCutShort, .entry = "!pal", .has = 5, .needs = 9},
       "is damaged: the palette of entry '!pal' needs 9 bytes, its record has 5"},
      {{.what = What::PaletteRecordCutShort, .entry = "ball"},
       "is damaged: the palette record of entry 'ball' is cut short in its header"},
      {{.what = What::PaletteColoursCutShort, .entry = "ball", .gives = 3, .has = 8, .needs = 12},
       "is damaged: the palette of 3 colours of entry 'ball' needs 12 bytes, its record has 8"},
      {{.what = What::PaletteColoursCutShort,
        .entry = "!pal",
        .gives = 3,
        .has = 6,
        .needs = 9,
        .unpacked = true},
       "is damaged: the palette of 3 colours of entry '!pal' needs 9 bytes, its record unpacks to "
       "6"},
      {{.what = What::PaletteNotPicture, .entry = "!pal"},
       "holds a palette, not a picture, in entry '!pal'"},
      {{.what = What::NoEntry, .has = 0, .index = 1}, "has no entry 1 (it has 0)"},
      {{.what = What::HeaderCutShort, .inContent = true, .has = 9, .needs = 16},
       "is compressed, but its unpacked content is cut short (the content has 9 bytes, an FSH "
       "archive's header alone has 16)"},
      {{.what = What::Longer, .inContent = true, .gives = 40, .has = 48},
       "is compressed, but its unpacked content is longer than its header says (its header gives "
       "40 bytes, the content has 48)"},
      {{.what = What::ReadNamedPipe}, "could not be read: it is a named pipe, not a file"},
      {{.what = What::ReadSocket}, "could not be read: it is a socket, not a file"},
      {{.what = What::Unreadable,
        .system = std::make_error_code(std::errc::no_such_file_or_directory)},
       "could not be read: No such file or directory"},
      {{.what = What::Unreadable}, "could not be read: it could not be opened"},
      {{.what = What::Unreadable, .opened = true},
       "could not be read: the system reported a read error"},
      {{.what = What::OutOfMemory, .step = FshStep::Check},
       "could not be checked: there is not enough memory"},
      {{.what = What::OutOfMemory, .step = FshStep::Read},
       "could not be read: there is not enough memory"},
      {{.what = What::OutOfMemory, .step = FshStep::Decode},
       "could not be decoded: there is not enough memory"},
      {{.what = What::UnexpectedError, .step = FshStep::Check},
       "could not be checked: an unexpected error occurred"},
      {{.what = What::UnexpectedError, .step = FshStep::Read},
       "could not be read: an unexpected error occurred"},
      {{.what = What::UnexpectedError, .step = FshStep::Decode},
       "could not be decoded: an unexpected error occurred"},
      {{.what = What::PaletteEmpty, .entry = "ball"},
       "is damaged: the palette of entry 'ball' has no colours"},
  };
  for (const auto& c : cases) {
    // Traced by the expected clause, as many rows share a kind and differ in their numbers or
    // flags alone.
    SCOPED_TRACE(c.clause);
    EXPECT_EQ(FshProblemClause(c.problem), c.clause);
  }
}

// Real archives that the reader refuses, in the words that name what is wrong with them.
TEST(FshProblemSentences, RealArchivesThatAreRefused) {
  // The path of the samples is set when the tests are built. The samples are real archives that
  // need not be there, so the test is skipped without them.
  const fs::path samples = KESTROVA_FSH_SAMPLES;
  if (!fs::is_directory(samples))
    GTEST_SKIP() << "the sample archives are not beside the project";
  // The last row names a file that is not among the samples, for the clause with the system's
  // reason.
  const struct {
    const char* file;
    std::string clause;
  } cases[] = {
      {"sc4-not-shpi.fsh", "is not an FSH archive (it does not start with \"SHPI\")"},
      {"nfs-AL2-46FB.QFS",
       "is compressed in a way this program does not read (it starts with 0x46 0xFB; only "
       "RefPack, 0x10 0xFB, is read)"},
      {"nfs-GTITLE-32FB.QFS",
       "is compressed in a way this program does not read (it starts with 0x32 0xFB; only "
       "RefPack, 0x10 0xFB, is read)"},
      {"no such file.fsh", "could not be read: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const FshListing listing = ListFshFile(samples / c.file);
    // Has to stop the test before the problem is read: an archive that was accepted has none, and
    // reading an empty optional is undefined.
    ASSERT_TRUE(listing.problem.has_value());
    EXPECT_EQ(FshProblemClause(*listing.problem), c.clause);
  }
}

// A ball ID's texture archive whose first picture cannot be shown, as the CLI's show and the
// window of all IDs say it.
TEST(TextureArchiveSentences, NameTheArchiveAndTheReadersClause) {
  TempFolder data;
  // One path is used for all rows; each row decides what lies there.
  const fs::path texture = data / TargetPath(PerIdFile::Texture, "3");
  const std::string archive =
      "The texture archive " + Quoted(TargetPath(PerIdFile::Texture, "3")) + " of ball ID 3 ";
  // The frame, "The texture archive ... of ball ID 3", is the same for each row, and the clause
  // behind it is the one that FshProblemClause gives. The ball ID stands in it because the user
  // knows the ID and not the file's name.
  const struct {
    const char* name;
    std::string content;  // empty: no archive
    std::string clause;
  } cases[] = {
      {"missing", "", archive + "could not be read: No such file or directory"},
      {"not an archive", "BM not an FSH archive",
       archive + "is not an FSH archive (it does not start with \"SHPI\")"},
      {"compressed another way", "\x46\xFB\x00\x10\x00",
       archive + "is compressed in a way this program does not read (it starts with 0x46 0xFB; "
                 "only RefPack, 0x10 0xFB, is read)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away what the row before wrote, so that an empty content really means that no archive
    // is there. Removing a file that does not exist is no error.
    fs::remove(texture);
    if (!c.content.empty())
      WriteFile(texture, c.content);
    EXPECT_EQ(TextureArchiveClause("3", ListFshFile(texture).problem), c.clause);
  }
  // Without a problem the archive was read well but has no picture to show, which gets a clause of
  // its own.
  EXPECT_EQ(TextureArchiveClause("3", {}), archive + "holds no picture");
}

// What a data folder lacks for an import, as the window's status line says it.
TEST(NotReadyForImportSentences, NameEachPartOnce) {
  // Checks how the list is joined: one part takes "is missing", two are joined by "and" with "are
  // missing", and with more of them commas stand between all but the last two. Each part is quoted
  // on its own.
  const std::string start = "This folder is not a game data folder ready for import: ";
  EXPECT_EQ(NotReadyForImportSentence({"velmora.fsh"}), start + "'velmora.fsh' is missing.");
  EXPECT_EQ(NotReadyForImportSentence({ModelSourcePath(PerIdFile::BallHud)}),
            start + Quoted(ModelSourcePath(PerIdFile::BallHud)) + " is missing.");
  EXPECT_EQ(NotReadyForImportSentence({ModelFolder(), "fshtoolVM.exe"}),
            start + Quoted(ModelFolder()) + " and 'fshtoolVM.exe' are missing.");
  EXPECT_EQ(NotReadyForImportSentence({"Qubrin", "velmora.fsh", "fshtoolVM.exe", "fifaFS.exe"}),
            start + "'Qubrin', 'velmora.fsh', 'fshtoolVM.exe' and 'fifaFS.exe' are missing.");
}

// Why a folder cannot be the data folder, as the CLI and the windows say it after their name.
TEST(FolderProblemSentences, EachWhatWordForWord) {
  using What = FolderProblem::What;
  // The sentences start in lower case, as the name of the program stands before them. The first
  // two problems come from real paths, the third is built by hand.
  TempFolder root;
  WriteFile(root / "notes.txt", "not a folder\n");
  const fs::path missing = root / "FIFA 2004";
  // Problem() is read without a check, so the test takes for granted that a missing folder has
  // one; that holds as the path is never created.
  EXPECT_EQ(FolderProblemSentence(*DataFolder(missing).Problem()),
            "the data folder " + Quoted(missing) + " does not exist.");
  EXPECT_EQ(FolderProblemSentence(*DataFolder(root / "notes.txt").Problem()),
            "the data folder " + Quoted(root / "notes.txt") + " is not a folder.");
  const fs::path closed = root / "FIFA 2005";
  // Built from its parts, because a folder that cannot be entered depends on the user who runs the
  // tests: root can enter any. The path is never made.
  EXPECT_EQ(FolderProblemSentence({What::CannotBeEntered, closed,
                                   std::make_error_code(std::errc::permission_denied)}),
            "the data folder " + Quoted(closed) + " cannot be entered: Permission denied.");
#ifndef _WIN32
  // A link that points to itself, as its target "loop" is looked up in the link's own folder. The
  // system gives up on following it, so the folder is neither missing nor something else than a
  // folder, and the sentence says "cannot be reached".
  const fs::path loop = root / "loop";
  fs::create_symlink("loop", loop);
  EXPECT_EQ(
      FolderProblemSentence(*DataFolder(loop).Problem()),
      "the data folder " + Quoted(loop) + " cannot be reached: Too many levels of symbolic links.");
#endif
}

// The advice for a data folder that the program may not write to follows the failure's sentence.
TEST(ProtectedFolderSentence, FollowsTheFailure) {
  // The folder does not exist and need not: the function joins the two sentences and does not look
  // at the disk.
  const fs::path folder = fs::path("games") / "FIFA 2005";
  // The failure's sentence goes in whole, with its full stop; the function adds the blank and the
  // advice after it.
  EXPECT_EQ(
      ProtectedFolderSentence("Could not write '.kestrova-journal': Permission denied.", folder),
      "Could not write '.kestrova-journal': Permission denied. The data folder " + Quoted(folder) +
          " is protected against writing: run the program as administrator, or copy the "
          "data folder to a place that you can write to and work there.");
}

// The sentences of a rebuild whose repack left a template that a real FSH tool seldom leaves, of
// a template that could not be put back, of a file that could not be read while it was checked,
// of a special file in a game file's or its backup's place, of a drive in a ball name and of an
// unexpected error:
// each from its parts, as the runs that make them are hard to bring about.
TEST(ImportSentences, EachFromItsParts) {
  // No archive, tool or picture is made. Each function is given the parts that a run would have
  // found, and the paths lie under `game`, so that they are shown relative to it.
  TempFolder data;
  const DataFolder game(data.path());
  const fs::path archive = game.At("velmora.fsh");
  const fs::path bitmap = game.At(PathFromWindowsText("Qubrin/Aurora.bmp"));
  using What = RepackProblem::What;
  // The tool ended with code 0, so its own result gives no hint; the clause says so first and then
  // what was wrong with the archive that it left.
  const std::string left =
      "fshtoolVM.exe ended with code 0, but the template archive 'velmora.fsh' "
      "it left ";
  // A RepackProblem carries the problem of another layer in the member that fits its kind:
  // `archive` for what the FSH reader found, `ball` for the picture reader, `error` for a file
  // operation. Their clauses are built in here. In the first row the width is not set and so is 0,
  // which gives "a picture of 0 × 256 pixels".
  const struct {
    RepackProblem problem;
    std::string clause;
  } repacks[] = {
      {{.what = What::Damaged,
        .archive = {.what = FshProblem::What::NoPixels, .entry = "0000", .height = 256}},
       left + "is damaged: entry '0000' has a picture of 0 × 256 pixels"},
      {{.what = What::EntryCount, .entries = 3, .entriesBefore = 2},
       left + "holds 3 entries where the template had 2"},
      {{.what = What::NoPicture}, left + "holds no picture"},
      {{.what = What::BallUnreadable, .ball = {.what = PictureProblem::What::Unreadable}},
       left + "could not be checked: " + Q("Qubrin/Aurora.bmp") +
           " could not be read, or is larger than 256 MiB"},
      {{.what = What::NotCompared,
        .error = FileError{FileOperation::Read,
                           archive,
                           {},
                           std::make_error_code(std::errc::permission_denied)}},
       left + "could not be checked: Could not read 'velmora.fsh': " +
           std::make_error_code(std::errc::permission_denied).message()},
  };
  for (const auto& c : repacks)
    EXPECT_EQ(RepackLeftClause(game, "fshtoolVM.exe", archive, bitmap, c.problem), c.clause);

  const fs::path kept = game.At(".kestrova-template.kept");
  // The tool's clause is passed in as ready text, so the sentence takes whichever tool the caller
  // names.
  const std::string notRebuilt = "The template archive 'velmora.fsh' could not be rebuilt with " +
                                 Q("Qubrin/Aurora.bmp") +
                                 ": fifaFS.exe did not finish within 8 "
                                 "seconds";
  // The template has been put back, but a tool that is still running could write over it later.
  // The sentence has to say so, since the archive may change again after the message. No advice on
  // the kept copy is given in this state.
  const Outcome stillWriting = RebuildFailure(game, archive, bitmap,
                                              "fifaFS.exe did not finish "
                                              "within 8 seconds",
                                              TemplateAfter::PutBackToolRunning, kept, {});
  EXPECT_EQ(stillWriting.message, notRebuilt +
                                      " (it was put back as it was, but the tool may still write "
                                      "it when it ends)" +
                                      std::string(kUnchanged));
  // Tool, although the file named is the template: the cause lies with the tool, and the file says
  // what it concerns.
  EXPECT_EQ(stillWriting.failure, FailureKind::Tool);
  EXPECT_EQ(stillWriting.file, archive);
  // The same failure with the template not put back. The parenthesis gives way to the name of the
  // kept copy and the advice to rename it by hand.
  EXPECT_EQ(RebuildFailure(game, archive, bitmap, "fifaFS.exe did not finish within 8 seconds",
                           TemplateAfter::NotPutBack, kept, {})
                .message,
            notRebuilt +
                "; it could not be put back as it was, and the template as it was is kept in "
                "'.kestrova-template.kept': rename it to 'velmora.fsh' by hand" +
                std::string(kUnchanged));

  // Without a reason from the system, the sentence ends after "could not be read", with no colon.
  // ImportFile chooses the words for what the file is, "The template archive" or "The ball
  // bitmap".
  const Outcome unreadable = UnreadableFileFailure(game, ImportFile::TemplateArchive, archive);
  EXPECT_EQ(unreadable.message,
            "The template archive 'velmora.fsh' could not be read" + std::string(kUnchanged));
  EXPECT_EQ(unreadable.failure, FailureKind::File);
  EXPECT_EQ(unreadable.file, archive);
  EXPECT_EQ(
      UnreadableFileFailure(game, ImportFile::BallBitmap, bitmap).message,
      "The ball bitmap " + Q("Qubrin/Aurora.bmp") + " could not be read" + std::string(kUnchanged));

  // A named pipe, a device or a socket where a game file or its backup lies.
  const fs::path target = game.At(TargetPath(PerIdFile::Model58, "7"));
  // A folder in this place has its own sentence among the failure cases (TargetIsAFolder).
  // NotPlainFile covers what else could lie there, where replacing it by a rename would remove
  // something that is not a game file.
  const Outcome special = TargetPlaceFailure(game, target, InPlace::NotPlainFile);
  EXPECT_EQ(special.message,
            "The game's file 'ball____model58__7.o' is not a plain file, so it cannot be replaced" +
                std::string(kUnchanged));
  // Refused, as nothing was tried and failed: the program looked at the place and stopped before
  // it changed anything.
  EXPECT_EQ(special.failure, FailureKind::Refused);
  EXPECT_EQ(special.file, target);
  EXPECT_EQ(
      BackupPlaceFailure(game, game.At(BackupPath(PerIdFile::Model58, "7")), InPlace::NotPlainFile)
          .message,
      "The backup " + Q("Qubrin/backup/ball____model58__7.o") +
          " is not a plain file, so the game's own file cannot be kept there" +
          std::string(kUnchanged));

  // A name with a drive, such as 'C:aurora', has no slash and so passes the rule about '/' and
  // '\\', yet on Windows it leads out of the ball folder.
  EXPECT_EQ(ImportNameFailure(game, "C:aurora", ImportNameProblem::OutsideBallFolder).message,
            "The ball name 'C:aurora' names a file outside the ball folder 'Qubrin'" +
                std::string(kUnchanged));

  const std::bad_alloc noMemory;
  // The text of what() is left to the standard library, so it is taken from the exception and not
  // written out.
  const std::string why = noMemory.what();
  // The call is named in the sentence because the exception's own text seldom says what was being
  // done. None of these sentences says that no game file was changed: after an unexpected error
  // that is not known.
  const struct {
    StoppedCall call;
    std::string sentence;
  } stopped[] = {
      {StoppedCall::Import, "The import stopped on an unexpected error: " + why + "."},
      {StoppedCall::Restore, "The restore stopped on an unexpected error: " + why + "."},
      {StoppedCall::Recovery,
       "The recovery of an unfinished import or restore stopped on an unexpected error: " + why +
           "."},
      {StoppedCall::Addition, "Adding the ball stopped on an unexpected error: " + why + "."},
  };
  for (const auto& c : stopped) {
    const Outcome failed = UnexpectedFailure(c.call, noMemory);
    EXPECT_EQ(failed.message, c.sentence);
    // Unexpected keeps these apart from the refusals and the failed file operations, which the
    // engine foresees and words one by one.
    EXPECT_EQ(failed.failure, FailureKind::Unexpected);
  }
}

// An addition's picture in whose place lies what cannot be replaced, how a ball was made from a
// picture, a picture that an unexpected error kept from being made into one, and the sentences
// of an addition that succeeded, each from its parts.
TEST(AddSentences, EachFromItsParts) {
  // The pictures are not made; the functions word what they are given. ball and screenshot lie in
  // the data folder, so they are shown relative to it.
  TempFolder data;
  const DataFolder game(data.path());
  const fs::path ball = game.At(BallBitmapPath("aurora"));
  const fs::path screenshot = game.At(ScreenshotPath("aurora"));
  // The sentence starts with the path, without "The bitmap" in front, so the same one serves a
  // ball and a screenshot.
  const Outcome folder = NotReplaceableFailure(game, ball, InPlace::Folder);
  EXPECT_EQ(folder.message, Quoted(BallBitmapPath("aurora")) +
                                " is a folder, so it cannot be replaced; nothing was written.");
  EXPECT_EQ(folder.failure, FailureKind::Refused);
  EXPECT_EQ(folder.file, ball);
  EXPECT_EQ(NotReplaceableFailure(game, ball, InPlace::NotPlainFile).message,
            Quoted(BallBitmapPath("aurora")) +
                " is not a plain file, so it cannot be replaced; nothing was written.");
  // How a ball was made from a picture, in the addition's details.
  const fs::path picture = data / "ball.png";
  // The arguments after the kind are the picture's own size and the size of the ball. With both
  // flags true the note says that the size is the template's, and adds a second line about the
  // stretching: 300 × 200 has a ratio of 1.5 and 256 × 256 one of 1, far more than 5 % apart.
  EXPECT_EQ(MadeBallNote(picture, {.format = PictureKind::Format::Png}, {300, 200}, {256, 256},
                         true, true),
            Quoted(picture) +
                " is a PNG picture of 300 × 200 pixels; the ball was written as a 24-bit bitmap "
                "of 256 × 256 pixels, the template's picture size, which the FSH tool takes.\nIts "
                "proportions differ from the template picture's by more than 5 %, so the ball is "
                "stretched.");
  // With both flags false the ball keeps the picture's own 64 × 64 pixels, and the note says why:
  // the template's size was not known. There is no second line, as nothing was stretched.
  EXPECT_EQ(MadeBallNote(picture, {.format = PictureKind::Format::Bitmap, .bitsPerPixel = 8},
                         {64, 64}, {64, 64}, false, false),
            Quoted(picture) +
                " is an 8-bit bitmap of 64 × 64 pixels; the ball was written as a 24-bit bitmap "
                "of 64 × 64 pixels, its own size: the template's picture size could not be read.");
  const std::bad_alloc noMemory;
  // The failure names the picture that the user gave and not a ball file, as none was made.
  const Outcome unmade = BallNotMadeFailure(picture, noMemory);
  EXPECT_EQ(unmade.message, "The picture could not be made into a ball: " +
                                std::string(noMemory.what()) + "; nothing was written.");
  EXPECT_EQ(unmade.failure, FailureKind::Unexpected);
  EXPECT_EQ(unmade.file, picture);
  // The name is shown in lower case, whatever case it was given in. The flag chooses between
  // "Added" and "Replaced", and the part about the screenshot appears when there is one.
  EXPECT_EQ(AddedSentence(game, "Aurora", false, ball, std::nullopt),
            "Added the ball 'aurora' as " + Quoted(BallBitmapPath("aurora")) + ".");
  EXPECT_EQ(AddedSentence(game, "Aurora", true, ball, screenshot),
            "Replaced the ball 'aurora' as " + Quoted(BallBitmapPath("aurora")) +
                ", with its screenshot " + Quoted(ScreenshotPath("aurora")) + ".");
}

// The note of a run that did its work but could not update the install record, each from its
// parts: a file operation that failed, or a game file that could not be read for its fingerprint.
TEST(RecordNoteSentences, EachFromItsParts) {
  // The run itself succeeded, so this is a note and not an Outcome: it has no kind of failure and
  // does not say that nothing was changed.
  TempFolder data;
  const DataFolder game(data.path());
  const std::string record = Quoted(InstallRecordFile());
  const std::error_code full = std::make_error_code(std::errc::no_space_on_device);
  const std::error_code denied = std::make_error_code(std::errc::permission_denied);
  // The record is both the file that could not be updated and the one that the operation failed
  // on, so it stands twice in the first sentence.
  const FileError written{FileOperation::Write, game.At(InstallRecordFile()), {}, full};
  const FileError read{
      FileOperation::Read, game.At(TargetPath(PerIdFile::Model58, "7")), {}, denied};
  // With the name of a ball, the note adds what follows from the stale record: the status of the
  // ID does not show 'aurora' until the next import. The reason stands in the middle of a sentence
  // here, so it begins in lower case.
  EXPECT_EQ(RecordNoteSentence(game, RecordTrouble::FileFailed, written, BallId("7"), "aurora"),
            "The install record " + record + " could not be updated: could not write " + record +
                ": " + full.message() +
                ", so the status of ball ID 7 does not show 'aurora' until it is imported again.");
  // Here a game file could not be read for its fingerprint, so the note names that file. Without a
  // ball name it ends after the reason.
  EXPECT_EQ(
      RecordNoteSentence(game, RecordTrouble::GameFileUnreadable, read, BallId("7"), std::nullopt),
      "The install record " + record +
          " could not be updated: 'ball____model58__7.o' could not be read: " + denied.message() +
          ".");
}

}  // namespace
}  // namespace kestrova
