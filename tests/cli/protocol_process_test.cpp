// The protocol a laboratory files, as ork-cli issues it: the registers entered once, a kept
// read's protocol read back from its PDF with every field the protocol names, the gauge's
// verification judged at the measurement, numbers that run on and are never issued twice, and
// a protocol printed again the same after the norms changed. The registers' refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/pdf_words.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;
const std::string kObject = "Сосуд В-12";

class Protocol : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(setenv("XDG_DATA_HOME", data_.path().c_str(), 1), 0); }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    static ProcessResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), kCli);
        return RunProcess(args);
    }
    static void Ok(std::vector<std::string> args) {
        const ProcessResult r = Cli(args);
        ASSERT_EQ(r.status, 0) << args[0] << ' ' << args[1] << ": " << r.err;
    }

    // The laboratory of the protocol's example: a gauge 1024 verified until 01.06.2026, a
    // specialist of level II, a probe and a block; the object's details and norms under which
    // some of the demo gauge's file 0 lies under the rejection thickness.
    static void Register() {
        Ok({"lab", "set", "--name", "ЛНК ООО «Контроль»", "--address", "г. Пермь, ул. Ленина, 1", "--attestation",
            "RA.RU.21АБ01", "--attested-on", "01.02.2024", "--attestation-valid-until", "01.02.2029", "--head",
            "Сидоров С. С."});
        Ok({"instruments", "add", "--kind", "gauge", "--model", "ОРВЕН-К5", "--serial", "1024", "--verification",
            "С-ВЯ/123", "--valid-until", "01.06.2026"});
        Ok({"instruments", "add", "--kind", "probe", "--model", "П112-5-6/2", "--serial", "5531"});
        Ok({"instruments", "add", "--kind", "block", "--model", "КУСОТ-180", "--serial", "77", "--verification", "С-ВЯ/5",
            "--valid-until", "01.01.2027"});
        Ok({"specialists", "add", "--name", "Петров П. П.", "--level", "II", "--certificate", "0045-123", "--valid-until",
            "01.01.2028"});
        Ok({"object", "set", kObject, "--factory-number", "3412", "--reg-number", "56-Р", "--inventory-number", "И-9",
            "--customer", "АО «Завод»", "--place", "цех 3", "--method-doc", "ГОСТ Р ИСО 16809-2015", "--assessment-doc",
            "РД 03-421-01"});
        Ok({"norms", "set", kObject, "--file", "0", "--element", "Обечайка 1", "--nominal", "12", "--reject", "8.0",
            "--from", "01.01.2025"});
    }

    // A read of the demo gauge's file 0 kept as measured on `date` with the gauge `device`.
    static void Read(const std::string& date, const std::string& device = "1024") {
        Ok({"read", "--demo", "--file", "0", "--description", kObject, "--operator", "Петров П. П.", "--device", device,
            "--date", date});
    }

    // The protocol's words as its PDF holds them, joined by blanks, every page.
    static std::string Words(const std::string& pdf) {
        std::string text;
        for (const auto& page : PagesOf(pdf)) {
            for (const std::string& word : page) text += word + ' ';
        }
        return text;
    }

    TemporaryFolder data_;
};

