// The connections an operator may choose among, from what the check finds on this computer:
// auto, the vendor library with the devices it lists, each serial port, the demo gauge,
// and the connection chosen now when it is none of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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
// A port as the operator types it ("COM7", "com7", "/dev/ttyUSB1", "ttyUSB1"; blanks at the
// ends dropped) as the connection through it ("serial:COM7"); nullopt for a text naming none.
std::optional<std::string> TypedPort(std::string_view typed);

std::size_t ChoiceOf(const std::vector<ConnectionChoice>& choices, const std::string& current);

}  // namespace ork::check
