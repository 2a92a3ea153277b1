#pragma once

// The demo data folder of the tests: laid out once for a ctest run and copied by each test that
// needs a whole data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "demo_folder.h"
#include "test_support.h"

namespace kestrova::testing {

/// The demo folder's balls: the first three of the pack ("Aurora", "Blue Comet", "Carbon"), with
/// no screenshots.
demo::DemoOptions TestDemoOptions();

/// Lays out a whole game data folder in `folder` (which may exist, empty): the demo folder of
/// TestDemoOptions() with the stand-in tools as "fshtoolVM.exe" and "fifaFS.exe". Under ctest it
/// is a copy of the folder that the test DemoFolderFixture.LayOut laid out for the run; a test
/// program run on its own lays one out the first time and copies that. Fails the test when it
/// cannot.
void LayOutDemo(const std::filesystem::path& folder);

/// A test on a data folder of its own: `data_`, a temporary folder that SetUp lays out with
/// LayOutDemo.
class DemoDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { LayOutDemo(data_.path()); }

  TempFolder data_;
};

/// True when `bytes` is a ball as add writes it from a picture that is not one already: a 24-bit
/// Windows bitmap of the size of the demo template's picture (256 x 256).
bool IsTemplateSizedBall(const std::string& bytes);

}  // namespace kestrova::testing