TEST_F(Protocol, HoldsEveryFieldAndSaysTheVerificationEndedBeforeTheMeasurement) {
    Register();
    Read("01.03.2026");
    Read("01.07.2026");
    const std::string first = data_.File("first.pdf");
    ProcessResult r = Cli({"history", "protocol", "1", "--probe", "5531", "--block", "77", "--issued", "10.03.2026",
                           "--pdf", first});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "nothing lapsed on 01.03.2026";
    const std::string words = Words(first);
    for (const std::string field : {
             "ЛНК ООО «Контроль»", "г. Пермь, ул. Ленина, 1",
             "Аттестат аккредитации № RA.RU.21АБ01 от 01.02.2024, действителен до 01.02.2029",
             "ПРОТОКОЛ № 1-2026/УТ", "ультразвуковой толщинометрии", "Дата измерения: 01.03.2026",
             "Дата выдачи протокола: 10.03.2026", "Заказчик: АО «Завод»", "Объект контроля: Сосуд В-12",
             "Зав. № 3412, рег. № 56-Р, инв. № И-9", "Место: цех 3", "Методика контроля: ГОСТ Р ИСО 16809-2015",
             "Нормы оценки: РД 03-421-01",
             "Толщиномер ОРВЕН-К5 зав. № 1024, свидетельство о поверке № С-ВЯ/123, действительно до 01.06.2026",
             "Преобразователь П112-5-6/2 зав. № 5531",
             "СОП КУСОТ-180 зав. № 77, свидетельство о поверке № С-ВЯ/5, действительно до 01.01.2027",
             "нумерация точек — по порядку результатов в файлах памяти", "Обечайка 1 (файл № 0)",
             // Point 1 of the demo's file 0 is 8.3 mm, point 2 7.8 mm: under 8.0.
             "1 12.0 8.3 8.0 3.7 31 годен", "2 12.0 7.8 8.0 4.2 35 не годен",
             "Заключение", "точки № 2,", "ниже отбраковочной толщины 8.0 мм",
             "Специалист II уровня, удостоверение № 0045-123, действительно до 01.01.2028", "Петров П. П.",
             "Руководитель лаборатории", "Сидоров С. С.", "ПРОТОКОЛ № 1-2026/УТ стр. 1 из 1"}) {
        EXPECT_NE(words.find(field), std::string::npos) << "missing: " << field << "\nin: " << words;
    }
    EXPECT_EQ(words.find("поверка истекла"), std::string::npos);

    // Measured after the gauge's verification ended: said in the protocol and on the command line.
    const std::string second = data_.File("second.pdf");
    r = Cli({"history", "protocol", "2", "--pdf", second});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "ork-cli history protocol: поверка истекла 01.06.2026\n");
    const std::string late = Words(second);
    EXPECT_NE(late.find("ПРОТОКОЛ № 2-2026/УТ"), std::string::npos) << "numbers run on within the year";
    EXPECT_NE(late.find("поверка истекла 01.06.2026"), std::string::npos) << late;
    EXPECT_NE(late.find("Внимание: поверка истекла 01.06.2026"), std::string::npos) << "and in the conclusion";
}

