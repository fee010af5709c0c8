// The registers and the issued protocols as kept: written whole and read back the same, a
// file that is not one of ours passed over and counted and never written over, a number
// issued once however it is typed.
#include "archive/protocol_store.h"
#include "archive/registers_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archive/read_archive.h"
#include "tests/support/temp_folder.h"

namespace ork::archive {
namespace {

// Runs RegisterStore and ProtocolStore on folders under a temporary folder, and plants damaged
// files by hand where the stores would never write them. RegisterStore::Change hands the loaded
// registers to a callback: an empty text from it lets the write go on, any other text refuses it
// and is returned, and an empty optional means the change was written. ProtocolStore::Issue gives
// back a number or a failure text, and the protocol codec is also called directly on cut and
// broken text. Later checks count what earlier steps stored, so steps cannot be reordered freely.
// WriteFile makes the parent folders first because an ofstream does not create them.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(RegisterStore, KeepsEachRegisterWholeAndPassesOverOneNotOurs) {
    testing::TemporaryFolder data;
    const RegisterStore store(std::filesystem::path(data.path()) / "registers");
    EXPECT_EQ(store.Load().instruments.size(), 0u) << "no folder yet: empty registers";
    // The backslash in the verification text has to survive the round trip checked further down.
    const gauge::Instrument gauge{gauge::InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "С-ВЯ\\1", gauge::NormsDay{2026, 6, 1}};
    // An entry that could not be read back is refused, not written (the register would go with it).
    gauge::Instrument unreadable = gauge;
    // Tabs part the fields of a register's line, so a tab inside a text would read back as one
    // field more.
    unreadable.verification += "\t2";
    // The callback agrees by returning an empty text, so the refusal must come from the store's
    // own check of the entry.
    EXPECT_NE(store.Change(Register::Instruments, [&](Registers& r) { r.instruments.push_back(unreadable); return std::string(); }),
              std::nullopt);
    // Two entries of the same kind and number: a register may hold such a pair once.
    const auto doubled = [&](Registers& r) { r.instruments.assign(2, gauge); return std::string(); };
    EXPECT_NE(store.Change(Register::Instruments, doubled), std::nullopt);
    const gauge::Specialist specialist{"Петров П. П.", gauge::QualificationLevel::III, "0045", std::nullopt};
    // The first change that goes through. The load below finds exactly this one instrument, which
    // shows that the two refused changes left nothing behind.
    ASSERT_EQ(store.Change(Register::Instruments, [&](Registers& r) { r.instruments.push_back(gauge); return std::string(); }),
              std::nullopt);
    ASSERT_EQ(store.Change(Register::Specialists, [&](Registers& r) { r.specialists.push_back(specialist); return std::string(); }),
              std::nullopt);
    ASSERT_EQ(store.Change(Register::Laboratory, [](Registers& r) { r.laboratory.name = "ЛНК"; return std::string(); }),
              std::nullopt);
    Registers loaded = store.Load();
    ASSERT_EQ(loaded.instruments, std::vector<gauge::Instrument>{gauge});
    EXPECT_EQ(loaded.specialists, std::vector<gauge::Specialist>{specialist});
    EXPECT_EQ(loaded.laboratory.name, "ЛНК");
    // Spaces around the typed number are ignored. The kind is part of the key: the same number
    // looked up as a Block finds nothing.
    ASSERT_NE(loaded.FindInstrument(gauge::InstrumentKind::Gauge, " 1024 "), nullptr);
    EXPECT_EQ(loaded.FindInstrument(gauge::InstrumentKind::Block, "1024"), nullptr);
    // Letter case and the doubled space make no difference to a specialist's name.
    EXPECT_NE(loaded.FindSpecialist("петров  п. п."), nullptr);

    // A refused change writes nothing.
    EXPECT_EQ(store.Change(Register::Laboratory, [](Registers& r) { r.laboratory.name = "x"; return std::string("нет"); }),
              std::string("нет"));
    EXPECT_EQ(store.Load().laboratory.name, "ЛНК");

