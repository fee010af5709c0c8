// `ork-cli history compare`: two kept reads of one object a year apart, kept through the
// archive as a read keeps them (the reads' own times set by the test), give the rates, the
// remaining life and the next inspection's date as the formulas give them by hand.
#include <gtest/gtest.h>

#include <cstdlib>

#include "archive/norms_store.h"
#include "archive/read_archive.h"
#include "tests/support/image_builder.h"
#include "tests/support/pdf_words.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;

class Compare : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("XDG_DATA_HOME", data_.path().c_str(), 1), 0);
        Keep("Котёл-1", {120, 110, 100}, {2025, 6, 1, 10, 0, 0});   // 1
        Keep("Котёл-2", {50}, {2025, 12, 1, 10, 0, 0});             // 2: another object
        Keep("котел-1", {118, 105, 95}, {2026, 6, 1, 9, 0, 0});     // 3: the erase's read of the visit
        Keep("Котёл-1", {118, 105, 95}, {2026, 6, 1, 10, 0, 0});    // 4
        gauge::ObjectNorms norms;
        norms.object = "Котёл-1";
        norms.inService = 2000;
        norms.files[2] = {"Обечайка 1", 1200, 800};
        ASSERT_EQ(archive::NormsStore(archive::DefaultNormsFolder()).Keep(norms), std::nullopt);
    }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    static void Keep(const std::string& object, const std::vector<std::uint16_t>& tenths, gauge::LocalTime time) {
        ImageBuilder builder = ImageBuilder::OneFile();
        builder.Results(0, gauge::ValueKind::vkThicknessTenths, tenths);
        archive::KeptRead kept;
        kept.read.image = builder.bytes();
        kept.read.firstFile = kept.read.lastFile = 2;
        kept.read.header.description = object;
        kept.read.time = time;
        ASSERT_EQ(archive::ReadArchive(archive::DefaultArchiveFolder()).Keep(kept), std::nullopt);
    }

    TemporaryFolder data_;
};