TEST_F(Protocol, IsPrintedAgainAsIssuedAndItsNumberIsNeverIssuedTwice) {
    Register();
    Read("01.03.2026");
    const std::string issued = data_.File("issued.pdf");
    ASSERT_EQ(Cli({"history", "protocol", "1", "--number", "17/ЛНК", "--pdf", issued}).status, 0);
    const ProcessResult shown = Cli({"protocols", "show", "17/ЛНК"});
    ASSERT_EQ(shown.status, 0) << shown.err;

    // What it was issued with changes: the norms, the registers, the read's texts.
    Ok({"norms", "set", kObject, "--file", "0", "--reject", "7.0", "--from", "01.01.2025"});
    Ok({"instruments", "add", "--kind", "gauge", "--model", "ОРВЕН-К5", "--serial", "1024", "--verification", "НОВОЕ",
        "--valid-until", "01.06.2027"});
    Ok({"lab", "set", "--head", "Другой Д. Д."});
    Ok({"history", "amend", "1", "--description", "Сосуд В-12 (исправлено)"});

    const std::string again = data_.File("again.pdf");
    const ProcessResult reprinted = Cli({"protocols", "print", "17/ЛНК", "--pdf", again});
    ASSERT_EQ(reprinted.status, 0) << reprinted.err;
    EXPECT_EQ(Words(again), Words(issued));
    EXPECT_EQ(Cli({"protocols", "show", "17/ЛНК"}).out, shown.out);
    const std::string workbook = data_.File("again.xlsx");
    ASSERT_EQ(Cli({"protocols", "print", "17/ЛНК", "--xlsx", workbook}).status, 0);
    EXPECT_NE(RunProcess({"/usr/bin/unzip", "-p", workbook, "xl/worksheets/sheet1.xml"}).out.find("ПРОТОКОЛ № 17/ЛНК/УТ"),
              std::string::npos);
    EXPECT_NE(shown.out.find("не годен"), std::string::npos) << "judged by the rejection thickness as issued";

    // A number is issued once: the same again is refused and nothing is kept.
    const ProcessResult twice = Cli({"history", "protocol", "1", "--number", "17/лнк", "--text"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.err.find("issued already"), std::string::npos) << twice.err;
    ProcessResult list = Cli({"protocols", "list"});
    EXPECT_EQ(list.out, "17/ЛНК\t" + list.out.substr(list.out.find('\t') + 1, 10) + "\t01.03.2026\tСосуд В-12\n");

    // Compared only with an earlier read of the same object.
    Ok({"read", "--demo", "--file", "0", "--description", "Другой бак", "--date", "01.01.2026"});
    const ProcessResult foreign = Cli({"history", "protocol", "1", "--compare", "2", "--text"});
    EXPECT_EQ(foreign.status, 2);
    EXPECT_EQ(foreign.err, "ork-cli history protocol: read 2 is of another object than read 1\n");

    // Unnumbered, it takes the year's next; an unregistered gauge is named.
    Read("02.03.2026", "2048");
    const ProcessResult next = Cli({"history", "protocol", "3", "--issued", "05.03.2026", "--text"});
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.out.find("ПРОТОКОЛ № 1-2026/УТ"), std::string::npos) << "17/ЛНК is not of the year's run";
    EXPECT_NE(next.out.find("прибор № 2048 не внесён в реестр средств измерений"), std::string::npos) << next.out;
    EXPECT_EQ(next.err, "ork-cli history protocol: прибор № 2048 не внесён в реестр средств измерений\n");
}

TEST_F(Protocol, TheReportAndItsPrintSayTheGaugesLapseOnceAGaugeIsRegistered) {
    Read("01.07.2026");
    const ProcessResult before = Cli({"history", "show", "1"});
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(before.out.find("Внимание"), std::string::npos);
    // A laboratory that keeps no register of gauges sees the report and its table as ever.
    const std::string tableBefore = Cli({"history", "export", "1", "--csv", "-"}).out;
    Ok({"instruments", "add", "--kind", "probe", "--model", "П112", "--serial", "5"});
    EXPECT_EQ(Cli({"history", "show", "1"}).out, before.out);
    EXPECT_EQ(Cli({"history", "export", "1", "--csv", "-"}).out, tableBefore);
    EXPECT_EQ(tableBefore.find("Поверка"), std::string::npos);

    Ok({"instruments", "add", "--kind", "gauge", "--model", "ОРВЕН-К5", "--serial", "1024", "--valid-until", "01.06.2026"});
    const std::string device = " Прибор:  ОРВЕН-К5 № 1024\n";
    const ProcessResult after = Cli({"history", "show", "1"});
    ASSERT_NE(before.out.find(device), std::string::npos) << before.out;
    std::string expected = before.out;
    expected.insert(expected.find(device) + device.size(), " Внимание: поверка истекла 01.06.2026\n");
    // The count of the report's lines counts it.
    const std::string total = "Всего строк ";
    const std::size_t at = expected.rfind(total) + total.size();
    const int lines = std::stoi(expected.substr(at));
    expected.replace(at, std::to_string(lines).size(), std::to_string(lines + 1));
    EXPECT_EQ(after.out, expected) << "one line under the gauge's, nothing else moved";

    const std::string pdf = data_.File("report.pdf");
    const ProcessResult printed = Cli({"history", "print", "1", "--pdf", pdf});
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::string words = Words(pdf);
    EXPECT_NE(words.find("ОРВЕН-К5 № 1024 Внимание: поверка истекла 01.06.2026 Номер файла памяти"), std::string::npos)
        << words;

    // The tables end with a column that says it once a gauge is registered, each row of the read.
    const ProcessResult table = Cli({"history", "export", "1", "--csv", "-"});
    ASSERT_EQ(table.status, 0) << table.err;
    const std::string header = table.out.substr(0, table.out.find("\r\n"));
    EXPECT_TRUE(header.ends_with(";Ниже отбраковочной;Поверка прибора")) << header;
    const std::string firstRow = table.out.substr(header.size() + 2, table.out.find("\r\n", header.size() + 2) - header.size() - 2);
    EXPECT_TRUE(firstRow.ends_with(";поверка истекла 01.06.2026")) << firstRow;
    const std::string workbook = data_.File("results.xlsx");
    ASSERT_EQ(Cli({"history", "export", "1", "--xlsx", workbook}).status, 0);
    const std::string sheet = RunProcess({"/usr/bin/unzip", "-p", workbook, "xl/worksheets/sheet1.xml"}).out;
    EXPECT_NE(sheet.find("Поверка прибора"), std::string::npos);
    EXPECT_NE(sheet.find("поверка истекла 01.06.2026"), std::string::npos);

    // Verified again: the note goes.
    Ok({"instruments", "add", "--kind", "gauge", "--model", "ОРВЕН-К5", "--serial", "1024", "--valid-until", "01.06.2027"});
    EXPECT_EQ(Cli({"history", "show", "1"}).out, before.out);
}

