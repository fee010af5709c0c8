#include "commands/read_commands.h"

#include "gauge/integer_text.h"
#include "link/gauge_exchange.h"

namespace ork::commands {

using link::ComposeCommandByte;
using link::kAnsweredTwiceMessage;
using link::ExchangeRequest;
using link::ExchangeResult;
using link::ReceiveBuffer;
using link::RunExchange;

namespace {

constexpr unsigned kEraseQuestionFlags = kMbYesNoCancel | kMbIconWarning | kMbDefButton3;

}  // namespace

std::string ReadCountLine(std::uint32_t received) {
    return "   Считано через порт : " + text::IntegerText(static_cast<long long>(received));
}

void ReadCommands::Read() {
    ReceiveBuffer buffer{};
    const bool allFiles = host_.SelectAll();
    int fileNumber = 0;
    if (!allFiles) {
        const auto number = text::ParseInteger(host_.FileNumberText());
        if (!number || *number < 0 || *number >= gauge::kMemoryFileCount) {
            host_.Messages().Show(kFileNumberMessage, kAttentionCaption, kMbIconInformation);
            return;
        }
        fileNumber = *number;
    }
    if (allFiles) {
        ledger_.BeginRead(0, gauge::kMemoryFileCount - 1);
    } else {
        ledger_.BeginRead(fileNumber, fileNumber);
    }

    lastRead_.reset();
    ReportView& view = host_.View();
    view.Clear();
    view.Add(kPleaseWait);

    ExchangeRequest request;
    request.commandByte = ComposeCommandByte(allFiles, fileNumber, eraseRequested_);
    request.readLength = static_cast<std::uint32_t>(allFiles ? gauge::kAllFilesSize : gauge::kMemoryFileSize);
    request.leadingZero = host_.V42();
    const ExchangeResult exchanged = RunExchange(port_, view, request, buffer);

    view.Add(ReadCountLine(exchanged.received));
    gauge::ReadOut read;
    read.image.assign(buffer.begin(), buffer.begin() + exchanged.received);
    read.firstFile = ledger_.firstFile;
    read.lastFile = ledger_.lastFile;
    read.erase = eraseRequested_;
    read.header = host_.HeaderTexts();
    read.time = host_.Now();
    if (keep) keep(read);
    read.effects = gauge::WriteReadOutReport(read, ledger_, view);
    lastRead_ = std::move(read);
    host_.ApplyReadOutEffects(lastRead_->effects);
    if (exchanged.answeredTwice) {
        // After the report, which a header would clear it from.
        view.SetColor(TextColor::Red);
        view.Add(kAnsweredTwiceMessage);
        view.SetColor(TextColor::WindowText);
    }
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
    host_.SetSelectAll(allFiles);
    Read();
}

void ReadCommands::EraseFile() {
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
