#pragma once

// The archive tool's script ("pilka7.txt"): which game archive to write and which files of the
// data folder to take into it. One command a line:
//
//   # the files of ball 7
//   archive balls.big
//   add balltexobj.texobj55__texture56__7.fsh
//   add ball____model58__7.o
//
// "archive" names the archive once, before any "add"; each "add" names one file. Names are
// relative to the script's folder, may hold spaces, and may not leave that folder. Blank lines
// and lines whose first character other than a blank is '#' are skipped.

#include <string>
#include <string_view>
#include <vector>

namespace kestrova::fifafs {

struct Script {
  std::string archive;
  std::vector<std::string> files;
};

/// Parses the script text `data`. False with one sentence naming `displayName` and the line in
/// *error when a line is not understood, a name leaves the folder, or the archive or every file
/// is missing.
bool ParseScript(std::string_view data, std::string_view displayName, Script* script,
                 std::string* error);

}  // namespace kestrova::fifafs
