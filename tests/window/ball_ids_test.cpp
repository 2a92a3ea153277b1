// The rules of the window of all IDs: its fifteen rows, their thumbnails and their Restore
// buttons, on copies of the demo data folder with the stand-in tools.

#include "ball_ids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bmp.h"
#include "demo_data_folder.h"
#include "fsh_picture.h"
#include "install.h"
#include "layout.h"
#include "main_window.h"
#include "selector.h"
#include "test_support.h"
#include "text.h"
#include "texts.h"

namespace kestrova::window {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

std::vector<std::uint8_t> Solid(std::uint32_t width, std::uint32_t height,
                                std::vector<std::uint8_t> rgba) {
  std::vector<std::uint8_t> pixels;
  for (std::uint32_t i = 0; i < width * height; ++i)
    pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  return pixels;
}

TEST(BallIdsThumbnail, FitsTheSquareWithTheProportionsKept) {
  const struct {
    std::uint32_t width, height;
    int fitWidth, fitHeight;
  } cases[] = {
      {256, 256, 64, 64}, {128, 64, 64, 32},  {64, 128, 32, 64}, {2, 2, 64, 64},
      {1, 1000, 1, 64},   {640, 480, 64, 48}, {64, 64, 64, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Thumbnail thumbnail =
        ScaleToFit(c.width, c.height, Solid(c.width, c.height, {9, 8, 7, 6}));
    EXPECT_EQ(thumbnail.problem, "");
    EXPECT_EQ(thumbnail.width, c.fitWidth);
    EXPECT_EQ(thumbnail.height, c.fitHeight);
    EXPECT_TRUE(thumbnail.rgba == Solid(c.fitWidth, c.fitHeight, {9, 8, 7, 6}));
  }
}

TEST(BallIdsThumbnail, AShrunkPixelIsTheMeanOfThoseItCovers) {
  // 128 x 128, white and black columns by turns: every thumbnail pixel covers one of each.
  std::vector<std::uint8_t> stripes;
  for (int i = 0; i < 128 * 128; ++i) {
    const std::uint8_t v = i % 2 == 0 ? 255 : 0;
    stripes.insert(stripes.end(), {v, v, v, 255});
  }
  const Thumbnail thumbnail = ScaleToFit(128, 128, stripes);
  ASSERT_EQ(thumbnail.width, 64);
  EXPECT_TRUE(thumbnail.rgba == Solid(64, 64, {128, 128, 128, 255}));
  EXPECT_NE(ScaleToFit(2, 2, {1, 2, 3}).problem, "");
}

class BallIds : public testing::DemoDataFolderTest {};

TEST_F(BallIds, FifteenRowsWithTheImportedBallAndItsPicture) {
  ASSERT_TRUE(ImportBall(data_.path(), "Blue Comet", "7").ok());
  const std::vector<BallIdRow> rows = BallIdRows(data_.path(), "7", false);
  ASSERT_EQ(rows.size(), 15u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].id.text(), std::to_string(i));
    EXPECT_EQ(rows[i].selectorText, kSelectorTexts[i]);
    EXPECT_EQ(rows[i].current, i == 7);
    EXPECT_TRUE(rows[i].restoreEnabled);
  }
  EXPECT_TRUE(rows[7].status.starts_with("ID 7: blue comet, installed")) << rows[7].status;
  EXPECT_EQ(rows[3].status, "ID 3: the game's own ball");
  for (const BallIdRow& row : BallIdRows(data_.path(), "7", true))
    EXPECT_FALSE(row.restoreEnabled);

  // The thumbnail of ID 7 is the ball's bitmap scaled.
  formats::Image ball;
  std::string error;
  ASSERT_TRUE(formats::DecodeBmp(ReadFile(data_ / BallBitmapPath("Blue Comet")), "ball", &ball,
                                 nullptr, &error))
      << error;
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < ball.bgra.size(); i += 4)
    rgba.insert(rgba.end(), {ball.bgra[i + 2], ball.bgra[i + 1], ball.bgra[i], ball.bgra[i + 3]});
  const Thumbnail expected = ScaleToFit(ball.width, ball.height, rgba);
  const Thumbnail thumbnail = MakeThumbnail(data_.path(), "7");
  EXPECT_EQ(thumbnail.problem, "");
  EXPECT_EQ(thumbnail.width, kThumbnailSide);
  EXPECT_TRUE(thumbnail.rgba == expected.rgba);
}

