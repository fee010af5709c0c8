// The connection check against small Linux systems of our own (sysfs, device nodes, the group
// file, /proc, the udev rules) and the stand-in vendor library through the real loader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "check/com_port_opening.h"
#include "check/connection_check.h"
#include "check/connection_choices.h"
#include "check/library_probe.h"
#include "check/linux_port_probe.h"
#include "tests/check/report_lines.h"
#include "tests/check/system_tree.h"

namespace ork::check {
namespace {

using testing::SystemTree;

const std::string kStandIn = ORK_D2XX_STANDIN;
const std::string kNotALibrary = ORK_NOT_A_D2XX_LIBRARY;

// The real loader, with the system's library name answered by a file of the test's choice, so
// that no library installed on this machine changes what auto finds.
class ChosenLibrary final : public LibraryProbe {
public:
    explicit ChosenLibrary(std::string file) : file_(std::move(file)) {}
    LibraryFacts Examine(const std::string& name) override {
        // Only the bare system name is redirected; a library named by its full path goes to the
        // loader as it is.
        LibraryFacts facts = D2xxLibraryProbe().Examine(name == "libftd2xx.so" ? file_ : name);
        // Puts the asked-for name back, so that the report speaks of libftd2xx.so and not of the
        // test's file.
        facts.name = name;
        return facts;
    }

private:
    std::string file_;
};

// The stand-in library's devices, as a program run by a test sets them.
class StandInDevices {
public:
    // Has to exist before the library is examined and until the check is done.
    StandInDevices(int count, bool held) {
        setenv("ORK_STANDIN_DEVICES", std::to_string(count).c_str(), 1);
        setenv("ORK_STANDIN_HELD", held ? "1" : "0", 1);
    }
    // Unsets both variables, or the next row would inherit this one's devices.
    ~StandInDevices() {
        unsetenv("ORK_STANDIN_DEVICES");
        unsetenv("ORK_STANDIN_HELD");
    }
};

std::string Replaced(std::string text, const std::string& root) {
    // 6 and 9 are the lengths of the two markers. Each loop searches from the start again and ends
    // because the text put in does not contain its own marker.
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;) text.replace(at, 6, root);
    for (std::size_t at; (at = text.find("{standin}")) != std::string::npos;) text.replace(at, 9, kStandIn);
    return text;
}

// Who asks: the user the test runs as (the nodes' owner), another user, or another user who
// has the nodes' group in this login.
enum class Who { Owner, Stranger, GroupMember };

struct Situation {
    const char* name;
    void (*build)(SystemTree&);
    const char* connection;   // as --port takes it; {root} and {standin} are replaced
    const char* library;      // what the system's library name finds: {standin}, or a missing file
    int standInDevices;
    bool standInHeld;
    Who who;
    Cause cause;
    std::vector<std::string> lines;  // each must be a whole line of the report ("…" at the end: its start)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Situation's namespace;
// without it a failure would print the row as raw bytes.
void PrintTo(const Situation& param, std::ostream* out) { *out << param.name; }

void Nothing(SystemTree&) {}
void OneGauge(SystemTree& t) { t.Bridge("1-1", "A10K5", "ftdi_sio", "ttyUSB0"); }
// The group has no members, so a stranger has to be told to join it or to install the access rule.
void PortOfDialout(SystemTree& t) { OneGauge(t); t.Group("dialout", ""); }
// The group file already names alice, while the Stranger identity lacks the group's id: the state
// after joining a group and before logging in again.
void DialoutJoined(SystemTree& t) { OneGauge(t); t.Group("dialout", "alice"); }
void RuleInstalled(SystemTree& t) { PortOfDialout(t); t.AccessRule(); }
// The shell on /dev/pts/0 is a decoy: it holds another node and must not be named. The lock file,
// which carries the same process number as minicom, is what makes the port busy and not just
// shared.
void PortHeld(SystemTree& t) {
    OneGauge(t);
    t.Holder(4242, "minicom", "/dev/ttyUSB0").Holder(77, "bash", "/dev/pts/0").LockFile(4242, "ttyUSB0");
}
// The port is open in another program but not locked, which is reported and still counts as in
// order.
void PortShared(SystemTree& t) { OneGauge(t); t.Holder(4242, "cat", "/dev/ttyUSB0"); }
// Busy without a lock file: the lock lies on the device node itself.
void PortLockedOnItsNode(SystemTree& t) { OneGauge(t); t.Holder(4242, "picocom", "/dev/ttyUSB0").NodeLock(4242, "/dev/ttyUSB0"); }
// The port is not listed as open by this process, so the lock file's number is what ties process
// 4343 to it.
void PortOfAnotherUser(SystemTree& t) { OneGauge(t); t.StrangersProcess(4343, "ork").LockFile(4343, "ttyUSB0"); }
// No process 5151 is put into the tree, so the lock file is left over and must not make the port
// busy.
void StaleLockFile(SystemTree& t) { OneGauge(t); t.LockFile(5151, "ttyUSB0"); }
// Joining root is no cure to propose, so the expected advice differs from the one for dialout.
void PortOfRoot(SystemTree& t) { OneGauge(t); t.Group("root", ""); }
void PortOfRootRuleInstalled(SystemTree& t) { PortOfRoot(t); t.AccessRule(); }
// The access rule is installed but does not cover this port, so the advice must be to join the
// group and not to replug the cable.
void SerialLineOfDialout(SystemTree& t) { OneGauge(t); t.Node("/dev/ttyS0", 0660).Group("dialout", "").AccessRule(); }
void TerminalOfTty(SystemTree& t) { OneGauge(t); t.Node("/dev/pts/5", 0620).Group("tty", "").AccessRule(); }
// Mode 0600 gives the group nothing, so neither joining it nor logging in again can help.
void GroupHasNoRights(SystemTree& t) { OneGauge(t); t.Node("/dev/ttyUSB0", 0600).Group("dialout", "alice"); }
void TwoGauges(SystemTree& t) { OneGauge(t); t.Bridge("1-2", "B20K5", "ftdi_sio", "ttyUSB1"); }
// An empty driver and port name: the bridge is on the bus, but there is no serial port to open.
void BridgeWithoutDriver(SystemTree& t) { t.Bridge("1-1", "A10K5", "", ""); }
// The last argument gives the bridge another vendor id, so it must not count as an FTDI device
// although it has a ttyUSB port.
void ForeignDevice(SystemTree& t) { t.Bridge("2-1", "X", "cp210x", "ttyUSB0", "10c4"); }

// This and the next text end several expected lines. They must stay above the table: objects at
// namespace scope in one file are initialised in order of definition, and the table joins them
// into its strings.
const std::string kCable = "проверьте кабель, включите прибор и подождите несколько секунд";
const std::string kJoin = "sudo usermod -aG dialout alice, затем войдите в систему снова";

// Several rows differ in one thing so that the verdict turns on it. With the same tree and the
// same held device, d2xx ends in KernelDriverHolds, while auto tries the FTDI ports first, finds
// /dev/ttyUSB0 and ends in None. A new row needs a name of its own made of letters and digits,
// because the name becomes part of the test's name.
const Situation kSituations[] = {
    {"NoLibrary", Nothing, "d2xx:{root}/nowhere/libftd2xx.so", "", 1, false, Who::Owner, Cause::DriverMissing,
     {"Библиотека FTDI ({root}/nowhere/libftd2xx.so): не найдена (нет такого файла) — установите драйвер FTDI D2XX "
      "(библиотеку с сайта ftdichip.com) или выберите подключение через порт (в ork-cli: --port serial)",
      "Итог: Библиотека FTDI {root}/nowhere/libftd2xx.so не установлена — установите драйвер FTDI D2XX (библиотеку с "
      "сайта ftdichip.com) или выберите подключение через порт (в ork-cli: --port serial)"}},
    {"LibraryThatIsNotOne", Nothing, "d2xx:" ORK_NOT_A_D2XX_LIBRARY, "", 1, false, Who::Owner, Cause::LibraryRefused,
     {"Итог: Библиотека FTDI " ORK_NOT_A_D2XX_LIBRARY " не загружается (the library has no entry point …"}},
    {"LibraryWithoutDevices", Nothing, "d2xx", "{standin}", 0, false, Who::Owner, Cause::NothingAttached,
     {"Устройства FTDI в библиотеке: ни одного — " + kCable,
      "Итог: Прибор не подключён: библиотека FTDI не видит ни одного устройства — " + kCable}},
    {"DeviceHeldByTheKernelDriver", OneGauge, "d2xx", "{standin}", 1, true, Who::Owner, Cause::KernelDriverHolds,
     {"Мост FTDI 1-1 «FT232R USB UART», серийный номер A10K5: драйвер ядра ftdi_sio, порт /dev/ttyUSB0 — выберите "
      "подключение «Автоматически» или «Порт /dev/ttyUSB0» (в ork-cli: --port auto или --port /dev/ttyUSB0) либо "
      "выгрузите драйвер: sudo rmmod ftdi_sio",
      "Итог: Устройство FTDI занято драйвером ядра ftdi_sio, и библиотека FTDI его не откроет — выберите подключение "
      "«Автоматически» или «Порт /dev/ttyUSB0» (в ork-cli: --port auto или --port /dev/ttyUSB0) либо выгрузите драйвер: "
      "sudo rmmod ftdi_sio"}},
    // The kernel driver holds one device, another program the other: two devices are attached,
    // and unloading the driver would not make one of them the gauge.
    {"OneOfTwoDevicesHeldBesideTheKernelDriver", OneGauge, "d2xx", "{standin}", 2, true, Who::Owner, Cause::SeveralDevices,
     {"Итог: Подключено несколько устройств FTDI (2): «FT232R USB UART», серийный номер 10000001; «FT232R USB UART», "
      "серийный номер 10000002 — отключите все, кроме прибора, или выберите порт прибора в «Настройки › Подключение...» (в "
      "ork-cli: --port ПОРТ)"}},
    {"TheSameDeviceThroughAuto", OneGauge, "auto", "{standin}", 1, true, Who::Owner, Cause::None,
     {"Подключение «Автоматически» (проверка): сначала порты FTDI, затем библиотека FTDI; будет использован порт /dev/ttyUSB0 "
      "«FT232R USB UART» — в порядке",
      "Итог: всё в порядке"}},
    {"PortWithoutPermission", PortOfDialout, "auto", "", 0, false, Who::Stranger, Cause::NoAccess,
     {"Итог: Нет доступа к порту /dev/ttyUSB0 (он открыт только группе dialout) — установите правило доступа ork (его "
      "ставит пакет ork; из исходников: sudo cp packaging/linux/70-ork-gauge.rules /etc/udev/rules.d/), затем выньте и "
      "вставьте кабель прибора; или добавьте пользователя в группу dialout: " + kJoin}},
    {"GroupJoinedButNotLoggedInAgain", DialoutJoined, "auto", "", 0, false, Who::Stranger, Cause::ReloginNeeded,
     {"Итог: Нет доступа к порту /dev/ttyUSB0: вы в группе dialout, но вошли в систему раньше — выйдите из системы и "
      "войдите снова"}},
    {"RuleInstalledButNotReplugged", RuleInstalled, "serial:/dev/ttyUSB0", "", 0, false, Who::Stranger, Cause::ReplugNeeded,
     {"Итог: Нет доступа к порту /dev/ttyUSB0, хотя правило доступа ork установлено — выньте кабель прибора и вставьте "
      "снова (правило даёт порт тому, кто работает за компьютером); при работе по сети добавьте пользователя в группу "
      "dialout: " + kJoin}},
    {"PortBusyWithANamedHolder", PortHeld, "auto", "", 0, false, Who::Owner, Cause::PortBusy,
     {"Порт /dev/ttyUSB0 «FT232R USB UART»: порт /dev/ttyUSB0 открыт программой minicom (процесс 4242) — закройте её и "
      "попробуйте ещё раз",
      "Итог: Порт /dev/ttyUSB0 открыт программой minicom (процесс 4242) — закройте её и попробуйте ещё раз"}},
    {"PortOpenInAProgramOfOursThatDoesNotLockIt", PortShared, "auto", "", 0, false, Who::Owner, Cause::None,
     {"Порт /dev/ttyUSB0 «FT232R USB UART»: открыт также программой cat (процесс 4242); чтению это обычно не мешает",
      "Итог: всё в порядке"}},
    {"PortLockedOnItsNode", PortLockedOnItsNode, "auto", "", 0, false, Who::Owner, Cause::PortBusy,
     {"Итог: Порт /dev/ttyUSB0 открыт программой picocom (процесс 4242) — закройте её и попробуйте ещё раз"}},
    {"PortHeldByAnotherUsersProgram", PortOfAnotherUser, "auto", "", 0, false, Who::Owner, Cause::PortBusy,
     {"Итог: Порт /dev/ttyUSB0 занят программой другого пользователя: ork (процесс 4343) — попросите закрыть её (или "
      "закройте её от имени того пользователя) и попробуйте ещё раз"}},
    {"ALockFileOfNoProcess", StaleLockFile, "auto", "", 0, false, Who::Owner, Cause::None, {"Итог: всё в порядке"}},
    {"PortOfRootWithoutTheRule", PortOfRoot, "auto", "", 0, false, Who::Stranger, Cause::NoAccess,
     {"Итог: Нет доступа к порту /dev/ttyUSB0 (он открыт только группе root) — доступ к порту даёт администратор: "
      "установите правило доступа ork (его ставит пакет ork; из исходников: sudo cp packaging/linux/70-ork-gauge.rules "
      "/etc/udev/rules.d/), затем выньте и вставьте кабель прибора"}},
    {"PortOfRootRuleInstalled", PortOfRootRuleInstalled, "auto", "", 0, false, Who::Stranger, Cause::ReplugNeeded,
     {"Итог: Нет доступа к порту /dev/ttyUSB0, хотя правило доступа ork установлено — выньте кабель прибора и вставьте "
      "снова (правило даёт порт тому, кто работает за компьютером)"}},
    {"ASerialLineTheRuleDoesNotCover", SerialLineOfDialout, "serial:/dev/ttyS0", "", 0, false, Who::Stranger,
     Cause::NoAccess,
     {"Итог: Нет доступа к порту /dev/ttyS0 (он открыт только группе dialout) — добавьте пользователя в группу dialout: "
      + kJoin}},
    {"APseudoTerminal", TerminalOfTty, "serial:/dev/pts/5", "", 0, false, Who::Stranger, Cause::NoAccess,
     {"Итог: Нет доступа к порту /dev/pts/5 (он открыт только группе tty) — доступ к этому порту может дать только "
      "администратор компьютера; прибор подключается через порт FTDI (подключение «Автоматически» находит его само)"}},
    // The login has the group already: logging in again changes nothing.
    {"TheGroupHasNoRightsOnThePort", GroupHasNoRights, "auto", "", 0, false, Who::GroupMember, Cause::NoAccess,
     {"Итог: Нет доступа к порту /dev/ttyUSB0 (он открыт только группе dialout) — установите правило доступа ork …"}},
    {"TwoGauges", TwoGauges, "auto", "", 0, false, Who::Owner, Cause::SeveralDevices,
     {"Итог: Подключено несколько устройств FTDI (2): /dev/ttyUSB0 «FT232R USB UART»; /dev/ttyUSB1 «FT232R USB UART» — "
      "отключите все, кроме прибора, или выберите порт прибора в «Настройки › Подключение...» (в "
      "ork-cli: --port ПОРТ)"}},
    {"TwoGaugesOneNamed", TwoGauges, "/dev/ttyUSB1", "", 0, false, Who::Owner, Cause::None,
     {"Итог: всё в порядке"}},
    {"NamedPortMissing", OneGauge, "serial:/dev/ttyUSB7", "", 0, false, Who::Owner, Cause::PortMissing,
     {"Итог: Порта /dev/ttyUSB7 нет в системе — выберите порт прибора или «Автоматически» в «Настройки › "
      "Подключение...» (в ork-cli: --port): подключение «Автоматически» само находит порт прибора"}},
    {"NoGaugeAtAll", ForeignDevice, "auto", "", 0, false, Who::Owner, Cause::NothingAttached,
     {"Библиотека FTDI (libftd2xx.so): не найдена (искали там, где система ищет библиотеки: LD_LIBRARY_PATH, "
      "/etc/ld.so.conf); для подключения через порт она не нужна",
      "Мосты FTDI на шине USB: ни одного — " + kCable,
      "Итог: Прибор не подключён: нет ни одного последовательного порта FTDI — " + kCable}},
    {"BridgeWithoutTheKernelDriver", BridgeWithoutDriver, "auto", "", 0, false, Who::Owner, Cause::NoKernelDriver,
     {"Итог: Мост FTDI подключён, но без драйвера ядра ftdi_sio, и порта у него нет — загрузите драйвер: sudo modprobe "
      "ftdi_sio, или выберите подключение «Библиотека FTDI» (в ork-cli: --port d2xx)"}},
    {"AllWellThroughTheVendorLibrary", BridgeWithoutDriver, "d2xx", "{standin}", 1, false, Who::Owner, Cause::None,
     {"Устройства FTDI в библиотеке: «FT232R USB UART», серийный номер 10000001 — в порядке",
      "Подключение «Библиотека FTDI» (проверка): будет использовано устройство FTDI «FT232R USB UART», серийный номер 10000001 — в "
      "порядке",
      "Итог: всё в порядке"}},
    {"Demo", Nothing, "demo", "", 0, false, Who::Owner, Cause::None,
     {"Подключение «Демонстрационный прибор» (проверка): встроенный демонстрационный прибор; настоящий прибор не используется — в порядке"}},
};

// Empty on purpose: it only carries the row to the test body.
class ConnectionCheck : public ::testing::TestWithParam<Situation> {};

TEST_P(ConnectionCheck, NamesTheCauseAndTheCure) {
    const Situation& s = GetParam();
    // Declared before the probes, so it is destroyed after them and the files they look at stay in
    // place throughout.
    SystemTree tree;
    s.build(tree);
    const StandInDevices devices(s.standInDevices, s.standInHeld);
    // The tree's nodes belong to the user running the test, so the real ids make the owner. Adding
    // 1 to the user id alone leaves a group member; adding 1 to both leaves someone with neither
    // right. The login is alice each time, the name used in the group file and in the expected
    // advice.
    const LinuxIdentity identity = s.who == Who::Owner         ? LinuxIdentity{getuid(), {getgid()}, "alice"}
                                   : s.who == Who::GroupMember ? LinuxIdentity{getuid() + 1, {getgid()}, "alice"}
                                                               : LinuxIdentity{getuid() + 1, {getgid() + 1}, "alice"};
    LinuxPortProbe ports(tree.root(), identity);
    // An empty library column becomes a path under the tree where nothing lies, so the search
    // fails the same way on any machine, even one with the real library installed.
    ChosenLibrary library(Replaced(s.library, tree.root()).empty() ? tree.root() + "/none/libftd2xx.so"
                                                                    : Replaced(s.library, tree.root()));
    // Placeholders are replaced before parsing, so the connection already holds the real path, as
    // it would from the command line.
    const auto connection = link::ParseConnection(Replaced(s.connection, tree.root()));
    ASSERT_TRUE(connection);

    // The second text says where the connection was chosen; the report shows it in brackets after
    // the connection's name.
    const CheckReport report = RunCheck({*connection, "проверка"}, library, ports, System::Linux);

    const std::string text = report.Text();
    EXPECT_EQ(report.cause, s.cause) << text;
    for (const std::string& wanted : s.lines) {
        // The wanted line goes through Replaced as well, since the tree's path is different on
        // each run.
        EXPECT_TRUE(testing::HasReportLine(text, Replaced(wanted, tree.root())))
            << "wanted: " << Replaced(wanted, tree.root()) << "\nreport:\n" << text;
    }
    // The verdict is the last line, and for a cause it is what the red line says.
    ASSERT_FALSE(report.lines.empty());
    EXPECT_EQ(report.lines.back().step, "Итог");
    // Only for a cause does Verdict have to match the last line; when things are in order, the
    // row's own lines check the wording.
    if (s.cause != Cause::None) {
        EXPECT_EQ("Итог: " + report.Verdict(), report.lines.back().Text());
    }
}

// The name generator turns the row's name into the test's suffix, so one situation can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Situations, ConnectionCheck, ::testing::ValuesIn(kSituations),
                         [](const auto& situation) { return std::string(situation.param.name); });

// A COM port's open that fails says where the port stands, by the system's error number:
// not there, held by another program, or failing for a reason the system names, which is a
// problem of its own and never "in order".
TEST(WindowsPortOpening, EachFailureOfTheOpenIsItsOwnCause) {
    // The first four errors have named constants and map to PortMissing or PortBusy. 33 and 31
    // stand for the rest: they end in PortFails, with the number and the system's own text in the
    // verdict.
    const struct {
        const char* name;
        unsigned long error;
        Cause cause;
        std::string verdict;
    } cases[] = {
        {"file not found", kErrorFileNotFound, Cause::PortMissing, "Итог: Порта COM3 нет в системе — …"},
        {"path not found", kErrorPathNotFound, Cause::PortMissing, "Итог: Порта COM3 нет в системе — …"},
        {"access denied", kErrorAccessDenied, Cause::PortBusy,
         "Итог: Порт COM3 занят другой программой — закройте её и попробуйте ещё раз"},
        {"sharing violation", kErrorSharingViolation, Cause::PortBusy, "Итог: Порт COM3 занят другой программой — …"},
        {"lock violation", 33, Cause::PortFails,
         "Итог: Порт COM3 не открывается: ошибка системы 33 (Процесс не может получить доступ к файлу) — выньте кабель "
         "прибора, вставьте снова и попробуйте ещё раз; не поможет — переустановите драйвер FTDI"},
        {"device not functioning", 31, Cause::PortFails, "Итог: Порт COM3 не открывается: ошибка системы 31 (…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SerialPortFacts port;
        port.name = "COM3";
        // Only the row for 33 spells out the system's text in its verdict; the other rows get a
        // placeholder.
        const std::string systemText = c.error == 33 ? "Процесс не может получить доступ к файлу" : "…";
        // Puts the failed open into the port's facts without opening anything, so the Windows
        // wording is tested on whatever system runs this.
        TakeComOpenFailure(port, c.error, systemText);
        PortFacts ports;
        ports.named = port;
        // An installed access rule means something on Linux only: here access denied must still
        // give PortBusy and not the advice to replug.
        ports.accessRuleInstalled = true;
        LibraryFacts library;
        library.name = "ftd2xx.dll";
        // Unlike RunCheck, this takes finished facts and needs no probes.
        const CheckReport report =
            CheckConnection({*link::ParseConnection("serial:COM3"), "проверка"}, library, ports, System::Windows);
        EXPECT_EQ(report.cause, c.cause);
        EXPECT_TRUE(testing::HasReportLine(report.Text(), c.verdict)) << report.Text();
    }
}

// What "Подключение..." offers: auto first, the vendor library when it loads (with what it
// lists), each serial port (FTDI's first and marked), a connection chosen earlier that is not
// found now, the demo last;
// the connection now chosen is marked however it was written.
TEST(ConnectionChoices, OfferWhatTheCheckFindsAndMarkTheConnectionChosen) {
    LibraryFacts library;
    library.name = "libftd2xx.so";
    library.state = LibraryState::Loaded;
    // The devices stay listed in the cases where the library is said not to be found, so the d2xx
    // choice has to depend on the state and not on this list.
    library.devices = {{"FT232R USB UART", "A10K5", false}};
    PortFacts ports;
    ports.ftdiPorts.push_back({});
    ports.ftdiPorts[0].name = "/dev/ttyUSB0";
    ports.ftdiPorts[0].description = "FT232R USB UART";
    // marked is an index into the same row's connections. With the library, /dev/ttyUSB0 stands
    // third and is 2; without it the entries after auto move up by one, which puts demo at 4.
    const struct {
        const char* name;
        bool libraryLoads;
        const char* current;
        std::vector<std::string> connections;
        std::size_t marked;
    } cases[] = {
        {"auto", true, "auto", {"auto", "d2xx", "serial:/dev/ttyUSB0", "serial:/dev/ttyUSB1", "serial:/dev/ttyACM1", "demo"}, 0},
        {"the port, written alone", true, "/dev/ttyUSB0",
         {"auto", "d2xx", "serial:/dev/ttyUSB0", "serial:/dev/ttyUSB1", "serial:/dev/ttyACM1", "demo"}, 2},
        {"no library", false, "demo", {"auto", "serial:/dev/ttyUSB0", "serial:/dev/ttyUSB1", "serial:/dev/ttyACM1", "demo"}, 4},
        {"a port not found now", false, "serial:/dev/ttyUSB3",
         {"auto", "serial:/dev/ttyUSB0", "serial:/dev/ttyUSB1", "serial:/dev/ttyACM1", "serial:/dev/ttyUSB3", "demo"}, 4},
        {"another maker's port, found and not said missing", false, "/dev/ttyACM1",
         {"auto", "serial:/dev/ttyUSB0", "serial:/dev/ttyUSB1", "serial:/dev/ttyACM1", "demo"}, 3},
    };
    ports.otherPorts.resize(2);
    ports.otherPorts[0].name = "/dev/ttyUSB1";
    ports.otherPorts[0].description = "Prolific USB-Serial";
    // This port gets no description, so its text below is the bare name without quotes.
    ports.otherPorts[1].name = "/dev/ttyACM1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each case, so that a library marked as not found does not carry over into the
        // next one.
        LibraryFacts facts = library;
        if (!c.libraryLoads) facts.state = LibraryState::NotFound;
        const std::vector<ConnectionChoice> choices = ConnectionChoices(facts, ports, System::Linux, c.current);
        std::vector<std::string> connections;
        for (const ConnectionChoice& choice : choices) connections.push_back(choice.connection);
        EXPECT_EQ(connections, c.connections);
        // Compares the connection and not its spelling: /dev/ttyUSB0 typed alone marks the choice
        // serial:/dev/ttyUSB0.
        EXPECT_EQ(ChoiceOf(choices, c.current), c.marked);
    }
    const auto texts = ConnectionChoices(library, ports, System::Linux, "auto");
    EXPECT_EQ(texts[1].text, "Библиотека FTDI libftd2xx.so: «FT232R USB UART», серийный номер A10K5");
    // The FTDI mark belongs to ports from ftdiPorts; the two after it come from otherPorts and go
    // without.
    EXPECT_EQ(texts[2].text, "Порт /dev/ttyUSB0 «FT232R USB UART» (FTDI)");
    EXPECT_EQ(texts[3].text, "Порт /dev/ttyUSB1 «Prolific USB-Serial»");
    EXPECT_EQ(texts[4].text, "Порт /dev/ttyACM1");
}

// A port typed in "Подключение..." as the connection through it.
TEST(TypedPort, TakesAPortAsTheSystemNamesIt) {
    // Surrounding spaces are dropped, com becomes COM, and a bare ttyACM0 gains /dev/. COM without
    // a number and COMA are no ports, and auto and demo are connections of their own, so they are
    // not taken for port names.
    const struct {
        const char* typed;
        std::optional<std::string> connection;
    } cases[] = {
        {"COM7", "serial:COM7"},       {"com12", "serial:COM12"},
        {" /dev/ttyUSB1 ", "serial:/dev/ttyUSB1"}, {"ttyACM0", "serial:/dev/ttyACM0"},
        {"COM", std::nullopt},         {"COMA", std::nullopt},
        {"auto", std::nullopt},        {"demo", std::nullopt},
        {"прибор", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TypedPort(c.typed), c.connection) << c.typed;
}

// The USB serial ports besides the FTDI bridges' are listed by name: another maker's bridge,
// a modem's port; the board's own terminals are not.
TEST(LinuxPortProbe, ListsTheOtherUsbSerialPorts) {
    SystemTree tree;
    // ttyUSB0 appears both as the bridge's port and as a terminal, and must be listed once, under
    // the FTDI ports. ttyS0 and tty1 must be left out.
    tree.Bridge("1-1", "A10K5", "ftdi_sio", "ttyUSB0").Tty("ttyUSB0").Tty("ttyUSB1").Tty("ttyACM0").Tty("ttyS0").Tty("tty1");
    LinuxPortProbe probe(tree.root(), LinuxIdentity{getuid(), {getgid()}, "alice"});
    // No port is named, so the facts hold only what the probe finds by itself.
    const PortFacts facts = probe.Examine({});
    ASSERT_EQ(facts.ftdiPorts.size(), 1u);
    EXPECT_EQ(facts.ftdiPorts[0].name, "/dev/ttyUSB0");
    std::vector<std::string> others;
    for (const SerialPortFacts& port : facts.otherPorts) others.push_back(port.name);
    // ttyUSB1 was added before ttyACM0, so the expected order is by name and not by when they were
    // made.
    EXPECT_EQ(others, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB1"}));
}

// The access list of a device node: the user at the seat gets a named entry, limited by the mask.
std::vector<std::uint8_t> Acl(std::initializer_list<std::array<std::uint32_t, 3>> entries, std::uint32_t version = 2) {
    std::vector<std::uint8_t> bytes;
    // Writes the lowest byte first: 1000 (0x3E8) in four bytes becomes E8 03 00 00.
    auto put = [&bytes](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // Four bytes of version, then eight for each entry: tag 2, permissions 2, id 4. The five
    // entries used below make 4 + 5 * 8 = 44 bytes.
    put(version, 4);
    for (const auto& [tag, perm, id] : entries) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return bytes;
}

TEST(AccessList, GrantsAsTheKernelDoes) {
    // Fills the id of entries that name nobody: the owner, the node's group, the mask and everyone
    // else.
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    // Permission 6 is read (4) plus write (2). The entries are the owner, user 1000 by name, the
    // group, the mask and the others, who get nothing.
    const auto seat = Acl({{0x01, 6, kNoId}, {0x02, 6, 1000}, {0x04, 6, kNoId}, {0x10, 6, kNoId}, {0x20, 0, kNoId}});
    // Differs in the mask alone: 6 & 4 leaves 4, which is read without write, so user 1000 and the
    // group both lose the access they had.
    const auto masked = Acl({{0x01, 6, kNoId}, {0x02, 6, 1000}, {0x04, 6, kNoId}, {0x10, 4, kNoId}, {0x20, 0, kNoId}});
    const struct {
        const char* name;
        std::vector<std::uint8_t> acl;
        unsigned uid;
        std::vector<unsigned> gids;
        // An empty value means that the list could not be read, which is kept apart from a list
        // that was read and denies.
        std::optional<bool> allowed;
    } cases[] = {
        {"the user at the seat", seat, 1000, {100}, true},
        {"the owner", seat, 0, {0}, true},
        {"a member of the node's group", seat, 1001, {20}, true},
        {"anyone else", seat, 1001, {100}, false},
        {"the named user beyond the mask", masked, 1000, {100}, false},
        {"a group member beyond the mask", masked, 1001, {20}, false},
        {"another version", Acl({{0x01, 6, kNoId}}, 1), 1000, {100}, std::nullopt},
        {"a cut entry", std::vector<std::uint8_t>(seat.begin(), seat.end() - 3), 1000, {100}, std::nullopt},
        {"an unknown tag", Acl({{0x40, 6, kNoId}}), 1000, {100}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The node's owner is 0 and its group 20. With the first list, user 1001 in group 20 gets
        // 6 & 6 = 6 and passes, while the same user in group 100 falls to the others' 0.
        EXPECT_EQ(AclAllowsReadWrite(c.acl, 0, 20, c.uid, c.gids), c.allowed) << c.name;
    }
}

TEST(LibraryVersion, ReadsAsTheLibraryNumbersIt) {
    // The hexadecimal digits are read as they stand, byte by byte: 03, 02 and 15 give 3.2.15, not
    // 3.2.21.
    EXPECT_EQ(LibraryVersionText(0x00030215), "3.2.15");
    EXPECT_EQ(LibraryVersionText(0x00021228), "2.12.28");
}

}  // namespace
}  // namespace ork::check
