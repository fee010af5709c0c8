// How the vendor library's entry points are declared, for every part that loads it: DWORD
// and ULONG are 32 bits wide on every platform, a handle is a pointer, and 32-bit Windows
// calls them with __stdcall.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define ORK_D2XX_CALL __stdcall
#else
#define ORK_D2XX_CALL
#endif

namespace ork::link {

using FtHandle = void*;
using FtStatus = std::uint32_t;
using CreateDeviceInfoListFn = FtStatus(ORK_D2XX_CALL*)(std::uint32_t* deviceCount);

}  // namespace ork::link
