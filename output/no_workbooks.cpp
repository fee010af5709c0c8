// A program built without the library that writes workbooks: its tables are CSV only.
#include "output/workbooks.h"

namespace ork::output {

Workbooks* ProgramWorkbooks() { return nullptr; }

}  // namespace ork::output
