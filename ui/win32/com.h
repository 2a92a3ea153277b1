#pragma once

// COM for the window thread, set up on the first call that needs it (the folder picker, the
// shell's handler of an address) rather than at start-up, so that ole32.dll is loaded only then.

namespace kestrova::win32 {

/// Sets COM up on the calling thread (apartment-threaded), once; later calls do nothing. It stays
/// until the thread ends.
void UseCom();

}  // namespace kestrova::win32
