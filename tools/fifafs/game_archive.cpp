#include "game_archive.h"

#include <cstdint>

#include "bytes.h"

namespace kestrova::fifafs {

namespace {

constexpr std::string_view kMagic = "KBIG";
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 12;

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i]))
      return false;
  }
  return true;
}

}  // namespace

bool DecodeGameArchive(std::string_view data, std::string_view displayName, GameArchive* archive,
                       std::string* error) {
  const std::string name = "'" + std::string(displayName) + "'";
  if (data.size() < kHeaderSize || data.substr(0, 4) != kMagic) {
    *error = name + " is not a game archive written by this tool";
    return false;
  }
  if (formats::ReadU32(data, 4) != kVersion) {
    *error = name + " is a game archive of an unknown version";
    return false;
  }
  const uint32_t count = formats::ReadU32(data, 8);
  GameArchive decoded;
  size_t at = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (data.size() - at < 4) {
      *error = name + " is damaged: it ends inside entry " + std::to_string(i + 1);
      return false;
    }
    const uint64_t nameSize = formats::ReadU32(data, at);
    at += 4;
    if (data.size() - at < nameSize + 8) {
      *error = name + " is damaged: it ends inside entry " + std::to_string(i + 1);
      return false;
    }
    ArchiveEntry entry;
    entry.name = std::string(data.substr(at, nameSize));
    at += nameSize;
    const uint64_t contentSize = formats::ReadLittle(data, at, 8);
    at += 8;
    if (data.size() - at < contentSize) {
      *error = name + " is damaged: it ends inside '" + entry.name + "'";
      return false;
    }
    entry.content = std::string(data.substr(at, contentSize));
    at += contentSize;
    decoded.entries.push_back(std::move(entry));
  }
  if (at != data.size()) {
    *error = name + " is damaged: it holds more than its entries";
    return false;
  }
  *archive = std::move(decoded);
  return true;
}

std::string EncodeGameArchive(const GameArchive& archive) {
  std::string out(kMagic);
  formats::AppendLittle(&out, kVersion, 4);
  formats::AppendLittle(&out, archive.entries.size(), 4);
  for (const ArchiveEntry& entry : archive.entries) {
    formats::AppendLittle(&out, entry.name.size(), 4);
    out += entry.name;
    formats::AppendLittle(&out, entry.content.size(), 8);
    out += entry.content;
  }
  return out;
}

void PutEntry(GameArchive* archive, ArchiveEntry entry) {
  for (ArchiveEntry& existing : archive->entries) {
    if (SameName(existing.name, entry.name)) {
      existing = std::move(entry);
      return;
    }
  }
  archive->entries.push_back(std::move(entry));
}

}  // namespace kestrova::fifafs
