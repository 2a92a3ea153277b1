#include "refpack.h"

namespace kestrova {

namespace {

constexpr std::size_t kHeaderSize = 5;  // 0x10 or 0x11, 0xFB, 3-byte size

std::size_t At(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

}  // namespace

bool IsRefPack(std::string_view bytes) {
  return bytes.size() >= 2 && (At(bytes, 0) == 0x10 || At(bytes, 0) == 0x11) &&
         At(bytes, 1) == 0xFB;
}

// Each command may carry up to 3 literal bytes that come before its copy:
//   0oocccpp oooooooo                    p literals, copy c+3 bytes from o+1 back (10 bits)
//   10cccccc ppoooooo oooooooo           p literals, copy c+4 bytes from o+1 back (14 bits)
//   110occpp oooooooo oooooooo cccccccc  p literals, copy c+5 bytes from o+1 back (17 bits)
//   111ppppp (below 0xFC)                (p+1)*4 literals, no copy
//   111111pp                             p literals, then the stream ends
std::string UnpackRefPackCommands(std::string_view stream, std::size_t size, std::string* out) {
  const auto tooMuch = [size] {
    return "it unpacks to more than the " + std::to_string(size) + " bytes its header gives";
  };
  out->clear();
  out->reserve(size);
  std::size_t at = 0;
  for (;;) {
    if (at >= stream.size())
      return "it ends before its stop command";
    const std::size_t b0 = At(stream, at);
    std::size_t commandSize = 1;
    std::size_t literals = 0;
    std::size_t copy = 0;
    std::size_t distance = 0;
    bool stop = false;
    if (b0 < 0x80)
      commandSize = 2;
    else if (b0 < 0xC0)
      commandSize = 3;
    else if (b0 < 0xE0)
      commandSize = 4;
    if (stream.size() - at < commandSize)
      return "it ends in the middle of a command";
    const auto b = [&](std::size_t i) { return At(stream, at + i); };
    if (b0 < 0x80) {
      literals = b0 & 0x03;
      copy = ((b0 >> 2) & 0x07) + 3;
      distance = (((b0 >> 5) & 0x03) << 8 | b(1)) + 1;
    } else if (b0 < 0xC0) {
      literals = b(1) >> 6;
      copy = (b0 & 0x3F) + 4;
      distance = ((b(1) & 0x3F) << 8 | b(2)) + 1;
    } else if (b0 < 0xE0) {
      literals = b0 & 0x03;
      copy = (((b0 >> 2) & 0x03) << 8 | b(3)) + 5;
      distance = (((b0 >> 4) & 0x01) << 16 | b(1) << 8 | b(2)) + 1;
    } else if (b0 < 0xFC) {
      literals = ((b0 & 0x1F) << 2) + 4;
    } else {
      literals = b0 & 0x03;
      stop = true;
    }
    at += commandSize;

    if (stream.size() - at < literals)
      return "it ends in the middle of a command";
    if (literals > size - out->size())
      return tooMuch();
    out->append(stream.substr(at, literals));
    at += literals;

    if (copy > 0) {
      if (distance > out->size())
        return "a back-reference points before the start of the data";
      if (copy > size - out->size())
        return tooMuch();
      // Byte by byte: a copy may overlap what it writes (distance 1 repeats the last byte).
      const std::size_t from = out->size() - distance;
      for (std::size_t i = 0; i < copy; ++i)
        out->push_back((*out)[from + i]);
    }

    if (stop) {
      if (out->size() != size)
        return "it unpacks to " + std::to_string(out->size()) + " bytes, its header gives " +
               std::to_string(size);
      return {};
    }
  }
}

std::size_t RefPackSize(std::string_view bytes, std::size_t headerSize) {
  const std::size_t at = headerSize - 3;
  return At(bytes, at) << 16 | At(bytes, at + 1) << 8 | At(bytes, at + 2);
}

std::string UnpackRefPack(std::string_view bytes, std::size_t largest, std::string* out) {
  const auto unpackAs = [&](std::size_t headerSize) -> std::string {
    if (bytes.size() < headerSize)
      return "it ends inside its header";
    const std::size_t size = RefPackSize(bytes, headerSize);
    if (size > largest)
      return "it gives " + std::to_string(size) + " unpacked bytes, at most " +
             std::to_string(largest) + " can be right here";
    return UnpackRefPackCommands(bytes.substr(headerSize), size, out);
  };
  std::string fault = unpackAs(kHeaderSize);
  if (!fault.empty() && At(bytes, 0) == 0x11 && unpackAs(kHeaderSize + 3).empty())
    return {};
  return fault;
}

}  // namespace kestrova
