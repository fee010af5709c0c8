#pragma once

#include <string>

#include "gauge/memory_file.h"

namespace ork::gauge {

// Shown for a result of kind 3, which holds no value: a result line is never blank after
// its number.
inline constexpr const char* kNoValueText = "---";

// The text of one result as the report shows it: "12.3 мм", "0.45 мм", "5920 м/с". The
// longest is nine characters.
std::string MeasurementToText(ValueKind kind, std::uint16_t value);

// The same, appended to `out` without an allocation of its own.
void AppendMeasurementText(std::string& out, ValueKind kind, std::uint16_t value);

}  // namespace ork::gauge
