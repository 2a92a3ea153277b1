#pragma once

// A ball ID of the game: one of the fifteen balls, 0 to 14, as the game writes it into the names
// of its per-ID files ("7") and as a window or a command line names it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

class BallId {
 public:
  static constexpr unsigned kCount = 15;

  /// The ID that `text` names: "0" … "14" exactly, in decimal without leading zeros. ' 7', '07',
  /// '7 ', '+7', '15' and '5 - Standard' name none.
  static constexpr std::optional<BallId> Parse(std::string_view text) {
    if (text.empty() || text.size() > 2 || (text.size() == 2 && text[0] == '0'))
      return std::nullopt;
    unsigned number = 0;
    for (const char digit : text) {
      if (digit < '0' || digit > '9')
        return std::nullopt;
      number = number * 10 + unsigned(digit - '0');
    }
    if (number >= kCount)
      return std::nullopt;
    return BallId(number);
  }

  /// The ID that a literal names (ImportBall(folder, "red star", "7")), checked as the program
  /// is compiled: a literal that names no ID does not compile.
  consteval BallId(const char* text) : number_(Checked(text)) {}  // NOLINT: implicit on purpose

  /// All fifteen, 0 to 14.
  static constexpr std::array<BallId, kCount> All() {
    std::array<BallId, kCount> all{};
    for (unsigned number = 0; number < kCount; ++number)
      all[number] = BallId(number);
    return all;
  }

  /// 0 to 14.
  constexpr unsigned number() const { return number_; }

  /// "0" … "14".
  std::string text() const { return std::to_string(number_); }

  friend constexpr bool operator==(BallId, BallId) = default;
  friend constexpr auto operator<=>(BallId, BallId) = default;

 private:
  constexpr BallId() = default;
  constexpr explicit BallId(unsigned number) : number_(number) {}

  static consteval unsigned Checked(const char* text) {
    const std::optional<BallId> id = Parse(text);
    if (!id)
      throw "not a ball ID";  // in a constant expression: the literal does not compile
    return id->number_;
  }

  unsigned number_ = 0;
};

/// The ID the program starts with.
inline constexpr BallId kDefaultBallId = "5";

}  // namespace kestrova