TEST_F(Compare, AReadAgainstTheNewestEarlierReadOfItsObject) {
    const std::string expected =
        " Сравнение чтений: Котёл-1\n"
        " A: чтение 1, 01.06.2025 10:00:00\n"
        " B: чтение 4, 01.06.2026 10:00:00\n"
        " \n"
        " Файл 2 — Обечайка 1\n"
        " Интервал между чтениями: 1.00 г.\n"
        " Наименьшая толщина: 10.00 мм → 9.50 мм, потеря 0.50 мм\n"
        " Средняя толщина: 11.000 мм → 10.600 мм\n"
        " Скорость утонения по наименьшей: 0.50 мм/год\n"
        " Наибольшая скорость в точке: 0.50 мм/год, № 2\n"
        " Скорость с ввода в эксплуатацию: 0.10 мм/год\n"
        " Расчётная скорость утонения: 0.50 мм/год\n"
        " Остаточный ресурс: 3.0 г.\n"
        " Следующее обследование: 01.12.2027\n"
        " По точкам:\n"
        "    №    A, мм    B, мм   Утонение, мм   Скорость, мм/год\n"
        "    1    12.00    11.80           0.20               0.20\n"
        "    2    11.00    10.50           0.50               0.50\n"
        "    3    10.00     9.50           0.50               0.50\n";
    const ProcessResult alone = RunProcess({kCli, "history", "compare", "4"});
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(alone.out, expected);
    const ProcessResult both = RunProcess({kCli, "history", "compare", "1", "4"});
    EXPECT_EQ(both.out, expected) << "the older first, whatever the order given";

    const ProcessResult none = RunProcess({kCli, "history", "compare", "2"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "ork-cli history: no read of \"Котёл-2\" is kept from a day or more before read 2\n");
    EXPECT_EQ(RunProcess({kCli, "history", "compare", "9"}).status, 2);

    // An exchange that broke before its first block was whole: still the object's read, with
    // nothing to compare.
    archive::KeptRead broken;
    broken.read.image.assign(100, 0);
    broken.read.complete = false;
    broken.read.firstFile = broken.read.lastFile = 2;
    broken.read.header.description = "Котёл-1";
    broken.read.time = {2027, 6, 1, 10, 0, 0};
    ASSERT_EQ(archive::ReadArchive(archive::DefaultArchiveFolder()).Keep(broken), std::nullopt);
    const ProcessResult nothing = RunProcess({kCli, "history", "compare", "5"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err,
              "ork-cli history: read 5 is in doubt (its exchange broke off): compared all the same\n"
              "ork-cli history: no file holds thickness results in both reads\n");
}

// B measured on 01.12.2026 (its "Дата и время") but downloaded on 20.12.2026: the interval is a
// year, between the measurements, and B is named by both days; history show says them too.
TEST_F(Compare, TheIntervalRunsBetweenTheMeasurements) {
    Keep("Бак", {120}, {2025, 12, 1, 10, 0, 0});  // 5
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, gauge::ValueKind::vkThicknessTenths, {110});
    archive::KeptRead late;
    late.read.image = builder.bytes();
    late.read.firstFile = late.read.lastFile = 2;
    late.read.header = {"Бак", "Иванов", "1024", "01.12.2026, 10:00:00"};
    late.read.time = {2026, 12, 20, 11, 10, 0};
    ASSERT_EQ(archive::ReadArchive(archive::DefaultArchiveFolder()).Keep(late), std::nullopt);  // 6
    const ProcessResult compared = RunProcess({kCli, "history", "compare", "6"});
    EXPECT_EQ(compared.status, 0) << compared.err;
    EXPECT_NE(compared.out.find(" A: чтение 5, 01.12.2025 10:00:00\n"
                                " B: чтение 6, измерено 01.12.2026 10:00:00, загружено 20.12.2026 11:10:00\n"),
              std::string::npos)
        << compared.out;
    EXPECT_NE(compared.out.find(" Интервал между чтениями: 1.00 г.\n"), std::string::npos) << compared.out;
    const ProcessResult shown = RunProcess({kCli, "history", "show", "6"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.err.find("измерено 01.12.2026, загружено 20.12.2026 11:10:00"), std::string::npos) << shown.err;
}

// A read kept under a mistyped description joins its object once put right: its comparison,
// the list and the search follow the correction, which can be corrected again and removed;
// its file's bytes stay as kept, and --as-kept shows the read as it was kept.
TEST_F(Compare, AReadPutRightJoinsItsObject) {
    Keep("Котёл-l", {116, 100, 90}, {2027, 6, 1, 10, 0, 0});  // 5, its "1" typed as "l"
    const std::string file = archive::ReadArchive(archive::DefaultArchiveFolder()).List().names.at(4);
    const std::string path = data_.path() + "/ork/" + file;
    const std::string bytes = ReadWholeFile(path);
    EXPECT_EQ(RunProcess({kCli, "history", "compare", "5"}).status, 1) << "no earlier read of its object";

    const ProcessResult amended = RunProcess({kCli, "history", "amend", "5", "--description", "Котёл-1"});
    ASSERT_EQ(amended.status, 0) << amended.err;
    EXPECT_EQ(amended.err, "ork-cli history: исправлено: Описание «Котёл-1», было «Котёл-l»\n");
    const ProcessResult compared = RunProcess({kCli, "history", "compare", "5"});
    EXPECT_EQ(compared.status, 0) << compared.err;
    EXPECT_NE(compared.out.find(" Сравнение чтений: Котёл-1\n A: чтение 4, 01.06.2026 10:00:00\n"
                                " B: чтение 5, 01.06.2027 10:00:00, исправлено\n"),
              std::string::npos)
        << compared.out;
    const ProcessResult listed = RunProcess({kCli, "history", "list", "--search", "котел-1"});
    EXPECT_NE(listed.out.find("\n5  2027-06-01 10:00:00  file 2  read   2:3  исправлено"), std::string::npos) << listed.out;
    EXPECT_EQ(ReadWholeFile(path), bytes) << "the read's own file untouched";

    // Corrected again: the date of the measurement, the description kept as corrected.
    ASSERT_EQ(RunProcess({kCli, "history", "amend", "5", "--date", "01.12.2027"}).status, 0);
    EXPECT_NE(RunProcess({kCli, "history", "compare", "5"}).out.find(
                  " B: чтение 5, измерено 01.12.2027 00:00:00, загружено 01.06.2027 10:00:00, исправлено\n"),
              std::string::npos);
    const ProcessResult shown = RunProcess({kCli, "history", "show", "5"});
    EXPECT_EQ(shown.out.substr(0, shown.out.find('\n')), "Котёл-1");
    const ProcessResult asKept = RunProcess({kCli, "history", "show", "5", "--as-kept"});
    EXPECT_EQ(asKept.out.substr(0, asKept.out.find('\n')), "Котёл-l");
    EXPECT_EQ(asKept.err, "") << "nothing corrected to say";

    const ProcessResult removed = RunProcess({kCli, "history", "amend", "5", "--remove"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(RunProcess({kCli, "history", "compare", "5"}).status, 1);
    EXPECT_EQ(ReadWholeFile(path), bytes);

    const struct {
        std::vector<std::string> args;
        int status;
    } refused[] = {
        {{"amend", "5"}, 2},
        {{"amend", "5", "--remove", "--date", "01.12.2027"}, 2},
        {{"amend", "6", "--date", "01.12.2027"}, 2},
        {{"amend", "5", "--description", "две\nстроки"}, 2},
    };
    for (const auto& r : refused) {
        std::vector<std::string> argv = {kCli, "history"};
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        EXPECT_EQ(RunProcess(argv).status, r.status) << r.args.back();
    }
}

// Norms changed behind old reads: each read is judged by the version in force on the day it
// was measured, the comparison by B's; `norms show --at` and `norms history` name the versions.
TEST_F(Compare, EachReadIsJudgedByTheNormsInForceOnItsDay) {
    Keep("Бак", {96, 120}, {2025, 6, 1, 10, 0, 0});  // 5: 9.6 mm, 12.0 mm
    Keep("Бак", {96, 118}, {2026, 7, 1, 10, 0, 0});  // 6
    const auto norms = [](std::vector<std::string> args) {
        args.insert(args.begin(), {kCli, "norms", "set", "Бак", "--file", "2"});
        return RunProcess(args);
    };
    ASSERT_EQ(norms({"--nominal", "12", "--reject", "9.5", "--from", "01.01.2025"}).status, 0);
    const auto verdict = [](const std::string& read) {
        const std::string out = RunProcess({kCli, "history", "show", read}).out;
        const std::size_t at = out.find(" Ниже отбраковочной толщины: ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    EXPECT_EQ(verdict("5"), " Ниже отбраковочной толщины: нет");
    EXPECT_EQ(verdict("6"), " Ниже отбраковочной толщины: нет");
    // The rejection thickness raised from 01.06.2026: last year's verdict stands.
    ASSERT_EQ(norms({"--reject", "10", "--from", "01.06.2026"}).status, 0);
    EXPECT_EQ(verdict("5"), " Ниже отбраковочной толщины: нет");
    EXPECT_EQ(verdict("6"), " Ниже отбраковочной толщины: № 1");
    const ProcessResult earlier = norms({"--reject", "9", "--from", "01.05.2026"});
    EXPECT_EQ(earlier.status, 2) << "a change from before the norms in force";

    const std::string compared = RunProcess({kCli, "history", "compare", "6"}).out;
    EXPECT_NE(compared.find(" Наименьшая толщина ниже отбраковочной: остаточный ресурс исчерпан\n"), std::string::npos)
        << "B is under its own rejection thickness: " << compared;

    const std::string at = RunProcess({kCli, "norms", "show", "бак", "--at", "31.05.2026"}).out;
    EXPECT_NE(at.find("in force from: 01.01.2025\nfile 2: element \"\", nominal 12.00 mm, rejection 9.50 mm"), std::string::npos)
        << at;
    const std::string history = RunProcess({kCli, "norms", "history", "Бак"}).out;
    EXPECT_NE(history.find("from 01.01.2025, set "), std::string::npos) << history;
    EXPECT_NE(history.find("from 01.06.2026, set "), std::string::npos) << history;
    EXPECT_LT(history.find("rejection 9.50 mm"), history.find("rejection 10.00 mm")) << "oldest first";
}

// A read in doubt (bytes nobody asked for came with it, as with a gauge whose data then
// stands shifted) is never taken by itself as the earlier inspection: it is passed over and
// said; named by hand, it is compared with its flag in the heading and on standard error.
TEST_F(Compare, AReadInDoubtIsPassedOverOrFlagged) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, gauge::ValueKind::vkThicknessTenths, {0, 930, 0});
    const struct {
        const char* name;
        std::vector<std::uint8_t> before, after;
        bool complete;
        const char* why;
        const char* words;
    } doubts[] = {
        {"stray bytes", {}, {0x55}, true, "unexpected bytes came with the answer, the data may be shifted",
         "с ответом пришли лишние байты, данные могут быть сдвинуты"},
        {"answered twice", builder.bytes(), {}, true, "the gauge answered twice", "прибор ответил дважды"},
    };
    std::size_t number = 4;
    for (const auto& d : doubts) {
        SCOPED_TRACE(d.name);
        archive::KeptRead suspect;
        suspect.read.image = builder.bytes();
        suspect.read.before = d.before;
        suspect.read.after = d.after;
        suspect.read.complete = d.complete;
        suspect.read.firstFile = suspect.read.lastFile = 2;
        suspect.read.header.description = "Котёл-1";
        suspect.read.time = {2025, 12, 1, 10, 0, 0};  // between reads 1 and 4
        ASSERT_EQ(archive::ReadArchive(archive::DefaultArchiveFolder()).Keep(suspect), std::nullopt);
        const std::string n = std::to_string(++number);
        std::string passedOver;
        for (std::size_t i = 5; i <= number; ++i) passedOver += (i > 5 ? ", " : "") + std::to_string(i);

        const ProcessResult chosen = RunProcess({kCli, "history", "compare", "4"});
        EXPECT_EQ(chosen.status, 0) << chosen.err;
        EXPECT_EQ(chosen.out.rfind(" Сравнение чтений: Котёл-1\n"
                                   " A: чтение 1, 01.06.2025 10:00:00\n"
                                   " B: чтение 4, 01.06.2026 10:00:00\n"
                                   " Пропущены сомнительные чтения: " + passedOver + "\n \n",
                                   0),
                  0u)
            << chosen.out;
        EXPECT_NE(chosen.err.find("ork-cli history: passed over read " + n + " as the earlier inspection: " + d.why + "\n"),
                  std::string::npos)
            << chosen.err;

        const ProcessResult named = RunProcess({kCli, "history", "compare", "4", n});
        EXPECT_EQ(named.status, 0) << named.err;
        EXPECT_EQ(named.out.rfind(" Сравнение чтений: Котёл-1\n A: чтение " + n + ", 01.12.2025 10:00:00 — сомнительное чтение: " +
                                      d.words + "\n B: чтение 4, 01.06.2026 10:00:00\n \n",
                                  0),
                  0u)
            << named.out;
        EXPECT_EQ(named.err, "ork-cli history: read " + n + " is in doubt (" + d.why + "): compared all the same\n");
    }
}

// The table and the printed protocol: a row for the least, the mean and each point, every row
// carrying its file's answer; a page for the file, its points going on to a page of their own
// when they do not fit; a thinner wall under the rejection thickness marked.
TEST_F(Compare, TheTableAndThePrintedProtocol) {
    TemporaryFolder out;
    const std::string csv = out.File("compare.csv");
    const std::string pdf = out.File("compare.pdf");
    const ProcessResult r = RunProcess({kCli, "history", "compare", "4", "--csv", csv, "--pdf", pdf});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadWholeFile(csv),
              "\xEF\xBB\xBFОбъект;Чтение A;Чтение B;Интервал (лет);Файл;Элемент;Точка;A (мм);B (мм);Утонение (мм);"
              "Скорость (мм/год);Расчётная скорость (мм/год);Остаточный ресурс (лет);Следующее обследование;"
              "Ниже отбраковочной\r\n"
              "Котёл-1;01.06.2025 10:00:00;01.06.2026 10:00:00;\"1,00\";2;Обечайка 1;наименьшая;\"10,00\";\"9,50\";\"0,50\";\"0,50\";\"0,50\";\"3,0\";"
              "01.12.2027;нет\r\n"
              "Котёл-1;01.06.2025 10:00:00;01.06.2026 10:00:00;\"1,00\";2;Обечайка 1;средняя;\"11,000\";\"10,600\";\"0,400\";;\"0,50\";\"3,0\";"
              "01.12.2027;\r\n"
              "Котёл-1;01.06.2025 10:00:00;01.06.2026 10:00:00;\"1,00\";2;Обечайка 1;1;\"12,00\";\"11,80\";\"0,20\";\"0,20\";\"0,50\";\"3,0\";"
              "01.12.2027;нет\r\n"
              "Котёл-1;01.06.2025 10:00:00;01.06.2026 10:00:00;\"1,00\";2;Обечайка 1;2;\"11,00\";\"10,50\";\"0,50\";\"0,50\";\"0,50\";\"3,0\";"
              "01.12.2027;нет\r\n"
              "Котёл-1;01.06.2025 10:00:00;01.06.2026 10:00:00;\"1,00\";2;Обечайка 1;3;\"10,00\";\"9,50\";\"0,50\";\"0,50\";\"0,50\";\"3,0\";"
              "01.12.2027;нет\r\n");
    const auto pages = PagesOf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    for (const std::vector<std::string>& words : {std::vector<std::string>{"Сравнение", "чтений:", "Котёл-1"},
                                                 {"A:", "чтение", "1,", "01.06.2025"}, {"Файл", "2", "—", "Обечайка", "1"},
                                                 {"Следующее", "обследование:", "01.12.2027"}, {"A", "01.06.2025"},
                                                 {"3", "10.00", "9.50", "0.50", "0.50"}, {"стр.", "1"}}) {
        EXPECT_TRUE(HasSequence(pages[0], words)) << words[0];
    }

    // Numbers with a decimal comma are quoted, so that no import splits them.
    // Eighty points of a wall thinned under the rejection thickness at point 80.
    std::vector<std::uint16_t> a(80, 100), b(80, 95);
    b.back() = 75;
    Keep("Котёл-1", a, {2026, 12, 1, 10, 0, 0});  // 5
    Keep("Котёл-1", b, {2027, 12, 1, 10, 0, 0});  // 6
    const ProcessResult many = RunProcess({kCli, "history", "compare", "6", "5", "--pdf", pdf, "--csv", "-"});
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.out.find("Сравнение"), std::string::npos) << "the table alone on standard output";
    EXPECT_NE(many.out.find(";80;\"10,00\";\"7,50\";\"2,50\";\"2,50\";\"2,50\";;;да\r\n"), std::string::npos) << many.out;
    const auto flowed = PagesOf(pdf);
    ASSERT_EQ(flowed.size(), 2u);
    EXPECT_TRUE(HasSequence(flowed[0], {"Наименьшая", "толщина", "ниже", "отбраковочной:"}));
    EXPECT_TRUE(HasSequence(flowed[1], {"Файл", "2", "(продолжение)"}));
    EXPECT_TRUE(HasSequence(flowed[1], {"80", "10.00", "7.50", "*"}));
    EXPECT_TRUE(HasSequence(flowed[1], {"стр.", "2"}));
}

}  // namespace
}  // namespace ork::testing
