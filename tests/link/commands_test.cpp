// The read command's file selection and the read-all and erase variants around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "gauge/memory_file.h"
#include "link/demo_image.h"
#include "link/link_error.h"
#include "tests/link/fake_host.h"

namespace ork::link {
namespace {

// Each case starts from the traces of an earlier read (a ledger range of 2 to 2, five header
// lines, one line in the view), so that a refused number can be shown to change none of them.
// Spaces around the digits, a plus sign and a leading zero are accepted; a number outside 0 to 9
// is refused. With select-all ticked the field is not judged, so even "abc" leads to a read.
TEST(ReadCommand, FileNumberField) {
    const struct {
        const char* text;
        bool selectAll;
        // -1 marks a read of all files, for which the checks below expect the range 0 to 9.
        std::optional<int> file;  // none: the file-number message and nothing else
    } cases[] = {
        {"", false, std::nullopt},     {"10", false, std::nullopt}, {"-1", false, std::nullopt},
        {"abc", false, std::nullopt},  {" 7 ", false, 7},           {"+3", false, 3},
        {"07", false, 7},              {"0", false, 0},             {"9", false, 9},
        {"abc", true, -1},             {"", true, -1},              {"5", true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"" + (c.selectAll ? " with select-all" : ""));
        CommandRig rig;
        rig.host.fileNumberText = c.text;
        rig.host.selectAll = c.selectAll;
        rig.ledger.BeginRead(2, 2);  // the last accepted read
        rig.ledger.headerLines = 5;
        rig.host.view.Add("earlier report");
        rig.commands.Read();
        if (!c.file) {
            ASSERT_EQ(rig.host.messages.shown.size(), 1u);
            EXPECT_EQ(rig.host.messages.shown[0].text, "Номер файла должен быть целым числом от 0 до 9 включительно");
            EXPECT_EQ(rig.host.messages.shown[0].caption, "Внимание!");
            EXPECT_EQ(rig.host.messages.shown[0].flags, kMbIconInformation);
            EXPECT_TRUE(rig.calls.empty()) << "the gauge is not touched";
            EXPECT_EQ(rig.host.Lines(), std::vector<std::string>{"earlier report"});
            EXPECT_EQ(rig.ledger.firstFile, 2);
            EXPECT_EQ(rig.ledger.headerLines, 5);
            continue;
        }
        EXPECT_TRUE(rig.host.messages.shown.empty());
        const bool all = *c.file < 0;
        EXPECT_EQ(rig.ledger.firstFile, all ? 0 : *c.file);
        EXPECT_EQ(rig.ledger.lastFile, all ? 9 : *c.file);
        // The request byte is the last one written, whatever goes before it: " 7 " must end in
        // Write(07), and select-all in Write(0F).
        EXPECT_EQ(rig.Writes().back(), all ? "Write(0F)" : "Write(0" + std::to_string(*c.file) + ")");
        EXPECT_EQ(rig.host.selectAllReactions, 0) << "the read command leaves select-all alone";
    }
}

TEST(ReadCommand, ReadOutEffectsReachTheWindow) {
    CommandRig rig;
    rig.host.fileNumberText = "4";  // never written in the demo image: a header, no data
    // A rig's header otherwise carries "x" here. Emptied, it cannot be the source of the date and
    // time expected below.
    rig.host.header.dateTime = "";
    rig.commands.Read();
    ASSERT_EQ(rig.host.effects.size(), 1u);
    EXPECT_TRUE(rig.host.effects[0].headerWritten);
    EXPECT_EQ(rig.host.effects[0].dateTimeField, " 05.03.2012, 09:07:05");
    EXPECT_EQ(rig.host.view.Line(4), " Номер файла памяти : 4");
}

// A read whose blocks are invalid writes no header, so the two status lines stay: the wait
// line and the count of bytes received.
TEST(ReadCommand, WithoutAHeaderTheStatusLinesStay) {
    const struct {
        bool allFiles;
        std::vector<std::string> lines;
    } cases[] = {
        {false, {"Пожалуйста, подождите...", "   Считано через порт : 256"}},
        {true, {"Пожалуйста, подождите...", "   Считано через порт : 2560"}},
    };
    for (const auto& c : cases) {
        // One image serves both cases: the first reads block 0 alone and counts 256 bytes, the
        // second reads all ten and counts 10 * 256 = 2560.
        std::vector<std::uint8_t> memory(gauge::kAllFilesSize, 0);
        // Every block: more written bytes than a block holds (a later valid file would still
        // add its section, without a header).
        for (std::size_t b = 0; b < 10; ++b) memory[b * gauge::kMemoryFileSize] = 201;
        CommandRig rig;
        rig.gauge = DemoPort(GaugeModel(memory, true));
        rig.host.fileNumberText = "0";
        rig.host.selectAll = c.allFiles;
        rig.commands.Read();
        EXPECT_EQ(rig.host.Lines(), c.lines);
        EXPECT_FALSE(rig.host.effects.back().headerWritten);
    }
}

TEST(ReadCommand, ReadAllTicksSelectAll) {
    CommandRig rig;
    rig.commands.ReadAll();
    EXPECT_TRUE(rig.host.selectAll);
    // The reaction belongs to the change of the box, not to the command: the first ReadAll ticks
    // it and the count becomes 1, the second finds it ticked and the count stays 1.
    EXPECT_EQ(rig.host.selectAllReactions, 1);
    rig.commands.ReadAll();
    EXPECT_EQ(rig.host.selectAllReactions, 1) << "no reaction when the box was ticked already";
    EXPECT_EQ(rig.ledger.lastFile, 9);
}

TEST(EraseCommands, QuestionsAndAnswers) {
    // One rig serves all three questions, so the shown messages pile up: index 0 is the declined
    // file erase, index 1 the cancelled full erase, and back() the refusal that follows the last
    // question.
    CommandRig rig;
    // A number no read would take. It still appears word for word in the question, which shows
    // that the question comes before the number is judged.
    rig.host.fileNumberText = "abc";
    rig.host.selectAll = true;
    rig.host.messages.answers = {MessageAnswer::No};
    rig.commands.EraseFile();
    ASSERT_EQ(rig.host.messages.shown.size(), 1u);
    EXPECT_EQ(rig.host.messages.shown[0].text, "Внимание! Все данные в файле № abc \nБУДУТ УНИЧТОЖЕНЫ! Продолжить?");
    EXPECT_EQ(rig.host.messages.shown[0].caption, "Подтвердите стирание файла");
    // Of the buttons Yes, No and Cancel the third is the default, so pressing Enter at once
    // cancels the erase.
    EXPECT_EQ(rig.host.messages.shown[0].flags, kMbYesNoCancel | kMbIconWarning | kMbDefButton3);
    EXPECT_TRUE(rig.calls.empty());
    EXPECT_TRUE(rig.host.selectAll) << "a declined question keeps select-all";

    rig.host.messages.answers = {MessageAnswer::Cancel};
    rig.commands.EraseAll();
    EXPECT_EQ(rig.host.messages.shown[1].text,
              "Внимание! Все данные, сохранённые в памяти прибора \nБУДУТ УНИЧТОЖЕНЫ! Продолжить?");
    EXPECT_EQ(rig.host.messages.shown[1].caption, "Подтвердите полное стирание");
    EXPECT_TRUE(rig.calls.empty());

    // Yes to erasing "abc": select-all is unticked and the file number is refused.
    rig.host.messages.answers = {MessageAnswer::Yes};
    rig.commands.EraseFile();
    // Select-all has to go before the number is judged. Were it still ticked, "abc" would be
    // passed over, as in the field cases above, and a Yes given for one file would lead to the
    // erasing of all.
    EXPECT_FALSE(rig.host.selectAll);
    EXPECT_EQ(rig.host.messages.shown.back().text, "Номер файла должен быть целым числом от 0 до 9 включительно");
    EXPECT_TRUE(rig.calls.empty());
    EXPECT_FALSE(rig.commands.eraseRequested());
}

TEST(EraseCommands, TheEraseFlagNeverOutlivesItsCommand) {
    CommandRig rig;
    rig.host.fileNumberText = "3";
    // No device is found, so the read that comes before the erase aborts, and the erase's own
    // request is never sent.
    rig.gauge.faults().deviceCount = 0;
    rig.host.messages.answers = {MessageAnswer::Yes};
    EXPECT_THROW(rig.commands.EraseFile(), CommandAborted);
    EXPECT_FALSE(rig.commands.eraseRequested());
    EXPECT_EQ(rig.host.view.RedLines(),
              (std::vector<std::string>{"Не найдено ни одного подключённого прибора", "Данные не прочитаны, поэтому прибор не стёрт"}));

    // Same command object, gauge back again: a flag left over from the aborted erase would turn
    // this request into Write(A3).
    rig.gauge.faults().deviceCount = 1;
    rig.commands.Read();
    EXPECT_EQ(rig.Writes().back(), "Write(03)") << "the following read sends the plain request";
}

// A window whose message box fails while the erase's read runs (on the file-number message).
class FailingMessages final : public MessageBoxes {
public:
    // Set once the commands object exists, since that object is itself built from the host that
    // owns this message box.
    const ReadCommands* commands = nullptr;
    // What the flag was at the moment of the throw; without it the test could not tell a cleared
    // flag from one that was never set.
    bool erasingWhenFailed = false;
    MessageAnswer Show(std::string_view text, std::string_view, unsigned) override {
        // Only the beginning of the text is compared: the erase question starts with this word and
        // gets a Yes. The file-number message carries the word as its caption, not in its text, so
        // it falls through to the throw.
        if (text.rfind("Внимание!", 0) == 0) return MessageAnswer::Yes;
        erasingWhenFailed = commands->eraseRequested();
        throw std::runtime_error("the window failed");
    }
};

TEST(EraseCommands, AnExceptionPassingThroughClearsTheFlag) {
    struct Host : FakeHost {
        FailingMessages failing;
        MessageBoxes& Messages() override { return failing; }
    } host;
    host.fileNumberText = "12";
    DemoPort gauge{DemoGaugeModel()};
    gauge::ReportLedger ledger;
    ReadCommands commands(host, gauge, ledger);
    // Must come before EraseFile, because Show reads the flag through this pointer.
    host.failing.commands = &commands;
    EXPECT_THROW(commands.EraseFile(), std::runtime_error);
    EXPECT_TRUE(host.failing.erasingWhenFailed);
    EXPECT_FALSE(commands.eraseRequested());
}

TEST(EraseCommands, EraseAllTicksSelectAllAndTheGaugeForgets) {
    CommandRig rig;
    rig.host.messages.answers = {MessageAnswer::Yes};
    rig.commands.EraseAll();
    EXPECT_TRUE(rig.host.selectAll);
    EXPECT_EQ(rig.ledger.resultLines[0], 18) << "the answer is the memory before erasing";

    // EraseAll left select-all ticked, so this plain Read takes in all ten files and the loop can
    // look at each of them.
    rig.commands.Read();
    for (int f = 0; f < gauge::kMemoryFileCount; ++f) {
        EXPECT_EQ(rig.ledger.resultLines[static_cast<std::size_t>(f)], 0) << "file " << f << " reads as never written";
    }
}

// The read as a value: the bytes as the gauge sent them (the never-written counts not yet
// normalised), its range and erase mark, and a report written again from it alone equals
// the view's.
TEST(LastRead, KeepsWhatTheGaugeSentAndRewritesTheSameReport) {
    const struct {
        const char* name;
        void (ReadCommands::*command)();
        const char* fileNumber;
        int first, last;
        bool erase;
    } cases[] = {
        {"read file 3", &ReadCommands::Read, "3", 3, 3, false},
        {"read file 9", &ReadCommands::Read, "9", 9, 9, false},
        {"read all", &ReadCommands::ReadAll, "0", 0, 9, false},
        {"erase all", &ReadCommands::EraseAll, "0", 0, 9, true},
    };
    const std::span<const std::uint8_t> memory = DemoMemoryImage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRig rig;
        rig.host.fileNumberText = c.fileNumber;
        rig.host.messages.answers = {MessageAnswer::Yes};
        EXPECT_EQ(rig.commands.LastRead(), nullptr);
        (rig.commands.*c.command)();
        const gauge::ReadOut* read = rig.commands.LastRead();
        ASSERT_NE(read, nullptr);
        // What the gauge must have sent: for file 9 the 256 bytes from offset 9 * 256 = 2304, for
        // the full range the whole image.
        const auto sent = c.first == c.last ? memory.subspan(static_cast<std::size_t>(c.first) * gauge::kMemoryFileSize,
                                                             gauge::kMemoryFileSize)
                                            : memory;
        EXPECT_TRUE(std::ranges::equal(read->image, sent));
        EXPECT_EQ(read->firstFile, c.first);
        EXPECT_EQ(read->lastFile, c.last);
        EXPECT_EQ(read->erase, c.erase);
        EXPECT_EQ(read->header.dateTime, "x");
        EXPECT_EQ(read->effects.headerWritten, rig.host.effects.back().headerWritten);

        // A new view and a new ledger, so that nothing from the first report can feed the second.
        // Comparing the ledgers as well catches counts that the lines alone would not show.
        MemoryReportView again;
        gauge::ReportLedger ledger;
        gauge::WriteReadOutReport(*read, ledger, again);
        EXPECT_EQ(again.lines().Lines(), rig.host.Lines());
        EXPECT_EQ(ledger, rig.ledger);

        // Each decoded file has as many results as its section counts.
        const std::vector<gauge::DecodedFile> files = read->Files();
        const std::vector<std::string> lines = again.lines().Lines();
        ASSERT_EQ(files.size(), static_cast<std::size_t>(c.last - c.first + 1));
        for (const gauge::DecodedFile& file : files) {
            // The whole line is compared, and the line right after it is the one that gives the
            // count or says the file has no data.
            const auto section = std::ranges::find(lines, " Номер файла памяти : " + std::to_string(file.number));
            ASSERT_NE(section, lines.end());
            const std::string counted = file.results.empty() ? " Выбранный файл памяти не содержит данных."
                : " Количество сохранённых результатов измерений: " + std::to_string(file.results.size());
            EXPECT_EQ(*(section + 1), counted) << "file " << file.number;
        }
    }
}

TEST(LastRead, IsGoneOnceAnotherReadStartsAndFails) {
    CommandRig rig;
    rig.host.fileNumberText = "0";
    rig.commands.Read();
    ASSERT_NE(rig.commands.LastRead(), nullptr);
    // A number is judged before the earlier read is dropped, so a refusal keeps LastRead. A read
    // that does start gives the earlier one up and, when it then aborts, leaves null.
    rig.host.fileNumberText = "x";
    rig.commands.Read();
    EXPECT_NE(rig.commands.LastRead(), nullptr) << "a refused file number starts no read";
    rig.host.fileNumberText = "0";
    rig.gauge.faults().deviceCount = 0;
    EXPECT_THROW(rig.commands.Read(), CommandAborted);
    EXPECT_EQ(rig.commands.LastRead(), nullptr);
}

TEST(V42Switch, TurnsItsMarkOver) {
    // The rig starts with the switch on, so the first turn switches it off.
    CommandRig rig;
    rig.commands.SwitchV42();
    EXPECT_FALSE(rig.host.v42);
    rig.commands.SwitchV42();
    EXPECT_TRUE(rig.host.v42);
}

// What a read's report cannot vouch for, said after it wherever the read goes: the files of
// a broken exchange that did not arrive whole are named by their own numbers.
TEST(LinesAfterReport, NameTheFilesThatDidNotArriveWhole) {
    const struct {
        const char* name;
        int first, last;
        // Bytes received before the break. Divided by 256 and added to the first file, they give
        // the first file that is not whole: 0 + 1000 / 256 = 3 for the full read, and 7 + 100 /
        // 256 = 7 for file 7 alone.
        std::size_t arrived;
        std::vector<std::string> lines;
    } cases[] = {
        {"file 7 broken", 7, 7, 100, {"Чтение неполное: обмен прервался, принято 100 байт из 256; файл 7 пришёл не целиком и опущен"}},
        {"file 0 broken", 0, 0, 255, {"Чтение неполное: обмен прервался, принято 255 байт из 256; файл 0 пришёл не целиком и опущен"}},
        {"all files broken in file 3", 0, 9, 1000,
         {"Чтение неполное: обмен прервался, принято 1000 байт из 2560; файлы 3–9 пришли не целиком и опущены"}},
        {"all files broken in the last", 0, 9, 2559,
         {"Чтение неполное: обмен прервался, принято 2559 байт из 2560; файл 9 пришёл не целиком и опущен"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gauge::ReadOut read;
        read.firstFile = c.first;
        read.lastFile = c.last;
        read.complete = false;
        read.image.assign(c.arrived, 0);
        EXPECT_EQ(commands::LinesAfterReport(read), c.lines);
    }
}

}  // namespace
}  // namespace ork::link
