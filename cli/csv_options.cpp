/*
 * Turns the table options into a checked format and hands out the workbook writer, with a usage
 * error for whatever cannot be met.
 */
#include "cli/csv_options.h"

namespace ork::cli {

namespace {

char OneCharacter(std::string_view option, const std::string& value) {
    if (value == "tab") return '\t';
    // The size is in bytes, so a character that takes two in UTF-8 is refused. Quotes and line
    // breaks already have a meaning in CSV.
    if (value.size() != 1 || value[0] == '"' || value[0] == '\r' || value[0] == '\n') {
        throw UsageError(std::string(option) + " takes one character (or tab)");
    }
    return value[0];
}

}  // namespace

output::CsvFormat CsvFormatFrom(const ParsedArguments& parsed) {
    output::CsvFormat format;
    if (const auto separator = parsed.Value(kSeparatorOption.name)) format.separator = OneCharacter(kSeparatorOption.name, *separator);
    if (const auto mark = parsed.Value(kDecimalPointOption.name)) format.decimalMark = OneCharacter(kDecimalPointOption.name, *mark);
    // Compared after the defaults are filled in: "--separator ," alone is refused, as the decimal
    // mark is still a comma.
    if (format.separator == format.decimalMark) throw UsageError("the separator and the decimal point must differ");
    return format;
}

output::Workbooks& WorkbookWriter() {
    output::Workbooks* workbooks = output::ProgramWorkbooks();
    if (workbooks == nullptr) throw UsageError("--xlsx is not available in this build: it has no workbook writer; use --csv");
    return *workbooks;
}

}  // namespace ork::cli
