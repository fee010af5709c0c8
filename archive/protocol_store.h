// Every protocol issued, kept as issued in the "protocols" folder of the user's data folder:
// its inputs whole (the read's bytes and the header texts it was issued with, the earlier
// read compared, the norms in force, the registers' entries it named, the number and the day),
// so that it is printed again the same after the norms, the registers or a correction changed,
// and after the read left the archive. A number is issued once; a file that is not a whole
// protocol of ours is passed over and counted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/protocol.h"

namespace ork::archive {

struct IssuedProtocol {
    gauge::ProtocolInputs inputs{};
    std::string readName{};   // the read's file in the archive when issued
    std::string olderName{};  // the earlier read's, when compared
    std::int64_t issuedUtc = 0;
};

std::string EncodeIssuedProtocol(const IssuedProtocol& protocol);
std::optional<IssuedProtocol> DecodeIssuedProtocol(std::string_view bytes);

inline constexpr std::size_t kMostProtocolFileBytes = 16 * 1024 * 1024;  // two reads, the norms and two schemes

struct ProtocolListing {
    std::vector<IssuedProtocol> protocols{};  // in the order issued
    std::vector<std::string> passedOver{};    // files named like protocols that are not
    std::string problem{};                    // the folder could not be read: why (in English)
};

struct IssueOutcome {
    std::string number{};   // the number issued
    std::string failure{};  // why none was (English, or the operator's words when asked)
};

class ProtocolStore {
public:
    explicit ProtocolStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    ProtocolListing List() const;
    // The protocol issued under `number` (its text as issued, compared as objects are).
    std::optional<IssuedProtocol> Find(std::string_view number) const;
    // The number offered for the next protocol of `year`.
    std::string NextNumber(int year) const;
    // Keeps a protocol as issued, under the folder's lock: the number it carries, or the next
    // of its year of issue when it carries none; a number issued already is refused.
    IssueOutcome Issue(IssuedProtocol protocol, bool operatorWords = false) const;

private:
    std::filesystem::path folder_;
};

// The "protocols" folder beside the read archive; empty when there is no data folder.
std::filesystem::path DefaultProtocolsFolder();

}  // namespace ork::archive
