// The connections an operator may choose among, from what the check finds on this computer:
// auto, the vendor library with the devices it lists, each FTDI serial port, the demo gauge,
// and the connection chosen now when it is none of them.
#pragma once

#include <string>
#include <vector>

#include "check/connection_check.h"
#include "check/system_facts.h"

namespace ork::check {

struct ConnectionChoice {
    std::string connection;  // as the settings keep it: "auto", "serial:/dev/ttyUSB0"
    std::string text;        // as the operator reads it
};

std::vector<ConnectionChoice> ConnectionChoices(const LibraryFacts& library, const PortFacts& ports, System system,
                                                const std::string& current);

// The index of `current` among `choices` (auto when it is empty); 0 when it is not there.
std::size_t ChoiceOf(const std::vector<ConnectionChoice>& choices, const std::string& current);

}  // namespace ork::check
