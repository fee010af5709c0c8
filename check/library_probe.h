// The vendor library as the system's loader finds it: loaded for a look and let go again.
#pragma once

#include "check/system_facts.h"

namespace ork::check {

class D2xxLibraryProbe final : public LibraryProbe {
public:
    LibraryFacts Examine(const std::string& name) override;
};

// "3.2.15" for the library's 0x00030215.
std::string LibraryVersionText(std::uint32_t version);

}  // namespace ork::check
