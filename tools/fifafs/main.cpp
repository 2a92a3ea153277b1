// fifaFS.exe stand-in: "fifaFS.exe pilka7.txt" takes the files that the script names into the
// game archive that it names, replacing earlier entries of the same names.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "file_io.h"
#include "game_archive.h"
#include "script.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrova;

int Fail(const std::string& message) {
  std::cerr << "fifaFS: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2)
    return Fail("usage: fifaFS.exe SCRIPT.txt");
  const fs::path scriptPath = formats::ResolveIgnoringCase({}, formats::PathFromArgument(argv[1]));

  std::string error;
  std::string text;
  if (!formats::ReadWholeFile(scriptPath, &text, &error))
    return Fail(error);
  fifafs::Script script;
  if (!fifafs::ParseScript(text, formats::DisplayName(scriptPath), &script, &error))
    return Fail(error);

  const fs::path folder = scriptPath.parent_path();
  const fs::path archivePath =
      formats::ResolveIgnoringCase(folder, formats::PathFromArgument(script.archive));
  fifafs::GameArchive archive;
  std::error_code code;
  if (fs::exists(archivePath, code)) {
    std::string data;
    if (!formats::ReadWholeFile(archivePath, &data, &error) ||
        !fifafs::DecodeGameArchive(data, formats::DisplayName(archivePath), &archive, &error)) {
      return Fail(error);
    }
  }

  // Every file is read before the archive is touched, so a missing one changes nothing.
  std::vector<fifafs::ArchiveEntry> taken;
  for (const std::string& name : script.files) {
    const fs::path path = formats::ResolveIgnoringCase(folder, formats::PathFromArgument(name));
    fifafs::ArchiveEntry entry{name, {}};
    if (!formats::ReadWholeFile(path, &entry.content, &error))
      return Fail(error + "; '" + formats::DisplayName(archivePath) + "' is unchanged");
    taken.push_back(std::move(entry));
  }
  for (fifafs::ArchiveEntry& entry : taken) {
    std::cout << "Taking in " << entry.name << " (" << entry.content.size() << " bytes)\n";
    fifafs::PutEntry(&archive, std::move(entry));
  }
  if (!formats::WriteFileSafely(archivePath, fifafs::EncodeGameArchive(archive), &error))
    return Fail(error);
  std::cout << "Done: " << taken.size() << " files taken into " << formats::DisplayName(archivePath)
            << "\n";
  return 0;
}
