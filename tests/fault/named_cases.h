#pragma once

// The names of the rows of the fault suite's tables of cases: each parameterised test is named
// after its row, and a failure prints the row as that name.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>

namespace kestrova::fault {

/// The test name of a row: the row itself when it is a plain word, else its `name`.
struct NameOfCase {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    if constexpr (std::is_convertible_v<Case, const char*>)
      return std::string(info.param);
    else
      return std::string(info.param.name);
  }
};

}  // namespace kestrova::fault

/// Instantiates the parameterised suite `suite` as `prefix` over the table `cases` of rows of type
/// `Case`, each of which has its `name`: the tests are named after the rows, and gtest prints a
/// row as its name. In the namespace of `Case`, so that gtest finds the row's PrintTo.
#define KESTROVA_NAMED_CASES(prefix, suite, Case, cases)              \
  [[maybe_unused]] void PrintTo(const Case& row, std::ostream* out) { \
    *out << row.name;                                                 \
  }                                                                   \
  INSTANTIATE_TEST_SUITE_P(prefix, suite, ::testing::ValuesIn(cases), \
                           ::kestrova::fault::NameOfCase())
