// The refusals of the command line that both programs read alike (command_line.h).

#include <string>

#include "command_line.h"
#include "sentences.h"

namespace kestrova {

std::string NotUnicodeArgument(std::size_t position, std::string_view what) {
  return "argument " + std::to_string(position) + " is not Unicode text, so it cannot name " +
         std::string(what);
}

std::string DataDirProblem(DataDirWord word) {
  return std::string(kDataDirOption) +
         (word == DataDirWord::GivenTwice ? " is given twice" : " needs a folder");
}

}  // namespace kestrova
