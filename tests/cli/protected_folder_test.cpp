// An import or restore in a data folder that the program may not write to, as the game's folder
// under Program Files is for a program run without elevation: it fails on a file, and its
// sentence names the folder and says what the user can do. Run as root, the program is started
// without root's rights over files, so that the folder's permissions hold for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"
#include "demo_data_folder.h"
#include "test_support.h"
#include "text.h"
#include "unprivileged.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::TempFolder;

// Every folder and file under `folder`, and `folder` itself, readable and not writable (or
// writable again).
void SetWritable(const fs::path& folder, bool writable) {
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    fs::permissions(entry.path(), write,
                    writable ? fs::perm_options::add : fs::perm_options::remove);
  fs::permissions(folder, write, writable ? fs::perm_options::add : fs::perm_options::remove);
}

TEST(CliProtectedFolder, AFailedWriteSaysTheFolderIsProtectedAndWhatToDo) {
  std::vector<std::string> asUser;
  if (std::string why; !testing::CommandWithoutRootRights(&asUser, &why))
    GTEST_SKIP() << why;
  struct Case {
    std::vector<std::string> command;
  };
  const Case cases[] = {{{"import", "aurora", "7"}}, {{"restore", "7"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.front());
    TempFolder data;
    testing::LayOutDemo(data.path());
    fs::permissions(data.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    SetWritable(data.path(), false);
    std::vector<std::string> command = asUser;
    for (std::string& word :
         testing::CliCommand(data.path(), testing::WithDetailedExitCodes(c.command)))
      command.push_back(std::move(word));
    const ProcessResult result = testing::RunProcess(command);
    SetWritable(data.path(), true);

    // A file that could not be written, and a sentence that names the data folder (with what
    // the user can do: the wording table's ProtectedFolderSentence).
    EXPECT_EQ(testing::FailureOfExit(result.exitCode), FailureKind::File)
        << result.out << result.err;
    EXPECT_NE(result.err.find(Quoted(data.path())), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace kestrova