TEST_F(Protocol, RegistersRefuseBadInputNamingTheField) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } refusals[] = {
        {{"instruments", "add", "--kind", "gauge", "--model", "ОРВЕН-К5"},
         "ork-cli instruments: say --serial (заводской номер)\n"},
        {{"instruments", "add", "--kind", "gauge", "--model", "  ", "--serial", "1"},
         "ork-cli instruments: --model refused: модель: не указано\n"},
        {{"instruments", "add", "--kind", "sensor", "--model", "X", "--serial", "1"},
         "ork-cli instruments: --kind is gauge, probe or block\n"},
        {{"instruments", "add", "--kind", "block", "--model", "X", "--serial", "1", "--valid-until", "31.02.2026"},
         "ork-cli instruments: --valid-until \"31.02.2026\" is not a day as ДД.ММ.ГГГГ\n"},
        {{"specialists", "add", "--name", "Иванов", "--level", "IV", "--certificate", "1"},
         "ork-cli specialists: --level is I, II or III\n"},
        {{"specialists", "add", "--name", "Иванов", "--level", "II"},
         "ork-cli specialists: say --certificate (удостоверение)\n"},
        {{"lab", "set", "--address", "одна\nдве"}, "ork-cli lab: --address refused: адрес: текст должен быть в одну строку\n"},
        {{"lab", "set", "--attested-on", "01.02.2025", "--attestation-valid-until", "01.01.2025"},
         "ork-cli lab: not changed: аттестат действителен до: раньше даты аттестата\n"},
        {{"object", "set", kObject, "--place", std::string(301, 'x')},
         "ork-cli object: --place refused: место: длиннее 300 знаков\n"},
        {{"history", "protocol", "1", "--text"}, "ork-cli history protocol: no read is kept yet\n"},
    };
    for (const auto& refusal : refusals) {
        const ProcessResult r = Cli(refusal.args);
        EXPECT_NE(r.status, 0) << refusal.args[0] << ' ' << refusal.args[1];
        EXPECT_EQ(r.err, refusal.err);
    }
    // Nothing was kept by any of them.
    EXPECT_EQ(Cli({"instruments", "list"}).out, "");
    EXPECT_EQ(Cli({"specialists", "list"}).out, "");
    EXPECT_EQ(Cli({"object", "show", kObject}).out.find("место: x"), std::string::npos);
}

}  // namespace
}  // namespace ork::testing
