#pragma once

// RefPack, the LZ77 compression EA's tools use for whole FSH archives (QFS) and for single
// records in them. A stream is a header, 0x10 or 0x11 then 0xFB and the 3-byte big-endian size
// of the unpacked data (for 0x11 some writers put a 3-byte compressed size before it), then the
// commands, up to a stop command.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova {

/// True when `bytes` start as a RefPack stream does: 0x10 or 0x11, then 0xFB.
bool IsRefPack(std::string_view bytes);

/// Unpacks the commands in `stream` (the bytes after the header) into *out, which must end up
/// with exactly `size` bytes; nothing is ever written past that, and every back-reference must
/// point into what was already unpacked. Bytes after the stop command are not looked at.
/// Returns what is wrong as a clause ("it ends before its stop command"), empty when unpacked.
std::string UnpackRefPackCommands(std::string_view stream, std::size_t size, std::string* out);

/// The unpacked size that a header of `headerSize` bytes (5, or 8 with the compressed size)
/// gives; `bytes` must hold at least that many.
std::size_t RefPackSize(std::string_view bytes, std::size_t headerSize);

/// Unpacks the whole stream `bytes`, header included, into *out, refusing a stream that gives
/// more than `largest` unpacked bytes before anything is allocated. Either header layout of 0x11
/// is taken. Returns what is wrong as a clause, empty when unpacked.
std::string UnpackRefPack(std::string_view bytes, std::size_t largest, std::string* out);

}  // namespace kestrova
