#pragma once

// The system's own sentences for Win32 error codes, and those codes as std::error_code, for the
// Windows files of the engine. Not part of the engine's interface.

#include "win32.h"

#include <string>
#include <string_view>
#include <system_error>

namespace kestrova::win {

/// FormatMessageW's text for `error` in UTF-8, without its line break and full stop, so that it
/// can end a sentence of ours: "The system cannot find the file specified". A "%1" in it becomes
/// `subject`. "error N" when the system has no text for it.
std::string ErrorText(DWORD error, std::string_view subject = {});

/// A Win32 error code as an error code, whose message is ErrorText's.
std::error_code ErrorCode(DWORD error);

}  // namespace kestrova::win
