// The names save and print dialogs propose for what reads hold: the object and the day it was
// measured, as an inspector files them ("Сосуд В-12 15.12.2027").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "gauge/read_out.h"

namespace ork::output {

// The day a read was measured, "ДД.ММ.ГГГГ" (gauge::MeasuredAt).
std::string MeasurementDay(const gauge::ReadOut& read);

// A file name (without extension) for `reads`: the object they share, or "Результаты" for
// several objects or none named, and the day measured (the first and the last where they
// differ: "01.12.2026–15.12.2027"). What a file name cannot hold on either system is
// replaced by "_", and the name is kept within a length any folder takes.
std::string ProposedName(std::span<const gauge::ReadOut* const> reads);

// `text` made a name a file may have on Windows and Linux.
std::string FileNameOf(std::string_view text);

}  // namespace ork::output
