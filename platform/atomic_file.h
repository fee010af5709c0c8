#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/utf8_paths.h"

namespace ork::platform {

struct WriteResult {
    int errorCode = 0;    // the system's error code (errno, or GetLastError on Windows); 0: done
    std::string message;  // what went wrong, in English, for logs and ork-cli
    bool taken = false;   // CreateNewFile: the name was taken
    std::string path;     // the file that could not be written
    std::string operatorWhy;  // why, in the operator's words, where the system's error says it not

    bool ok() const { return errorCode == 0; }
};

// A failed write in the operator's words: "не удалось записать файл …: " and the system's own
// text of its error (in the language the system speaks to its user), or what stood under the
// name ("это папка").
std::string OperatorText(const WriteResult& failure);

// Whether `path` is an existing file that may be written over: it is not marked read-only
// (no write permission at all, or Windows' read-only attribute). Such a file is left alone
// whoever runs the program, root included.
bool IsWritableFile(const std::string& path);

// Whether `path` could be written now: an existing file that may be written over, or a new
// name in an existing folder that takes new files. The failure names `path`.
WriteResult CheckWritable(const std::string& path);

// Writes `bytes` to a new file beside `path` and then puts it in the place of `path`, so
// that `path` holds either its earlier content or all of the new one, never a part, also
// after a power cut right after the call. A symbolic link is written through to its target.
// An earlier file keeps its permissions, owner and (on Windows) security; one marked
// read-only is not replaced. Where the folder takes no new file but the file itself may be
// written, or where the new file could not get the earlier one's owner, the file is written
// over where it is (truncated, written, flushed), as a plain overwrite would. Messages name
// `path`, never a temporary file.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);
// The same for content given in pieces, so that a large file never stands whole in memory:
// `pieces` gives each piece to `put` in order (`put` says false once the writing failed, and
// the rest may be left out). It may be called again, where the file is then written where
// it is, and gives the same pieces each time.
using Pieces = std::function<void(const std::function<bool(std::string_view)>& put)>;
WriteResult WriteFileAtomically(const std::string& path, const Pieces& pieces);

// Writes `bytes` as a new file at `path`, whole or not at all, never in the place of anything
// already there (a file, a link, a dangling link: `taken` then), so that writers side by
// side never overwrite each other. The file is the user's alone (0600 on Linux).
WriteResult CreateNewFile(const std::string& path, std::string_view bytes);

// A write past the process's file-size limit then fails with an error that is reported,
// instead of the system ending the program half-way (with a gauge already erased). Called
// once at start by each program.
void LetWritesPastTheSizeLimitFail();

}  // namespace ork::platform
