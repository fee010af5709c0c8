// Reading and writing files already opened, shared by the platform's readers and writers.
#pragma once

#include <cstddef>

#include "platform/atomic_file.h"
#include "platform/own_files.h"

namespace ork::platform {

#ifdef _WIN32
// Writes every piece to the open file (a HANDLE) and flushes it; the system's error, or 0.
unsigned long WriteAndFlush(void* file, const Pieces& pieces);
#else
// Writes every piece to `fd`, and flushes it to the disk when `sync`; errno, or 0.
int WriteAll(int fd, const Pieces& pieces, bool sync);

// The file opened as `fd`, read whole when it is a regular file within `limit`; `fd` is closed.
FileRead ReadOpenedFile(int fd, std::size_t limit);
#endif

}  // namespace ork::platform
