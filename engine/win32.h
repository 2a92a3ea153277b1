#pragma once

// <windows.h> for the engine's Windows files, without the macros that would rename the engine's
// own functions: windows.h defines DeleteFile and ReplaceFile as DeleteFileW and ReplaceFileW.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef DeleteFile
#undef ReplaceFile
