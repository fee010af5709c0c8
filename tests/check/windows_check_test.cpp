// The connection check on Windows (under Wine): the stand-in vendor library beside the test
// program, where the system's loader looks first for ftd2xx.dll, and the device list's COM ports.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "check/system_check.h"
#include "tests/check/report_lines.h"

namespace ork::check {
namespace {

struct Situation {
    const char* name;
    // Must be text that ParseConnection accepts, or the test stops before the check runs.
    const char* connection;
    const char* devices;  // how many the stand-in lists
    const char* held;     // "1": another program has its device
    Cause cause;
    // Each entry must match a whole report line, in no particular order; further lines in the
    // report do not fail the test. Only the first "…" in an entry stands for other text.
    std::vector<std::string> lines;
};

// These two strings stand above the table because its rows are built from them at start-up, and
// objects in one file are initialised in the order they are written.
const std::string kCable = "проверьте кабель, включите прибор и подождите несколько секунд";
const std::string kGauge = "«FT232R USB UART», серийный номер 10000001";

// In AllWell, "загружена из …, версия 3.2.15 — в порядке" accepts whatever folder the library was
// loaded from but still pins the version. In DriverWithoutDevices nothing follows the "…", so any
// ending passes.
const Situation kSituations[] = {
    {"NoDriver", "d2xx:missing-ftd2xx.dll", "1", "0", Cause::DriverMissing,
     {"Библиотека FTDI (missing-ftd2xx.dll): не найдена (искали в папке программы, в системных папках Windows и в PATH) "
      "— установите драйвер FTDI (с сайта ftdichip.com) и подключите прибор снова",
      "Итог: Драйвер FTDI не установлен: нет его библиотеки missing-ftd2xx.dll — установите драйвер FTDI (с сайта "
      "ftdichip.com) и подключите прибор снова"}},
    {"DriverWithoutDevices", "auto", "0", "0", Cause::NothingAttached,
     {"Библиотека FTDI (ftd2xx.dll): загружена из …",
      "Итог: Прибор не подключён: библиотека FTDI не видит ни одного устройства — " + kCable}},
    {"DeviceHeld", "auto", "1", "1", Cause::DeviceHeld,
     {"Устройства FTDI в библиотеке: " + kGauge + ", занято другой программой — закройте её и попробуйте ещё раз",
      "Итог: Устройство FTDI " + kGauge + " занято другой программой — закройте её и попробуйте ещё раз"}},
    {"TwoGauges", "d2xx", "2", "0", Cause::SeveralDevices,
     {"Итог: Подключено несколько устройств FTDI (2): " + kGauge + "; «FT232R USB UART», серийный номер 10000002 — "
      "отключите все, кроме прибора, или выберите порт прибора в «Настройки › Подключение...» (в "
      "ork-cli: --port ПОРТ)"}},
    {"AllWell", "auto", "1", "0", Cause::None,
     {"Библиотека FTDI (ftd2xx.dll): загружена из …, версия 3.2.15 — в порядке",
      "Подключение «Автоматически» (проверка): сначала библиотека FTDI, затем порты FTDI; будет использовано устройство FTDI " +
          kGauge + " — в порядке",
      "Итог: всё в порядке"}},
    {"NamedPortMissing", "serial:COM42", "1", "0", Cause::PortMissing,
     {"Итог: Порта COM42 нет в системе — выберите порт прибора или «Автоматически» в «Настройки › Подключение...» (в "
      "ork-cli: --port): подключение «Автоматически» само находит порт прибора"}},
};

class WindowsCheck : public ::testing::TestWithParam<Situation> {};

TEST_P(WindowsCheck, NamesTheCauseAndTheCure) {
    const Situation& s = GetParam();
    // The environment belongs to the whole process and outlives a test, so each row sets both
    // variables, even to "0"; otherwise DeviceHeld's "1" could carry over to the next row. Both
    // are set before the check runs.
    _putenv_s("ORK_STANDIN_DEVICES", s.devices);
    _putenv_s("ORK_STANDIN_HELD", s.held);
    const auto connection = link::ParseConnection(s.connection);
    // Ends the test here on failure, since the next line dereferences the result.
    ASSERT_TRUE(connection);
    const CheckReport report = CheckThisSystem({*connection, "проверка"});
    const std::string text = report.Text();
    // A wrong cause does not stop the test, so the lines are still compared, and the full report
    // is printed with each failure.
    EXPECT_EQ(report.cause, s.cause) << text;
    for (const std::string& line : s.lines) EXPECT_TRUE(testing::HasReportLine(text, line)) << line << "\n" << text;
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Situations, WindowsCheck, ::testing::ValuesIn(kSituations),
                         [](const auto& situation) { return std::string(situation.param.name); });

}  // namespace
}  // namespace ork::check
