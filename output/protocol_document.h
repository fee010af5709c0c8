// The protocol of ultrasonic thickness measurement as a document: its lines, its tables of
// typed cells, its signatures, in the order the protocol gives them, made from the inputs an
// issued protocol keeps. Printing lays it on pages; the workbook writes its tables.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "gauge/protocol.h"
#include "output/scheme_drawing.h"
#include "output/table_model.h"

namespace ork::output {

struct ProtocolLine {
    enum class Style { Body, Title, Heading, Note };
    std::string text{};
    Style style = Style::Body;
    bool alarm = false;   // in red: a lapse, a point under the rejection thickness
    bool centred = false;
    int indent = 0;       // in steps of the page's indent
};

struct ProtocolTable {
    std::string caption{};
    std::vector<std::string> headings{};
    std::vector<int> widths{};  // each column's share of the line, in parts of the whole
    std::vector<std::vector<TableCell>> rows{};
};

struct ProtocolSignature {
    std::string role{};  // "Специалист ... II уровня, удостоверение № ..."
    std::string name{};
};

using ProtocolBlock = std::variant<ProtocolLine, ProtocolTable, ProtocolSignature, SchemeDrawing>;

struct ProtocolDocument {
    std::string number{};
    std::string heading{};  // "ПРОТОКОЛ № 3-2026/УТ", on each page's foot too
    std::vector<ProtocolBlock> blocks{};
};

// The verdict words of a point against its file's rejection thickness.
inline constexpr const char* kFitWord = "годен";
inline constexpr const char* kUnfitWord = "не годен";
inline constexpr const char* kWithinErrorWord = "в пределах погрешности";
// What the scheme says when the object has no scheme of its points.
inline constexpr const char* kNoSchemeText = "нумерация точек — по порядку результатов в файлах памяти";

ProtocolDocument MakeProtocol(const gauge::ProtocolInputs& inputs);

// The document's text, a line each (a table's row its cells apart by " | "): what a reader of
// the printed protocol reads, for the command line and the tests.
std::string ProtocolText(const ProtocolDocument& document);

}  // namespace ork::output
