// `ork-cli history protocol` issues the protocol of a kept read; `ork-cli protocols` lists the
// protocols issued, shows one and prints it again as issued.
#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>

#include "output/protocol_document.h"

namespace ork::cli {

// Writes a protocol's PDF (returns its pages); a build without a PDF writer leaves it empty,
// and --pdf is then a bad argument.
using ProtocolPdf = std::function<int(const std::string& path, const output::ProtocolDocument& document)>;

// history protocol N [--number T] [--specialist NAME] [--probe SERIAL] [--block SERIAL]
//                    [--compare M] [--issued DAY] [--pdf FILE] [--text]
// (`args` from "protocol" on). Exit status: 0 issued, 1 not issued or not written, 2 bad arguments.
int RunHistoryProtocol(std::span<const std::string> args, std::ostream& out, std::ostream& err, const ProtocolPdf& pdf);

// protocols list | show NUMBER | print NUMBER --pdf FILE
int RunProtocols(std::span<const std::string> args, std::ostream& out, std::ostream& err, const ProtocolPdf& pdf);

}  // namespace ork::cli
