// The archive's decoders over any bytes, a kept read's, its correction's, the archive index's,
// an object's norms' (with their versions, details and scheme), the registers', an issued
// protocol's, a scheme's table and a drawing's first bytes: they must never fail, and whatever
// they accept must encode to bytes that decode to the same.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "archive/archive_index.h"
#include "archive/norms_store.h"
#include "archive/protocol_store.h"
#include "archive/read_archive.h"
#include "archive/read_correction.h"
#include "archive/registers_store.h"
#include "gauge/picture_format.h"
#include "output/protocol_document.h"
#include "output/scheme_csv.h"

namespace {

bool Same(const ork::archive::KeptRead& a, const ork::archive::KeptRead& b) {
    const auto& x = a.read;
    const auto& y = b.read;
    return x.image == y.image && x.before == y.before && x.after == y.after && x.complete == y.complete &&
           x.firstFile == y.firstFile && x.lastFile == y.lastFile && x.erase == y.erase &&
           x.header.description == y.header.description && x.header.operatorName == y.header.operatorName &&
           x.header.deviceNumber == y.header.deviceNumber && x.header.dateTime == y.header.dateTime &&
           x.time.year == y.time.year && x.time.month == y.time.month && x.time.day == y.time.day &&
           x.time.hour == y.time.hour && x.time.minute == y.time.minute && x.time.second == y.time.second &&
           a.connection == b.connection && a.utcSeconds == b.utcSeconds && a.sequence == b.sequence;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ork::archive;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto norms = DecodeNorms(bytes)) {
        const auto again = DecodeNorms(EncodeNorms(*norms));
        if (!again || *again != *norms) {
            std::fprintf(stderr, "decoded norms do not survive encoding\n");
            std::abort();
        }
    }
    const auto survives = [](auto decoded, auto encode, auto decode, const char* what) {
        if (!decoded) return;
        const auto again = decode(encode(*decoded));
        if (!again || *again != *decoded) {
            std::fprintf(stderr, "a decoded %s does not survive encoding\n", what);
            std::abort();
        }
    };
    // A scheme's table read back from what it writes gives the scheme and the same bytes again.
    if (const auto read = ork::output::ReadSchemeCsv(bytes); read.scheme) {
        const std::string written = ork::output::SchemeCsv(*read.scheme);
        const auto again = ork::output::ReadSchemeCsv(written);
        if (!again.scheme || *again.scheme != *read.scheme || ork::output::SchemeCsv(*again.scheme) != written) {
            std::fprintf(stderr, "a scheme's table does not survive writing\n");
            std::abort();
        }
    }
    if (const auto picture = ork::gauge::ReadPictureInfo(bytes); picture && (picture->width <= 0 || picture->height <= 0)) {
        std::fprintf(stderr, "a drawing of no size\n");
        std::abort();
    }
    survives(DecodeLaboratory(bytes), EncodeLaboratory, DecodeLaboratory, "laboratory");
    survives(DecodeInstruments(bytes), EncodeInstruments, DecodeInstruments, "register of instruments");
    survives(DecodeSpecialists(bytes), EncodeSpecialists, DecodeSpecialists, "register of specialists");
    if (const auto protocol = DecodeIssuedProtocol(bytes)) {
        // What was issued is written again as issued: its protocol made, its bytes the same.
        (void)ork::output::MakeProtocol(protocol->inputs);
        const std::string encoded = EncodeIssuedProtocol(*protocol);
        const auto again = DecodeIssuedProtocol(encoded);
        if (!again || EncodeIssuedProtocol(*again) != encoded) {
            std::fprintf(stderr, "a decoded protocol does not survive encoding\n");
            std::abort();
        }
    }
    if (const auto correction = DecodeCorrection(bytes)) {
        const auto again = DecodeCorrection(EncodeCorrection(*correction));
        if (!again || again->description != correction->description || again->operatorName != correction->operatorName ||
            again->deviceNumber != correction->deviceNumber || again->dateTime != correction->dateTime ||
            again->utcSeconds != correction->utcSeconds) {
            std::fprintf(stderr, "a decoded correction does not survive encoding\n");
            std::abort();
        }
    }
    // The index's parser past its checksum too: the bytes as a text sealed as the index is.
    for (const std::string& text : {std::string(bytes), Sealed(std::string(bytes))}) {
        if (const auto index = DecodeIndex(text)) {
            const std::string encoded = EncodeIndex(*index);
            const auto again = DecodeIndex(encoded);
            if (!again || EncodeIndex(*again) != encoded) {
                std::fprintf(stderr, "a decoded index does not survive encoding\n");
                std::abort();
            }
        }
        (void)NameInNames(text, 2);
    }
    const auto decoded = DecodeRead(bytes);
    if (!decoded) return 0;
    // What is decoded is shown and decoded again: its files and whole part must not fail.
    (void)decoded->read.Files();
    (void)decoded->read.WholeFiles();
    const auto again = DecodeRead(EncodeRead(*decoded));
    if (!again || !Same(*again, *decoded)) {
        std::fprintf(stderr, "a decoded read does not survive encoding\n");
        std::abort();
    }
    return 0;
}
