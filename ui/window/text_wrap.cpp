#include "text_wrap.h"

#include <cstddef>
#include <vector>

namespace kestrova::window {

namespace {

bool EndsQuote(std::string_view line, std::size_t at) {
  if (at + 1 == line.size())
    return true;
  const char next = line[at + 1];
  return std::string_view(" .,:;!?)").find(next) != std::string_view::npos;
}

// The places in `line` (one line, no line breaks) where it may be broken: its spaces outside
// quoted spans.
std::vector<std::size_t> BreakPlaces(std::string_view line) {
  std::vector<std::size_t> places;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == ' ') {
      places.push_back(at);
    } else if (line[at] == '\'' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '(')) {
      for (std::size_t end = at + 1; end < line.size(); ++end) {
        if (line[end] == '\'' && EndsQuote(line, end)) {
          at = end;  // the span's spaces are no places to break
          break;
        }
      }
    }
  }
  return places;
}

void WrapLine(std::string_view line, int width, const std::function<int(std::string_view)>& widthOf,
              std::string& out) {
  std::size_t start = 0;                             // of the line being filled
  std::size_t lastFitting = std::string_view::npos;  // the last break place that keeps it narrow
  for (const std::size_t place : BreakPlaces(line)) {
    if (widthOf(line.substr(start, place - start)) <= width) {
      lastFitting = place;
      continue;
    }
    if (lastFitting != std::string_view::npos) {
      out.append(line.substr(start, lastFitting - start)).push_back('\n');
      start = lastFitting + 1;
      // The words from there up to this place may fit on the new line.
      lastFitting =
          widthOf(line.substr(start, place - start)) <= width ? place : std::string_view::npos;
    }
    if (lastFitting == std::string_view::npos) {
      // A word wider than the line: it keeps a line of its own.
      out.append(line.substr(start, place - start)).push_back('\n');
      start = place + 1;
    }
  }
  if (widthOf(line.substr(start)) > width && lastFitting != std::string_view::npos) {
    out.append(line.substr(start, lastFitting - start)).push_back('\n');
    start = lastFitting + 1;
  }
  out.append(line.substr(start));
}

}  // namespace

std::string WrapAtSpaces(std::string_view text, int width,
                         const std::function<int(std::string_view)>& widthOf) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end == std::string_view::npos ? end : end - start), width, widthOf,
             out);
    if (end == std::string_view::npos)
      break;
    out.push_back('\n');
    start = end + 1;
  }
  return out;
}

}  // namespace kestrova::window
