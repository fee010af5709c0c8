// The FTDI bridges' COM ports as Windows lists them, each tried for a moment to learn
// whether another program has it (opening a COM port sends nothing).
#pragma once

#include "check/system_facts.h"

namespace ork::check {

class Win32PortProbe final : public PortProbe {
public:
    PortFacts Examine(const std::string& namedPort) override;
};

}  // namespace ork::check
