/*
 * Builds the protocol in one pass from top to bottom, and can also give the finished document as
 * plain text. MakeProtocol appends blocks in reading order; for a file that holds a thickness it
 * calls AddFileTable, which adds the table, perhaps a note or a drawing, and returns its findings.
 * The conclusion is worded from those findings, so the tables must be made before it. Thicknesses
 * are compared as whole hundredths of a millimetre and become text only for display. Lapses stand
 * beside what they concern, and those from ProtocolLapses are repeated in the conclusion.
 */
#include "output/protocol_document.h"

#include <algorithm>

#include "gauge/comparison.h"
#include "gauge/measurement_text.h"
#include "gauge/read_out_report.h"

namespace ork::output {

namespace {

using Style = ProtocolLine::Style;

// ProtocolLine is filled by position here and in AddCentred. Its alarm and centred fields are
// neighbours and both bool, so swapping them in the struct would still compile and would turn red
// lines into centred ones.
void Add(ProtocolDocument& document, std::string text, Style style = Style::Body, bool alarm = false, int indent = 0) {
    document.blocks.emplace_back(ProtocolLine{std::move(text), style, alarm, false, indent});
}

void AddCentred(ProtocolDocument& document, std::string text, Style style) {
    document.blocks.emplace_back(ProtocolLine{std::move(text), style, false, true, 0});
}

// Emptiness is judged by gauge::ObjectKey, not by the string's own length, but the text returned
// is the one given, not its key.
std::string OrDash(const std::string& text) { return gauge::ObjectKey(text).empty() ? "—" : text; }

// "Толщиномер ОРВЕН-К5 зав. № 1024, свидетельство о поверке № 45-21, действительно до 01.06.2026"
std::string InstrumentText(const gauge::Instrument& instrument) {
    // Gauge and Probe have words of their own and any other kind falls to "СОП ", so a kind added
    // to the enum needs its own branch here. The verification and its last day are left out where
    // they are not filled in.
    std::string text = (instrument.kind == gauge::InstrumentKind::Gauge   ? "Толщиномер "
                        : instrument.kind == gauge::InstrumentKind::Probe ? "Преобразователь "
                                                                          : "СОП ") +
                       instrument.model + " зав. № " + instrument.serial;
    if (!instrument.verification.empty()) text += ", свидетельство о поверке № " + instrument.verification;
    if (instrument.validUntil) text += ", действительно до " + gauge::NormsDayText(*instrument.validUntil);
    return text;
}

// File 3 without an element is "Файл № 3"; with the element "Днище" it is "Днище (файл № 3)". The
// number stays in both forms, so two files of one element can be told apart in the conclusion.
std::string ElementName(const gauge::FileNorm& norm, int file) {
    return norm.element.empty() ? "Файл № " + std::to_string(file) : norm.element + " (файл № " + std::to_string(file) + ")";
}

// A thickness in hundredths, or none for a result that holds none.
std::optional<int> ThicknessOf(gauge::MeasurementWord word) {
    // Tenths are scaled so that both kinds compare directly with the norms: 84 tenths become 840,
    // the same 8.40 mm that a word in hundredths holds as 840. Other kinds give none, which keeps
    // a velocity from being judged as a thickness.
    if (word.kind == gauge::ValueKind::vkThicknessTenths) return word.value * 10;
    if (word.kind == gauge::ValueKind::vkThicknessHundredths) return word.value;
    return std::nullopt;
}

std::string PointWords(const std::vector<std::string>& points) {
    std::string text;
    for (const std::string& point : points) text += (text.empty() ? "" : ", ") + point;
    return text;
}

// One file's table: a row a result, the file's norms on each, the verdict where a rejection
// thickness judges it; with the object's scheme, a row a point in the scheme's order, named,
// then the results past it. Collects what the conclusion says of it.
struct FileFindings {
    std::string element{};
    // Set when the file has a rejection thickness, whatever its points show. Empty lists alone
    // could not tell a file that passed from one that was never assessed.
    bool judged = false;
    std::vector<std::string> under{}, withinError{};  // "№ 6", or the point's name with a scheme
    std::string rejection{};
};

// A null `points` means the file has no scheme, and its rows are numbered by result.
// `file.results`, `*points` and the mapping refer to each other by index, so none of them may be
// reordered between the mapping and the rows.
FileFindings AddFileTable(ProtocolDocument& document, const gauge::DecodedFile& file, const gauge::FileNorm& norm,
                          const std::vector<gauge::SchemePoint>* points, const std::string& picture) {
    FileFindings findings{ElementName(norm, file.number)};
    // One precision is chosen for the whole file, so measured values, norms and thinning in a
    // table, and the rejection thickness quoted in the conclusion, are written with the same
    // number of decimals.
    const bool hundredths = gauge::HoldsHundredths(file.results);
    const auto figure = [hundredths](int value) { return TableCell::Figure(gauge::ThicknessText(value, hundredths)); };
    ProtocolTable table;
    table.caption = findings.element;
    table.headings = {"Точка", "Номинальная, мм", "Измеренная, мм", "Отбраковочная, мм", "Утонение, мм", "Утонение, %",
                      "Оценка"};
    // One share for each of the seven headings, and addRow fills every row to seven cells as well.
    // The shares are relative, here 74 in all, because the page layout divides by their sum. Point
    // names need more room than numbers, so a named table widens the first column from 5 to 9.
    table.widths = {5, 11, 11, 14, 10, 9, 14};
    findings.judged = norm.rejection.has_value();
    if (norm.rejection) findings.rejection = gauge::ThicknessText(*norm.rejection, hundredths);
    const std::optional<gauge::PointMapping> mapping =
        points != nullptr ? std::optional(gauge::MapResults(*points, file.results, file.overflowed)) : std::nullopt;
    // A scheme may exist and still not be applied: when the mapping reports that it was not made,
    // the rows fall back to result numbers, a note after the table says why, and no drawing is
    // added.
    const bool named = mapping && mapping->mapped;
    if (named) table.widths = {9, 11, 11, 13, 10, 9, 13};
    // A row: the point as named, or the result's number; the result where there is one.
    const auto addRow = [&](TableCell point, std::string said, std::optional<gauge::MeasurementWord> word) {
        std::vector<TableCell> row{std::move(point), norm.nominal ? figure(*norm.nominal) : TableCell{}};
        const std::optional<int> thickness = word ? ThicknessOf(*word) : std::nullopt;
        if (!thickness) {
            // Three cases share this cell: a scheme point that no result reached, a velocity,
            // which is shown as its own text, and any other word that holds no thickness.
            row.push_back(TableCell::Text(!word ? "нет результата"
                                          : word->kind == gauge::ValueKind::vkVelocity
                                              ? gauge::MeasurementToText(word->kind, word->value)
                                              : gauge::kNotMeasuredWord));
            row.push_back(norm.rejection ? figure(*norm.rejection) : TableCell{});
            // Thinning and verdict stay blank. The return comes before the judging, so a point
            // without a thickness joins neither list of findings.
            row.resize(7);
            table.rows.push_back(std::move(row));
            return;
        }
        row.push_back(figure(*thickness));
        row.push_back(norm.rejection ? figure(*norm.rejection) : TableCell{});
        if (norm.nominal) {
            // A wall thicker than its nominal counts as no loss, not as a negative one: nominal
            // 1000 and measured 1012 give 0.
            const int loss = std::max(0, *norm.nominal - *thickness);
            row.push_back(figure(loss));
            // Half the nominal is added before the whole division to round to the nearest percent.
            // Nominal 1000 and measured 865 lose 135, and (13500 + 500) / 1000 gives 14 where
            // plain division would give 13. The nominal is the divisor, so one that is set must
            // not be zero.
            row.push_back(TableCell::Whole((loss * 100 + *norm.nominal / 2) / *norm.nominal));
        } else {
            // Four cells are filled so far; two blanks take the places of the thinning, so the
            // verdict still lands in the seventh column.
            row.resize(6);
        }
        if (norm.rejection) {
            // Both comparisons are strict. With a rejection of 800 and an error of 10, 799 is
            // unfit, 800 to 809 are within the error and 810 is fit. Where no error is set, the
            // middle verdict cannot arise.
            const bool under = *thickness < *norm.rejection;
            const bool within = !under && norm.error && *thickness - *norm.rejection < *norm.error;
            if (under) findings.under.push_back(said);
            if (within) findings.withinError.push_back(said);
            row.push_back(TableCell::Text(under ? kUnfitWord : within ? kWithinErrorWord : kFitWord));
            row.back().alarm = under;
            // Cell 2 is the measured thickness: the figure turns red together with the verdict it
            // caused. The index depends on the order in which the cells were pushed above.
            row[2].alarm = under;
        } else {
            row.resize(7);  // nothing to judge by: the conclusion says so
        }
        table.rows.push_back(std::move(row));
    };
    if (named) {
        for (const gauge::PointReading& reading : mapping->readings) {
            // A reading counts its result from 1, with 0 for none, but its point from 0, with a
            // negative value for a result past the scheme. Hence the minus one here and none in
            // the point's lookup below.
            const std::optional<gauge::MeasurementWord> word =
                reading.result > 0 ? std::optional(file.results[static_cast<std::size_t>(reading.result - 1)]) : std::nullopt;
            if (reading.point >= 0) {
                const std::string& name = (*points)[static_cast<std::size_t>(reading.point)].name;
                addRow(TableCell::Text(name), name, word);
            } else {
                // The cell says that the result lies outside the scheme, while the findings get
                // only its number, which is how the conclusion will list it.
                const std::string said = "№ " + std::to_string(reading.result);
                addRow(TableCell::Text(std::string(gauge::kOutOfSchemeWord) + ", " + said), said, word);
            }
        }
    } else {
        for (std::size_t i = 0; i < file.results.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            addRow(TableCell::Whole(number), "№ " + std::to_string(number), file.results[i]);
        }
    }
    // The table is moved into the document, so nothing after this line may read it. The note and
    // the drawing follow in this order to stand under their own table.
    document.blocks.emplace_back(std::move(table));
    if (mapping && !mapping->mapped) {
        document.blocks.emplace_back(ProtocolLine{"Память файла переполнялась: результаты не отнесены к точкам схемы",
                                                  ProtocolLine::Style::Note});
    }
    // The file's points on the object's drawing, where they have places on it.
    if (named) {
        SchemeDrawing drawing{findings.element, picture, SchemeMarkers(*points, *mapping, norm)};
        if (!drawing.markers.empty()) document.blocks.emplace_back(std::move(drawing));
    }
    return findings;
}

}  // namespace

ProtocolDocument MakeProtocol(const gauge::ProtocolInputs& in) {
    ProtocolDocument document;
    document.number = in.number;
    document.heading = "ПРОТОКОЛ № " + in.number + "/УТ";
    const gauge::Laboratory& lab = in.laboratory;
    const gauge::NormsDay measured = gauge::MeasuredDay(in.read);
    const std::vector<gauge::LapseNote> lapses = gauge::ProtocolLapses(in);
    // Gives the first lapse of a kind, or lapses.end() when there is none; callers compare with
    // end() before reading the text.
    const auto lapse = [&lapses](gauge::Lapse kind) {
        return std::ranges::find(lapses, kind, &gauge::LapseNote::lapse);
    };

    // The laboratory and its attestation.
    Add(document, OrDash(lab.name), Style::Heading);
    if (!lab.address.empty()) Add(document, lab.address);
    std::string attestation = "Аттестат аккредитации № " + OrDash(lab.attestation);
    if (lab.attestedOn) attestation += " от " + gauge::NormsDayText(*lab.attestedOn);
    if (lab.attestationUntil) attestation += ", действителен до " + gauge::NormsDayText(*lab.attestationUntil);
    Add(document, attestation);
    if (const auto ended = lapse(gauge::Lapse::AttestationEnded); ended != lapses.end()) {
        Add(document, ended->text, Style::Body, true);
    }

    AddCentred(document, document.heading, Style::Title);
    AddCentred(document, "ультразвуковой толщинометрии", Style::Heading);
    Add(document, "Дата измерения: " + gauge::NormsDayText(measured));
    Add(document, "Дата выдачи протокола: " + gauge::NormsDayText(in.issued));

    // The customer, the object, its numbers and place, the documents.
    const gauge::ObjectDetails& details = in.norms.details;
    Add(document, "Заказчик: " + OrDash(details.customer));
    Add(document, "Объект контроля: " + OrDash(in.read.header.description));
    Add(document, "Зав. № " + OrDash(details.factoryNumber) + ", рег. № " + OrDash(details.registrationNumber) +
                      ", инв. № " + OrDash(details.inventoryNumber));
    Add(document, "Место: " + OrDash(details.place));
    if (in.norms.inService) Add(document, "Год ввода в эксплуатацию: " + std::to_string(*in.norms.inService));
    Add(document, "Методика контроля: " + OrDash(details.methodDocs));
    Add(document, "Нормы оценки: " + OrDash(details.assessmentDocs));

    // The instruments, and what was not true of them at the measurement.
    Add(document, "Средства контроля", Style::Heading);
    if (in.gauge) {
        Add(document, InstrumentText(*in.gauge), Style::Body, false, 1);
    } else {
        Add(document, "Толщиномер ОРВЕН-К5 зав. № " + OrDash(in.read.header.deviceNumber), Style::Body, false, 1);
    }
    // Asked with the device number the read itself carries and for the day of measurement, not of
    // issue. It is called whether or not a gauge is given, so a lapse can be shown under either
    // form of the line above.
    for (const gauge::LapseNote& note : gauge::GaugeLapses(in.read.header.deviceNumber, in.gauge, measured)) {
        Add(document, note.text, Style::Body, true, 1);
    }
    Add(document, in.probe ? InstrumentText(*in.probe) : "Преобразователь: не указан", Style::Body, false, 1);
    Add(document, in.block ? InstrumentText(*in.block) : "СОП: не указан", Style::Body, false, 1);
    if (const auto ended = lapse(gauge::Lapse::BlockVerificationEnded); ended != lapses.end()) {
        Add(document, ended->text, Style::Body, true, 1);
    }
    const gauge::PointScheme* scheme = in.norms.Scheme();
    if (scheme != nullptr) {
        // back() needs a list that is not empty, which is why it is read only inside this branch,
        // once Scheme() has returned a scheme.
        const std::optional<gauge::NormsDay>& from = in.norms.schemes.back().from;
        Add(document, "Схема контроля: точки по схеме объекта" +
                          (from ? " (действует с " + gauge::NormsDayText(*from) + ")" : std::string()) +
                          ", результаты — по порядку точек схемы");
    } else {
        Add(document, std::string("Схема контроля: ") + kNoSchemeText);
    }

    // The results, a table a file.
    Add(document, "Результаты контроля", Style::Heading);
    std::vector<FileFindings> findings;
    for (const gauge::DecodedFile& file : in.read.Files()) {
        // A file of velocities alone holds no thickness to file.
        if (std::ranges::none_of(file.results, [](gauge::MeasurementWord word) { return ThicknessOf(word).has_value(); })) {
            // A file without any results is skipped here too, since none_of holds for an empty
            // list. One thickness is enough to keep a file, and then its other results get rows as
            // well.
            continue;
        }
        // An empty list of points counts as no scheme for this file alone, while other files keep
        // theirs. The file number is the index itself, without a shift, here and in norms.files,
        // so both must reach the highest number Files() gives.
        const std::vector<gauge::SchemePoint>* points =
            scheme != nullptr && !scheme->files[static_cast<std::size_t>(file.number)].empty()
                ? &scheme->files[static_cast<std::size_t>(file.number)]
                : nullptr;
        findings.push_back(
            AddFileTable(document, file, in.norms.files[static_cast<std::size_t>(file.number)], points, in.pictureBytes));
    }
    if (findings.empty()) Add(document, "В файлах памяти нет результатов", Style::Body, true);

    // With an earlier read: each element's rates, remaining life and next inspection.
    if (in.older) {
        Add(document, "Сравнение с обследованием от " + gauge::NormsDayText(gauge::MeasuredDay(*in.older)), Style::Heading);
        const std::vector<gauge::FileComparison> comparisons = gauge::CompareReads(*in.older, in.read, &in.norms, in.olderScheme ? &*in.olderScheme : nullptr, scheme);
        if (comparisons.empty()) Add(document, "Нет файлов с результатами толщины в обоих обследованиях", Style::Body);
        for (const gauge::FileComparison& comparison : comparisons) {
            const gauge::FileNorm& norm = in.norms.files[static_cast<std::size_t>(comparison.file)];
            // The first line names the file and its element; the rest under it.
            int indent = 0;
            for (const gauge::ComparisonLine& line : gauge::ComparisonLines(comparison, &norm)) {
                // Leading blanks are cut because the indent is carried by the line's own field and
                // would otherwise show twice. A line of blanks alone becomes empty: substr would
                // throw if it were given npos.
                const std::size_t text = line.text.find_first_not_of(' ');
                Add(document, text == std::string::npos ? std::string() : line.text.substr(text), Style::Body, line.alarm, indent);
                indent = 1;
            }
        }
    }

    // The conclusion.
    Add(document, "Заключение", Style::Heading);
    for (const gauge::LapseNote& note : lapses) Add(document, "Внимание: " + note.text, Style::Body, true);
    std::vector<std::string> fit;
    bool anyUnfit = false;
    // A file is either not assessed, unfit, or put aside in `fit` for one common sentence after
    // the loop. Points within the error get a line of their own whichever verdict the file has: №
    // 6 under and № 2 within the error give two lines, while № 2 alone leaves the file fit with a
    // remark.
    for (const FileFindings& file : findings) {
        if (!file.judged) {
            Add(document, file.element + ": отбраковочная толщина не задана, оценка не выполнена");
        } else if (!file.under.empty()) {
            anyUnfit = true;
            Add(document, file.element + ": толщина стенки не соответствует требованиям — точки " + PointWords(file.under) +
                              " ниже отбраковочной толщины " + file.rejection + " мм",
                Style::Body, true);
        } else {
            fit.push_back("«" + file.element + "»");
        }
        if (file.judged && !file.withinError.empty()) {
            Add(document, file.element + ": точки " + PointWords(file.withinError) +
                              " в пределах погрешности от отбраковочной толщины " + file.rejection + " мм");
        }
    }
    if (!fit.empty()) {
        std::string elements;
        for (const std::string& element : fit) elements += (elements.empty() ? "" : ", ") + element;
        // The sentence below ends with the documents' name, so a general phrase stands in where
        // none are given, not the dash used in the lines further up.
        const std::string documents =
            gauge::ObjectKey(details.assessmentDocs).empty() ? std::string("норм оценки") : details.assessmentDocs;
        Add(document, std::string(fit.size() > 1 ? "Толщина стенок элементов " : "Толщина стенки элемента ") + elements +
                          " соответствует требованиям " + documents);
    }
    if (anyUnfit) Add(document, "Элементы с точками ниже отбраковочной толщины к дальнейшей эксплуатации не годны", Style::Body, true);

    // Who measured and who answers for the protocol, each with a line to sign.
    std::string specialist = "Специалист";
    // Without a specialist the role stays the bare word, and the signature below takes the
    // operator's name from the read's header.
    if (in.specialist) {
        specialist += " " + std::string(gauge::LevelText(in.specialist->level)) + " уровня, удостоверение № " +
                      in.specialist->certificate;
        if (in.specialist->validUntil) specialist += ", действительно до " + gauge::NormsDayText(*in.specialist->validUntil);
    }
    if (const auto ended = lapse(gauge::Lapse::SpecialistCertificateEnded); ended != lapses.end()) {
        Add(document, ended->text, Style::Body, true);
    }
    // The signatures are the last blocks and stand side by side. Printing reserves room for them
    // as a group and counts signatures only, so a block put between them would take room that was
    // not reserved.
    document.blocks.emplace_back(ProtocolSignature{specialist, in.specialist ? in.specialist->name
                                                                             : OrDash(in.read.header.operatorName)});
    document.blocks.emplace_back(ProtocolSignature{"Руководитель лаборатории", OrDash(lab.head)});
    return document;
}

std::string ProtocolText(const ProtocolDocument& document) {
    std::string text;
    // Style, centring and alarm leave no trace in the text; an indent becomes two blanks a step.
    // Each block type has a branch here, and a type added to the variant without one would be left
    // out silently.
    for (const ProtocolBlock& block : document.blocks) {
        if (const auto* line = std::get_if<ProtocolLine>(&block)) {
            text += std::string(static_cast<std::size_t>(line->indent) * 2, ' ') + line->text + "\n";
        } else if (const auto* table = std::get_if<ProtocolTable>(&block)) {
            text += table->caption + "\n";
            std::string headings;
            for (const std::string& heading : table->headings) headings += (headings.empty() ? "" : " | ") + heading;
            text += headings + "\n";
            for (const auto& row : table->rows) {
                std::string cells;
                // The bar goes in by position, not by content, so a blank cell still holds its
                // column: "3 |  | 8.4" keeps the measured value third.
                for (std::size_t i = 0; i < row.size(); ++i) cells += (i > 0 ? " | " : "") + row[i].text;
                text += cells + "\n";
            }
        } else if (const auto* signature = std::get_if<ProtocolSignature>(&block)) {
            text += signature->role + "  ____________________  " + signature->name + "\n";
        } else if (const auto* drawing = std::get_if<SchemeDrawing>(&block)) {
            text += "Схема точек: " + drawing->caption + (drawing->picture.empty() ? "" : " (на рисунке объекта)") + "\n";
            for (const SchemeMarker& marker : drawing->markers) {
                text += "  " + marker.name + " (" + gauge::PositionText(marker.x) + " %, " + gauge::PositionText(marker.y) +
                        " %): " + std::string(MarkerWord(marker.state)) + "\n";
            }
        }
    }
    return text;
}

}  // namespace ork::output