TEST_F(BallIds, ARowsRestoreWorksOnItsIdAndMarksItWhileItRuns) {
  ASSERT_TRUE(ImportBall(data_.path(), "Blue Comet", "9").ok());
  MainWindowRules rules(data_.path());
  rules.SelectorChanged("7");
  const auto current = [](const std::vector<BallIdRow>& rows) {
    std::vector<std::string> ids;
    for (const BallIdRow& row : rows) {
      if (row.current)
        ids.push_back(row.id.text());
    }
    return ids;
  };
  EXPECT_EQ(current(BallIdRows(rules)), std::vector<std::string>{"7"});

  const Press press = rules.RestoreIdPressed("9");
  ASSERT_TRUE(press.work);
  EXPECT_EQ(press.work->kind, WorkOrder::Kind::Restore);
  EXPECT_EQ(press.work->id.text(), "9");
  EXPECT_EQ(rules.status(), StepText(InstallStep::Checking, "9"));
  EXPECT_EQ(rules.ballId().text(), "7") << "the main window's ID stays";
  EXPECT_EQ(rules.restoreCaption(), "Restore ID 7");
  const std::vector<BallIdRow> working = BallIdRows(rules);
  EXPECT_EQ(current(working), std::vector<std::string>{"9"});
  for (const BallIdRow& row : working)
    EXPECT_FALSE(row.restoreEnabled) << row.id.text();
  EXPECT_FALSE(rules.RestoreIdPressed("3").work) << "one piece of work at a time";
  EXPECT_FALSE(rules.RestorePressed().work);

  rules.WorkFinished(RunWork(rules.dataFolder(), *press.work));
  EXPECT_EQ(current(BallIdRows(rules)), std::vector<std::string>{"9"}) << "its message is up";
  EXPECT_FALSE(rules.OutcomeClosed());
  const std::vector<BallIdRow> after = BallIdRows(rules);
  EXPECT_EQ(current(after), std::vector<std::string>{"7"});
  EXPECT_TRUE(after[9].restoreEnabled);
  EXPECT_EQ(after[9].status, "ID 9: the game's own ball");
  for (PerIdFile file : kPerIdFiles)
    EXPECT_EQ(ReadFile(data_ / TargetPath(file, "9")), ReadFile(data_ / BackupPath(file, "9")));
}

TEST_F(BallIds, ATextureThatCannotBeDecodedHasItsSentence) {
  const fs::path texture = data_ / TargetPath(PerIdFile::Texture, "4");
  const struct {
    const char* name;
    std::string content;  // empty: removed
  } cases[] = {
      {"missing", ""},
      {"not an archive", "not an archive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.content.empty())
      fs::remove(texture);
    else
      WriteFile(texture, c.content);
    // The engine's sentence for the archive that cannot be listed.
    const FshListing listing = ListFshFile(texture);
    EXPECT_TRUE(listing.problem.has_value());
    const Thumbnail thumbnail = MakeThumbnail(data_.path(), "4");
    EXPECT_EQ(thumbnail.problem, TextureArchiveClause("4", listing.problem) + ".");
    EXPECT_TRUE(thumbnail.rgba.empty());
  }
  EXPECT_EQ(MakeThumbnail(data_.path(), "5").problem, "");
}

TEST(BallIdsLayout, TheRowsStandInTwoColumnsInsideTheWindowWithoutOverlapping) {
  const Size client = BallIdsClientSize();
  const auto inside = [](const Rect& part, const Rect& whole) {
    return part.x >= whole.x && part.y >= whole.y && part.right() <= whole.right() &&
           part.bottom() <= whole.bottom();
  };
  const auto apart = [](const Rect& a, const Rect& b) {
    return a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
  };
  std::vector<Rect> rows;
  for (std::size_t i = 0; i < kSelectorTexts.size(); ++i) {
    SCOPED_TRACE(i);
    const BallIdRowPlace place = PlaceBallIdRow(i);
    EXPECT_TRUE(inside(place.row, {0, 0, client.width, client.height}));
    for (const Rect& part : {place.thumbnail, place.heading, place.status, place.restore})
      EXPECT_TRUE(inside(part, place.row));
    EXPECT_EQ(place.thumbnail.width, kThumbnailSide);
    EXPECT_EQ(place.thumbnail.height, kThumbnailSide);
    EXPECT_TRUE(apart(place.thumbnail, place.heading) && apart(place.heading, place.status) &&
                apart(place.status, place.restore));
    for (const Rect& other : rows)
      EXPECT_TRUE(apart(place.row, other));
    rows.push_back(place.row);
  }
  // The first eight IDs on the left, top to bottom; the rest on the right.
  EXPECT_EQ(PlaceBallIdRow(7).row.x, PlaceBallIdRow(0).row.x);
  EXPECT_GT(PlaceBallIdRow(7).row.y, PlaceBallIdRow(6).row.y);
  EXPECT_GT(PlaceBallIdRow(8).row.x, PlaceBallIdRow(7).row.right());
  EXPECT_EQ(PlaceBallIdRow(8).row.y, PlaceBallIdRow(0).row.y);
  EXPECT_LE(client.height, 768 - 60);  // a window of it, framed, fits a screen of 768 lines
}

}  // namespace
}  // namespace kestrova::window
