#include "script_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "test_support.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

void InstallScriptTool(const fs::path& folder, std::string_view tool, std::string_view script) {
  const fs::path program = folder / tool;
  const fs::path real = folder / kRealTool;
  std::error_code error;
  if (fs::exists(program, error) && !fs::exists(real, error))
    fs::rename(program, real, error);
  else
    fs::remove(program, error);
  ASSERT_FALSE(error) << "cannot put " << program << " aside: " << error.message();

  const std::string text =
      script.starts_with("#!") ? std::string(script) : "#!/bin/sh\n" + std::string(script) + "\n";
  ASSERT_NO_FATAL_FAILURE(WriteFile(program, text));
  fs::permissions(program, fs::perms::owner_all, fs::perm_options::add, error);
  ASSERT_FALSE(error) << "cannot make " << program << " executable: " << error.message();
}

}  // namespace kestrova::testing
