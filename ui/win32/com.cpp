/*
 * Initialises COM for the calling thread through a thread_local, whose initialiser runs once per
 * thread.
 */
#include "com.h"

#include <objbase.h>

namespace kestrova::win32 {

void UseCom() {
  thread_local const HRESULT once = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)once;
}

}  // namespace kestrova::win32
