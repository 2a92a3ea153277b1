#pragma once

// Little-endian integers in byte buffers, as both BMP and FSH store them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova::formats {

/// The unsigned integer of `size` bytes (1-8) at `offset`; the caller has checked the bounds.
inline uint64_t ReadLittle(std::string_view data, size_t offset, size_t size) {
  uint64_t value = 0;
  for (size_t i = size; i-- > 0;)
    value = (value << 8) | static_cast<uint8_t>(data[offset + i]);
  return value;
}

inline uint32_t ReadU32(std::string_view data, size_t offset) {
  return static_cast<uint32_t>(ReadLittle(data, offset, 4));
}
inline uint16_t ReadU16(std::string_view data, size_t offset) {
  return static_cast<uint16_t>(ReadLittle(data, offset, 2));
}
inline int32_t ReadI32(std::string_view data, size_t offset) {
  return static_cast<int32_t>(ReadU32(data, offset));
}

/// Appends the low `size` bytes of `value`, least significant first.
inline void AppendLittle(std::string* out, uint64_t value, size_t size) {
  for (size_t i = 0; i < size; ++i)
    out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace kestrova::formats
