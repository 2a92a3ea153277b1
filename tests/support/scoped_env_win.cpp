#include <stdlib.h>
#include <windows.h>

#include "scoped_env.h"
#include "text.h"

namespace kestrova::testing {

namespace {

std::wstring Wide(const std::string& text) {
  return PathFromUtf8(text).wstring();
}

// The C runtime's copy, which getenv reads, then the process's environment, which CreateProcessW
// hands on and GetEnvironmentVariableW reads (last, so that an empty value stays a value there).
void Set(const std::string& name, const std::optional<std::string>& value) {
  const std::wstring wideName = Wide(name);
  if (value) {
    const std::wstring wideValue = Wide(*value);
    ::_wputenv_s(wideName.c_str(), wideValue.c_str());
    ::SetEnvironmentVariableW(wideName.c_str(), wideValue.c_str());
  } else {
    ::_wputenv_s(wideName.c_str(), L"");
    ::SetEnvironmentVariableW(wideName.c_str(), nullptr);
  }
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  const std::wstring wideName = Wide(name_);
  const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size > 0) {
    std::wstring old(size, L'\0');
    old.resize(::GetEnvironmentVariableW(wideName.c_str(), old.data(), size));
    old_ = Utf8FromPath(std::filesystem::path(old));
  }
  Set(name_, value);
}

ScopedEnv::~ScopedEnv() {
  Set(name_, old_);
}

}  // namespace kestrova::testing
