#include <stdlib.h>

#include "scoped_env.h"

namespace kestrova::testing {

namespace {

void Set(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  if (const char* old = ::getenv(name_.c_str()))
    old_ = old;
  Set(name_, value);
}

ScopedEnv::~ScopedEnv() {
  Set(name_, old_);
}

}  // namespace kestrova::testing
