// The protocol laid on printed pages: its lines wrapped to the page, its tables ruled with
// their headings repeated where a table goes on to the next page, what must not pass unseen in
// red, and on every page's foot the protocol's number and "стр. N из M".
#pragma once

#include "output/print_canvas.h"
#include "output/protocol_document.h"

namespace ork::output {

// Draws onto an open job, whose first page is begun already; returns the pages drawn.
int PrintProtocolPages(PrintCanvas& canvas, const ProtocolDocument& document);

}  // namespace ork::output
