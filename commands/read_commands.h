// The read command and its three variants (read all, erase one file, erase all) with the
// v4.2 switch: the logic behind the window's read and erase controls, which ork-cli runs too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gauge/read_out.h"
#include "gauge/read_out_report.h"
#include "gauge/report_ledger.h"
#include "link/device_port.h"
#include "link/gauge_exchange.h"
#include "ui/message_boxes.h"
#include "ui/report_view.h"

namespace ork::commands {

// What the commands need of the window (or of whatever stands in for it).
class CommandHost {
public:
    virtual ~CommandHost() = default;

    virtual bool SelectAll() const = 0;  // CheckBox1
    // Ticks or unticks CheckBox1; when its state changes, its click reaction runs.
    virtual void SetSelectAll(bool ticked) = 0;
    virtual std::string FileNumberText() const = 0;  // Edit5
    virtual bool V42() const = 0;                    // check mark of M42
    virtual void SetV42(bool checked) = 0;
    virtual gauge::HeaderTexts HeaderTexts() const = 0;  // Edit1, Edit2, Edit4, Edit3
    virtual gauge::LocalTime Now() const = 0;
    // After a read-out: makes the output and erase commands available once a header was
    // written, and takes the new date-and-time text.
    virtual void ApplyReadOutEffects(const gauge::ReadOutEffects& effects) = 0;
    virtual ReportView& View() = 0;
    virtual MessageBoxes& Messages() = 0;
    // Whether to erase although the read made first could not be kept (`reason`, as the
    // keeper gave it); the window asks the operator, default No.
    virtual bool EraseUnkept(std::string_view reason);
};

// The question before an erase whose read could not be kept.
std::string EraseUnkeptQuestion(std::string_view reason);
inline constexpr std::string_view kEraseUnkeptCaption = "Данные не сохранены";
// The red line after the report of a read made before an erase that came with bytes nobody
// asked for: the erase is not sent.
inline constexpr std::string_view kEraseWithheldSuspect =
    "Прибор не стёрт: с данными пришли лишние байты, они могут быть сдвинуты — проверьте кабель и прочитайте снова";

// The red lines after a read's report that the report alone does not tell: an older gauge's
// double answer, bytes nobody asked for, and of an exchange that broke, the files that did
// not arrive whole (which the report leaves out). The same whether the read has just been
// made or is opened from the archive.
std::vector<std::string> LinesAfterReport(const gauge::ReadOut& read);

// The two status lines of a read: before the exchange, and after it with the bytes received.
inline constexpr std::string_view kPleaseWait = "Пожалуйста, подождите...";
std::string ReadCountLine(std::uint32_t received);

inline constexpr std::string_view kFileNumberMessage = "Номер файла должен быть целым числом от 0 до 9 включительно";
inline constexpr std::string_view kAttentionCaption = "Внимание!";

class ReadCommands {
public:
    ReadCommands(CommandHost& host, link::DevicePort& port, gauge::ReportLedger& ledger)
        : host_(host), port_(port), ledger_(ledger) {}

    // Each ends normally or by CommandAborted once its failure is in the report view.
    // The file that the host's file number names, or all files when select-all is ticked.
    void Read();
    // All files: ticks select-all first.
    void ReadAll();
    // After the operator's Yes: the file of the file number, or the whole memory; the gauge
    // answers with the data before it erases it.
    void EraseFile();
    void EraseAll();
    // Turns the v4.2 switch over.
    void SwitchV42();

    // Runs with each exchange that received bytes, before a report is written: where the
    // reads are kept. Returns why a read was not kept (in the words its host shows), or nothing when it was.
    // It must not throw; it may be empty.
    using Keeper = std::function<std::optional<std::string>(const gauge::ReadOut&)>;
    Keeper keep;
    // The norms of the object a description names, which the report judges a read by; may
    // be empty (no norms).
    std::function<std::optional<gauge::ObjectNorms>(std::string_view description)> norms;
    // What was not true of the read's gauge on the day measured (the laboratory's register),
    // said under the gauge's line; may be empty.
    std::function<std::vector<std::string>(const gauge::ReadOut& read)> gaugeNotes;
    // Where the exchanges read the time; empty is the steady clock.
    link::Clock clock;

    bool eraseRequested() const { return eraseRequested_; }
    // The last erase was not sent: its read could not be kept and the host said no, or bytes
    // nobody asked for came with it, so that what was kept may be shifted.
    bool eraseWithheld() const { return eraseWithheld_; }
    // The read whose report the view shows; none before the first read and while a read
    // runs, and after one that failed.
    const gauge::ReadOut* LastRead() const { return lastRead_ ? &*lastRead_ : nullptr; }

private:
    struct Range {
        bool allFiles = false;
        int fileNumber = 0;
    };
    struct Exchanged {
        gauge::ReadOut read;
        std::optional<std::string> notKept;  // why the read is not in the archive
    };

    std::optional<Range> ChooseRange();
    // One exchange of the range, kept; a broken one keeps what arrived and aborts.
    Exchanged ExchangeAndKeep(const Range& range, bool erase);
    // The read made before an erase: clean (no bytes nobody asked for) and kept, or the host
    // agrees to go on without keeping it. False: no erase is to be sent.
    bool ReadBeforeErasing(const Range& range);
    void ShowReport(Exchanged& exchanged);
    void WithholdErase(Exchanged& before, std::string_view why);
    void ReadWithEraseRequested(bool allFiles);

    CommandHost& host_;
    link::DevicePort& port_;
    gauge::ReportLedger& ledger_;
    bool eraseRequested_ = false;
    bool eraseWithheld_ = false;
    bool readBeforeErasingKept_ = false;
    std::optional<gauge::ReadOut> lastRead_;
};

}  // namespace ork::commands