    // A damaged register: passed over, the others read, and not written over by a change.
    const std::filesystem::path instruments = std::filesystem::path(data.path()) / "registers" / "instruments.txt";
    // The first text doubles kind and number under two names, X and Y, so the name does not make
    // an entry distinct. The second lacks the final line break, the third has an unknown kind, and
    // the fourth a day that February does not have.
    for (const std::string damaged : {"ork instruments 1\ninstrument\tgauge\tX\t1\t\t-\n" "instrument\tgauge\tY\t1\t\t-\n",
                                      "ork instruments 1\ninstrument\tgauge\tX\t1\t\t-",  // cut short
                                      "ork instruments 1\ninstrument\tsensor\tX\t1\t\t-\n",
                                      "ork instruments 1\ninstrument\tgauge\tX\t1\t\t31.02.2026\n"}) {
        WriteFile(instruments, damaged);
        loaded = store.Load();
        EXPECT_EQ(loaded.passedOver.size(), 1u) << damaged;
        EXPECT_TRUE(loaded.instruments.empty());
        EXPECT_EQ(loaded.specialists.size(), 1u);
        // The callback neither edits nor refuses, so the change fails because of the damaged file
        // alone. Writing here would replace that file with an empty register and lose what could
        // still be recovered from it by hand.
        EXPECT_NE(store.Change(Register::Instruments, [](Registers&) { return std::string(); }), std::nullopt);
        std::ifstream in(instruments, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged) << "left as it was";
    }
}

// Only the date differs between two such reads, so the date text tells which of them came back as
// the newer and which as the older.
KeptRead DemoRead(const std::string& date) {
    KeptRead kept;
    kept.read.image.assign(256, 0xFF);
    kept.read.firstFile = kept.read.lastFile = 0;
    kept.read.header = {"Сосуд В-12", "Петров", "1024", date};
    kept.utcSeconds = 1'780'000'000;
    return kept;
}

TEST(ProtocolStore, KeepsWhatWasIssuedAndIssuesANumberOnce) {
    testing::TemporaryFolder data;
    const ProtocolStore store(std::filesystem::path(data.path()) / "protocols");
    IssuedProtocol protocol;
    // The year of issue becomes the second half of the number given below: 2026 gives 1-2026.
    protocol.inputs.issued = {2026, 3, 10};
    protocol.inputs.read = DemoRead("01.03.2026").read;
    protocol.inputs.older = DemoRead("01.03.2025").read;
    protocol.inputs.norms.object = "Сосуд В-12";
    protocol.inputs.norms.files[0] = {"Обечайка 1", 1200, 800, 20};
    protocol.inputs.norms.details.customer = "АО «Завод»";
    protocol.inputs.laboratory.name = "ЛНК";
    protocol.inputs.gauge = gauge::Instrument{gauge::InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "С-1", gauge::NormsDay{2026, 6, 1}};
    protocol.inputs.specialist = gauge::Specialist{"Петров", gauge::QualificationLevel::II, "45", std::nullopt};
    protocol.readName = "read-1.ork";
    protocol.olderName = "read-0.ork";

    // With no number set, the store takes the next one for the year, so issuing the same protocol
    // twice gives 1-2026 and then 2-2026.
    EXPECT_EQ(store.Issue(protocol).number, "1-2026");
    EXPECT_EQ(store.Issue(protocol).number, "2-2026");
    // The trailing space must not make this a new number: it is still 2-2026, and that one is
    // taken.
    protocol.inputs.number = "2-2026 ";
    EXPECT_NE(store.Issue(protocol).failure, "") << "issued already";
    protocol.inputs.number = "";
    protocol.inputs.issued = {2027, 1, 2};
    // Counting starts again with the year: two numbers exist for 2026, yet the first for 2027 is
    // 1-2027.
    EXPECT_EQ(store.Issue(protocol).number, "1-2027");

    const std::optional<IssuedProtocol> found = store.Find("1-2026");
    ASSERT_TRUE(found);
    const gauge::ProtocolInputs& kept = found->inputs;
    EXPECT_EQ(kept.read.image, protocol.inputs.read.image);
    EXPECT_EQ(kept.read.header.dateTime, "01.03.2026");
    ASSERT_TRUE(kept.older);
    EXPECT_EQ(kept.older->header.dateTime, "01.03.2025");
    EXPECT_EQ(kept.norms.files, protocol.inputs.norms.files);
    EXPECT_EQ(kept.norms.details, protocol.inputs.norms.details);
    EXPECT_EQ(kept.gauge, protocol.inputs.gauge);
    EXPECT_EQ(kept.specialist, protocol.inputs.specialist);
    // The probe was never set and must come back as absent, not as an empty instrument.
    EXPECT_FALSE(kept.probe);
    EXPECT_EQ(found->readName, "read-1.ork");
    // By now protocol carries the 2027 date and a blank number, so both are put back to those of
    // the first issue before comparing.
    IssuedProtocol expected = protocol;
    expected.inputs.number = "1-2026";
    expected.inputs.issued = {2026, 3, 10};
    EXPECT_EQ(EncodeIssuedProtocol(*found), EncodeIssuedProtocol(expected)) << "read back, written the same";

    // A line of a key alone, or cut anywhere: none of ours, and nothing thrown.
    for (const std::string line : {"gauge", "specialist", "probe", "block"}) {
        EXPECT_EQ(DecodeIssuedProtocol("ork protocol 1\n" + line + "\nend\n"), std::nullopt) << line;
    }
    const std::string whole = EncodeIssuedProtocol(*found);
    // Tries the prefixes of 0, 7, 14 and so on bytes, always shorter than the whole; none may
    // decode, since a half-written protocol must not pass for an issued one.
    for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
        EXPECT_FALSE(DecodeIssuedProtocol(whole.substr(0, cut)).has_value()) << cut;
    }

    // A damaged protocol is passed over and counted, its number not taken for free.
    const std::filesystem::path folder = std::filesystem::path(data.path()) / "protocols";
    std::string bytes = EncodeIssuedProtocol(*found);
    // Lacks just the last byte. The next file is closed properly but holds nothing except a
    // number, so it is refused for what it leaves out.
    WriteFile(folder / "protocol-90.txt", bytes.substr(0, bytes.size() - 1));
    WriteFile(folder / "protocol-91.txt", "ork protocol 1\nnumber\t5-2026\nend\n");
    const ProtocolListing listing = store.List();
    // The three issued above: 1-2026, 2-2026 and 1-2027. The refused repeat left no file.
    EXPECT_EQ(listing.protocols.size(), 3u);
    EXPECT_EQ(listing.passedOver.size(), 2u);
}

}  // namespace
}  // namespace ork::archive
