// The save command: the report view's lines into a results text file the operator names,
// with the overwrite question and the failure messages. The file is never left half-written:
// the bytes go to a temporary file beside it that takes its place only when complete.
#pragma once

#include "gauge/line_list.h"
#include "output/results_files.h"
#include "ui/message_boxes.h"

namespace ork::commands {

void SaveResults(const gauge::LineList& view, output::SaveDialog& dialog, MessageBoxes& messages, output::ResultsFiles& files);

}  // namespace ork::commands
