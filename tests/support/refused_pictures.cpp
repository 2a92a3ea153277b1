#include "refused_pictures.h"

#include <map>
#include <string_view>

#include "add_ball.h"
#include "test_support.h"

namespace kestrova::testing {

std::string GoodPicture() {
  return BitmapFile(4, 4, 24);
}

void WriteRefusedPictures(const std::filesystem::path& folder) {
  const std::string good = GoodPicture();
  std::string cutPixels = good.substr(0, good.size() - 1);
  std::string cutWithoutSize = cutPixels;  // a size of 0, which some writers leave
  PutU32(&cutWithoutSize, 2, 0);
  std::string lyingSize = good;
  PutU32(&lyingSize, 2, 70000);
  std::string strangeHeader = good;
  PutU32(&strangeHeader, 14, 99);
  std::string noWidth = good;
  PutU32(&noWidth, 18, 0);
  std::string pixelsInHeader = good;
  PutU32(&pixelsInHeader, 10, 20);
  const std::map<std::string, std::string> files = {
      {"good.bmp", good},
      {"png.bmp", "\x89PNG\r\n\x1a\n" + std::string(40, '\0')},
      {"jpeg.bmp", "\xFF\xD8\xFF\xE0" + std::string(40, '\0')},
      {"text.bmp", "just some words"},
      {"empty.bmp", ""},
      {"cut header.bmp", good.substr(0, 30)},
      {"cut pixels.bmp", cutPixels},
      {"lying size.bmp", lyingSize},
      {"cut without size.bmp", cutWithoutSize},
      {"strange header.bmp", strangeHeader},
      {"no width.bmp", noWidth},
      {"pixels in header.bmp", pixelsInHeader},
      {"my.ball.bmp", good},
  };
  for (const auto& [name, content] : files)
    WriteFile(folder / name, content);
}

Outcome AddFromPictures(const std::filesystem::path& data, const std::filesystem::path& pictures,
                        const std::string& bitmap, const std::optional<std::string>& name,
                        const std::optional<std::string>& screenshot) {
  AddBallOptions options;
  if (screenshot)
    options.screenshot = pictures / *screenshot;
  return AddBall(data, pictures / bitmap,
                 name ? std::optional<std::string_view>(*name) : std::nullopt, options);
}

}  // namespace kestrova::testing
