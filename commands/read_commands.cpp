/*
 * Runs a read or an erase against the gauge, from the choice of files to the report in the view.
 * Read settles the range, resets the ledger and the view, makes an exchange through
 * ExchangeAndKeep and hands the outcome to ShowReport. An erase takes the same path with
 * eraseRequested_ set: a plain read goes first, and the erasing exchange follows only if
 * ReadBeforeErasing allows it. Received bytes reach the keeper, where one is set, before a report
 * is written. A broken exchange offers what arrived to the keeper and leaves as CommandAborted.
 */
#include "commands/read_commands.h"

#include "gauge/integer_text.h"
#include "link/gauge_exchange.h"
#include "link/link_error.h"

namespace ork::commands {

using link::ComposeCommandByte;
using link::ExchangeRequest;
using link::ExchangeResult;

namespace {

// The third button, Cancel, is the default, so Enter pressed by habit erases nothing.
constexpr unsigned kEraseQuestionFlags = kMbYesNoCancel | kMbIconWarning | kMbDefButton3;

std::string NotKeptMessage(std::string_view reason) {
    return "Чтение не сохранено в архиве: " + std::string(reason);
}

}  // namespace

std::vector<std::string> LinesAfterReport(const gauge::ReadOut& read) {
    std::vector<std::string> lines;
    // An older gauge's first answer is all that is ever kept before the answer.
    if (!read.before.empty()) lines.emplace_back(link::kAnsweredTwiceMessage);
    if (!read.after.empty()) lines.push_back(link::UnexpectedBytesMessage(read.after.size()));
    if (!read.complete) {
        std::string line = "Чтение неполное: обмен прервался, принято " + std::to_string(read.image.size()) + " байт из " +
                           std::to_string(read.AnswerLength());
        // Blocks are counted in file order, so the first file not whole is firstFile plus the
        // whole blocks: a read of files 0 to 9 that broke after 3 blocks names 3–9, and a read of
        // file 4 alone names 4. When missing passes lastFile, no file is named.
        const int missing = read.firstFile + read.WholeBlocks();
        if (missing == read.lastFile) {
            line += "; файл " + std::to_string(missing) + " пришёл не целиком и опущен";
        } else if (missing < read.lastFile) {
            line += "; файлы " + std::to_string(missing) + "–" + std::to_string(read.lastFile) +
                    " пришли не целиком и опущены";
        }
        lines.push_back(line);
    }
    return lines;
}

std::string ReadCountLine(std::uint32_t received) {
    return "   Считано через порт : " + text::IntegerText(static_cast<long long>(received));
}

std::string EraseUnkeptQuestion(std::string_view reason) {
    return "Прочитанные перед стиранием данные не удалось сохранить в архиве:\n" + std::string(reason) +
           "\nСтереть память прибора всё равно?";
}

bool CommandHost::EraseUnkept(std::string_view reason) {
    return Messages().Show(EraseUnkeptQuestion(reason), kEraseUnkeptCaption,
                           kMbYesNo | kMbIconWarning | kMbDefButton2) == MessageAnswer::Yes;
}

// Nothing is returned for text that is not a number from 0 to kMemoryFileCount - 1; the operator
// has then been told, and the caller just stops.
std::optional<ReadCommands::Range> ReadCommands::ChooseRange() {
    Range range;
    range.allFiles = host_.SelectAll();
    if (!range.allFiles) {
        const auto number = text::ParseInteger(host_.FileNumberText());
        if (!number || *number < 0 || *number >= gauge::kMemoryFileCount) {
            host_.Messages().Show(kFileNumberMessage, kAttentionCaption, kMbIconInformation);
            return std::nullopt;
        }
        range.fileNumber = *number;
    }
    return range;
}

ReadCommands::Exchanged ReadCommands::ExchangeAndKeep(const Range& range, bool erase) {
    ExchangeRequest request;
    request.commandByte = ComposeCommandByte(range.allFiles, range.fileNumber, erase);
    request.readLength = static_cast<std::uint32_t>(range.allFiles ? gauge::kAllFilesSize : gauge::kMemoryFileSize);
    request.leadingZero = host_.V42();

    Exchanged exchanged;
    gauge::ReadOut& read = exchanged.read;
    read.firstFile = range.allFiles ? 0 : range.fileNumber;
    read.lastFile = range.allFiles ? gauge::kMemoryFileCount - 1 : range.fileNumber;
    read.erase = erase;
    read.header = host_.HeaderTexts();

    // Declared outside the try, so that the bytes received before a failure can still be reached
    // in the catch.
    ExchangeResult result;
    ReportView& view = host_.View();
    try {
        link::RunExchange(port_, view, request, result, clock);
    } catch (const link::CommandAborted& aborted) {
        // Whatever arrived is kept, marked incomplete, and never shown as a read.
        if (!result.received.empty()) {
            // A broken exchange gives everything that came as the image; before and after stay
            // empty, as the answer is not located.
            read.image = std::move(result.received);
            read.complete = false;
            read.time = host_.Now();
            if (keep) {
                const auto notKept = keep(read);
                view.AddRedLine(notKept ? NotKeptMessage(*notKept)
                                         : "Принятые байты (" + std::to_string(read.image.size()) +
                                               ") сохранены в архиве как неполное чтение");
            }
        }
        // Only a request that may have reached the gauge may have erased it: the failures
        // before the request is written leave the gauge as it was.
        if (erase && aborted.error() >= link::LinkError::Write) {
            view.AddRedLine(readBeforeErasingKept_
                                 ? "Прибор мог уже стереть свою память; данные, прочитанные перед стиранием, сохранены в архиве"
                                 : "Прибор мог уже стереть свою память");
        }
        throw;
    }
    // The received bytes are cut in three around the answer: with AnswerAt 5, bytes 0 to 4 go to
    // before, the answer to image and the rest to after.
    const auto answer = result.Answer();
    read.before.assign(result.received.begin(), result.received.begin() + static_cast<std::ptrdiff_t>(result.AnswerAt()));
    read.image.assign(answer.begin(), answer.end());
    read.after.assign(answer.end(), std::span<const std::uint8_t>(result.received).end());
    read.time = host_.Now();
    // Without a keeper notKept is empty too, so an empty notKept alone does not prove that the
    // read is in the archive.
    exchanged.notKept = keep ? keep(read) : std::nullopt;
    return exchanged;
}

bool ReadCommands::ReadBeforeErasing(const Range& range) {
    // Cleared first because it outlives a command: ExchangeAndKeep words its warning by it when
    // the erasing exchange breaks, and must not promise data that an earlier command kept.
    readBeforeErasingKept_ = false;
    Exchanged before;
    try {
        before = ExchangeAndKeep(range, false);
    } catch (const link::CommandAborted&) {
        host_.View().AddRedLine("Данные не прочитаны, поэтому прибор не стёрт");
        throw;
    }
    // Bytes nobody asked for may have moved the answer: what was kept may not be what the
    // gauge holds, so the gauge keeps it, whatever the operator would allow.
    if (!before.read.after.empty()) {
        WithholdErase(before, kEraseWithheldSuspect);
        return false;
    }
    if (!before.notKept) {
        readBeforeErasingKept_ = static_cast<bool>(keep);
        return true;
    }
    if (host_.EraseUnkept(*before.notKept)) return true;
    WithholdErase(before, "Прибор не стёрт: прочитанные данные не удалось сохранить в архиве");
    return false;
}

void ReadCommands::WithholdErase(Exchanged& before, std::string_view why) {
    // The gauge still holds its data: the operator sees what arrived, and may save it as text.
    eraseWithheld_ = true;
    // The report comes first, as writing its header would clear the red line from the view.
    ShowReport(before);
    host_.View().AddRedLine(why);
}

void ReadCommands::ShowReport(Exchanged& exchanged) {
    ReportView& view = host_.View();
    view.Add(ReadCountLine(static_cast<std::uint32_t>(exchanged.read.image.size())));
    const std::optional<gauge::ObjectNorms> objectNorms = norms ? norms(exchanged.read.header.description) : std::nullopt;
    const std::vector<std::string> notes = gaugeNotes ? gaugeNotes(exchanged.read) : std::vector<std::string>{};
    exchanged.read.effects =
        gauge::WriteReadOutReport(exchanged.read, ledger_, view, objectNorms ? &*objectNorms : nullptr, notes);
    // The read is moved away here, so its effects had to be stored before; from now on lastRead_
    // holds it.
    lastRead_ = std::move(exchanged.read);
    host_.ApplyReadOutEffects(lastRead_->effects);
    // After the report, which a header would clear them from.
    for (const std::string& line : LinesAfterReport(*lastRead_)) view.AddRedLine(line);
    if (exchanged.notKept) view.AddRedLine(NotKeptMessage(*exchanged.notKept));
}

void ReadCommands::Read() {
    // The range is settled before the ledger and the view are touched, so a bad file number leaves
    // the previous report as it was.
    const auto range = ChooseRange();
    if (!range) return;
    if (range->allFiles) {
        ledger_.BeginRead(0, gauge::kMemoryFileCount - 1);
    } else {
        ledger_.BeginRead(range->fileNumber, range->fileNumber);
    }
    lastRead_.reset();
    eraseWithheld_ = false;
    ReportView& view = host_.View();
    view.Clear();
    view.Add(kPleaseWait);

    // An erase reads first and keeps that read: the gauge erases once it has answered, and
    // an answer that breaks on the way would otherwise leave nothing.
    if (eraseRequested_ && !ReadBeforeErasing(*range)) return;
    // In an erase this is the second exchange, offered to the keeper as well and marked as an
    // erase; the report shown is this one's.
    Exchanged exchanged = ExchangeAndKeep(*range, eraseRequested_);
    ShowReport(exchanged);
}

void ReadCommands::ReadAll() {
    host_.SetSelectAll(true);
    Read();
}

void ReadCommands::ReadWithEraseRequested(bool allFiles) {
    // Cleared on every way out, so that no later command sends an erase request.
    struct ClearOnExit {
        bool& flag;
        ~ClearOnExit() { flag = false; }
    } clear{eraseRequested_};
    eraseRequested_ = true;
    // ChooseRange takes the range from this tick, so it is set before Read: a tick left on would
    // turn erasing one file into erasing the whole memory.
    host_.SetSelectAll(allFiles);
    Read();
}

void ReadCommands::EraseFile() {
    // The number is quoted as typed; ChooseRange checks it after the Yes, and a bad one sends
    // nothing.
    const std::string question =
        "Внимание! Все данные в файле № " + host_.FileNumberText() + " \nБУДУТ УНИЧТОЖЕНЫ! Продолжить?";
    if (host_.Messages().Show(question, "Подтвердите стирание файла", kEraseQuestionFlags) != MessageAnswer::Yes) return;
    ReadWithEraseRequested(false);
}

void ReadCommands::EraseAll() {
    if (host_.Messages().Show("Внимание! Все данные, сохранённые в памяти прибора \nБУДУТ УНИЧТОЖЕНЫ! Продолжить?",
                              "Подтвердите полное стирание", kEraseQuestionFlags) != MessageAnswer::Yes) {
        return;
    }
    ReadWithEraseRequested(true);
}

void ReadCommands::SwitchV42() { host_.SetV42(!host_.V42()); }

}  // namespace ork::commands
