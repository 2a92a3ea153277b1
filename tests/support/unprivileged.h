#pragma once

#include <string>
#include <vector>

namespace kestrova::testing {

/// The words to put before a command so that the rights of files hold for the program it starts:
/// none for a user other than root; for root, "unshare --user", which starts it in a user
/// namespace of its own without the capabilities that let root read and write any file. False
/// with the reason when root cannot do that here.
bool CommandWithoutRootRights(std::vector<std::string>* prefix, std::string* why);

}  // namespace kestrova::testing
