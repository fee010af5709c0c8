// `ork-cli norms` and the commands that apply them, as scripts and operators run them: norms
// set, shown and cleared; bad norms refused with one line and nothing changed; decode, history
// and the results table judging a read by its description's object, and --no-norms giving the
// report without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;
const std::string kDemoImage = ORK_DEMO_IMAGE;

class Norms : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(setenv("XDG_DATA_HOME", data_.path().c_str(), 1), 0); }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    static ProcessResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), kCli);
        return RunProcess(args);
    }

    TemporaryFolder data_;
};

// Today on this computer's calendar, as the norms name the day they apply from.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    return text;
}

TEST_F(Norms, SetShownChangedAndCleared) {
    const std::string today = Today();
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } steps[] = {
        {{"norms", "show", "Котёл-1"}, 1, "", "ork-cli norms: no norms are kept for \"Котёл-1\"\n"},
        {{"norms", "set", "Котёл-1", "--file", "0", "--nominal", "12.0", "--reject", "9.5"}, 0, "", ""},
        {{"norms", "set", "КОТЕЛ-1 ", "--file", "0", "--element", "Обечайка 1"}, 0, "", ""},
        {{"norms", "set", "котёл-1", "--in-service", "1998"}, 0, "", ""},
        {{"norms", "set", "Котёл-1", "--file", "3", "--reject", "8,05"}, 0, "", ""},
        // Refused, each with one line, nothing changed.
        {{"norms", "set", "Котёл-1", "--file", "0", "--reject", "12"}, 2, "",
         "ork-cli norms: the rejection thickness must be below the nominal one\n"},
        {{"norms", "set", "Котёл-1", "--file", "0", "--nominal", "12.345"}, 2, "",
         "ork-cli norms: --nominal \"12.345\" is not a thickness in mm above 0 with at most two decimals\n"},
        {{"norms", "set", "Котёл-1", "--file", "0", "--nominal", "0"}, 2, "",
         "ork-cli norms: --nominal \"0\" is not a thickness in mm above 0 with at most two decimals\n"},
        {{"norms", "set", "Котёл-1", "--file", "0", "--nominal", "12мм"}, 2, "",
         "ork-cli norms: --nominal \"12мм\" is not a thickness in mm above 0 with at most two decimals\n"},
        {{"norms", "set", "Котёл-1", "--file", "0", "--nominal", "1000"}, 2, "",
         "ork-cli norms: --nominal \"1000\" is over the greatest thickness the norms take, 999.99 mm\n"},
        {{"norms", "set", "Котёл-1", "--file", "10", "--nominal", "12"}, 2, "", ""},
        {{"norms", "set", "Котёл-1", "--in-service", "1899"}, 2, "", ""},
        {{"norms", "set", "   ", "--file", "0", "--nominal", "12"}, 2, "", "ork-cli norms: the object's name is empty\n"},
        {{"norms", "set", "Котёл-1", "--file", "0"}, 2, "", ""},
        {{"norms", "set", "Котёл-1", "--file", "5", "--error", "0.2"}, 2, "",
         "ork-cli norms: a measurement error needs a rejection thickness (--reject)\n"},
        {{"norms", "set", "Котёл-1", "--file", "3", "--error", "0.2"}, 0, "", ""},
        // The rejection as a percentage of the nominal, kept as the millimetres it gives.
        {{"norms", "set", "Котёл-1", "--file", "1", "--nominal", "11.1", "--reject-percent", "62.5"}, 0, "",
         "ork-cli norms: file 1: rejection 6.94 mm, 62.5 % of the nominal 11.10 mm\n"},
        {{"norms", "set", "Котёл-1", "--file", "1", "--reject-percent", "80"}, 0, "",
         "ork-cli norms: file 1: rejection 8.88 mm, 80 % of the nominal 11.10 mm\n"},
        {{"norms", "set", "Котёл-1", "--file", "2", "--reject-percent", "80"}, 2, "",
         "ork-cli norms: --reject-percent needs the nominal thickness (--nominal)\n"},
        {{"norms", "set", "Котёл-1", "--file", "1", "--reject-percent", "100"}, 2, "", ""},
        {{"norms", "set", "Котёл-1", "--file", "1", "--reject-percent", "0"}, 2, "", ""},
        {{"norms", "set", "Котёл-1", "--file", "1", "--reject-percent", "80", "--reject", "9"}, 2, "", ""},
        {{"norms", "set", "Котёл-1", "--file", "2", "--nominal", "0.05", "--reject-percent", "5"}, 2, "",
         "ork-cli norms: --reject-percent gives a rejection thickness of 0 mm\n"},
        {{"norms", "show", "  котел-1"}, 0,
         "object: Котёл-1\nin service since: 1998\nin force from: " + today +
             "\nfile 0: element \"Обечайка 1\", nominal 12.00 mm, rejection 9.50 mm\n"
         "file 1: element \"\", nominal 11.10 mm, rejection 8.88 mm\n"
         "file 3: element \"\", nominal -, rejection 8.05 mm, error 0.20 mm\n",
         ""},
        {{"norms", "list"}, 0, "Котёл-1  files 0,1,3  in service since 1998\n", ""},
        {{"norms", "clear", "Котёл-1", "--file", "3"}, 0, "", ""},
        {{"norms", "clear", "Котёл-1", "--file", "1"}, 0, "", ""},
        {{"norms", "list"}, 0, "Котёл-1  files 0  in service since 1998\n", ""},
        {{"norms", "clear", "Котёл-1"}, 0, "", ""},
        {{"norms", "list"}, 0, "", ""},
    };
    for (const auto& step : steps) {
        std::string said;
        for (const std::string& arg : step.args) said += arg + " ";
        SCOPED_TRACE(said);
        const ProcessResult result = Cli(step.args);
        EXPECT_EQ(result.status, step.status) << result.err;
        EXPECT_EQ(result.out, step.out);
        if (step.status != 2 || !step.err.empty()) {
            EXPECT_EQ(result.err, step.err);
        } else {
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
    }
}

// decode names exactly the results under the rejection thickness and the greatest loss for
// the object however its description is typed; with --no-norms, or for another object, the
// report is the one without norms, byte for byte.
TEST_F(Norms, DecodeAndTheTableJudgeTheReadByItsObject) {
    ASSERT_EQ(Cli({"norms", "set", "Котёл-1", "--file", "0", "--nominal", "8.5", "--reject", "7.9"}).status, 0);
    const ProcessResult judged = Cli({"decode", kDemoImage, "--description", "  котел-1 "});
    ASSERT_EQ(judged.status, 0) << judged.err;
    // File 0 of the demo image: 8.3 7.8 7.9 7.9 8.3 7.9 7.8 8.1 8.1 8.0 8.2 7.7.
    const std::string verdict = " Максимальное значение толщины:  8.30 мм\n"
                                " Номинальная толщина: 8.5 мм, отбраковочная: 7.9 мм\n"
                                " Наибольшее утонение: 0.8 мм (9 %), результат № 12\n"
                                " Ниже отбраковочной толщины: № 2, № 7, № 12\n"
                                "_____________________________________________\n";
    EXPECT_NE(judged.out.find(verdict), std::string::npos) << judged.out;

    const ProcessResult plain = Cli({"decode", kDemoImage, "--description", "  котел-1 ", "--no-norms"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out.find("Номинальная"), std::string::npos);
    const ProcessResult other = Cli({"decode", kDemoImage, "--description", "  котел-1 "});
    const ProcessResult before = Cli({"decode", kDemoImage, "--description", "Котёл-2"});
    EXPECT_EQ(before.out.find("Номинальная"), std::string::npos);
    // The two reports differ in the description and the time alone: compare what follows the
    // header up to the date line.
    const auto body = [](const std::string& report) {
        const std::size_t from = report.find(" Прибор:");
        return report.substr(from, report.find("Дата и время:") - from);
    };
    EXPECT_EQ(body(plain.out), body(before.out));
    EXPECT_NE(body(other.out), body(before.out));

    const ProcessResult table = Cli({"decode", kDemoImage, "--description", "Котёл-1", "--csv", "--separator", ";"});
    ASSERT_EQ(table.status, 0);
    EXPECT_NE(table.out.find(";Единица;Элемент;Номинальная толщина;Отбраковочная толщина;Утонение (мм);Утонение (%);"
                             "Ниже отбраковочной\r\n"),
              std::string::npos);
    EXPECT_NE(table.out.find(";0;2;толщина;\"7,8\";мм;;\"8,5\";\"7,9\";\"0,7\";8;да\r\n"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find(";0;1;толщина;\"8,3\";мм;;\"8,5\";\"7,9\";\"0,2\";2;нет\r\n"), std::string::npos);
    EXPECT_NE(table.out.find(";1;1;толщина;\"12,48\";мм;;;;;;\r\n"), std::string::npos) << "file 1 has no norms";

    // A damaged file under one of the object's own names is passed over and said once, and the
    // read judged all the same; a stray file of no object's name is no business of a read's,
    // and `norms list` counts it.
    std::string own;
    for (const auto& entry : std::filesystem::directory_iterator(data_.File("ork/norms"))) {
        if (entry.path().extension() == ".txt") own = entry.path().stem().string();
    }
    ASSERT_FALSE(own.empty());
    data_.Write("ork/norms/" + own + "-1.txt", "ork norms 1\nobject\tКотёл-1\nfile\t0\t\tx\t\n");
    data_.Write("ork/norms/norms-0000000000000000.txt", "damaged");
    const ProcessResult damaged = Cli({"decode", kDemoImage, "--description", "Котёл-1"});
    EXPECT_EQ(damaged.status, 0);
    EXPECT_NE(damaged.out.find(" Ниже отбраковочной толщины: № 2, № 7, № 12\n"), std::string::npos);
    EXPECT_EQ(damaged.err, "ork-cli: passed over the norms file " + own + "-1.txt: not whole norms\n");
    const ProcessResult listed = Cli({"norms", "list"});
    EXPECT_NE(listed.err.find("passed over 2 file(s)"), std::string::npos) << listed.err;
}

// Eight `norms set` for different files of one object at once, each under its own spelling of
// the object: every setting kept, in one file, and `norms clear` leaves none in force.
TEST_F(Norms, SettingsSideBySideAreAllKept) {
    constexpr int kSetters = 8;
    std::vector<std::thread> setters;
    std::vector<int> statuses(kSetters, -1);
    for (int f = 0; f < kSetters; ++f) {
        setters.emplace_back([&, f] {
            statuses[static_cast<std::size_t>(f)] =
                Cli({"norms", "set", f % 2 ? "Котёл-1" : "КОТЕЛ-1 ", "--file", std::to_string(f), "--nominal",
                     std::to_string(10 + f)})
                    .status;
        });
    }
    for (std::thread& setter : setters) setter.join();
    EXPECT_EQ(statuses, std::vector<int>(kSetters, 0));
    const ProcessResult shown = Cli({"norms", "show", "котёл-1"});
    for (int f = 0; f < kSetters; ++f) {
        EXPECT_NE(shown.out.find("file " + std::to_string(f) + ": element \"\", nominal " + std::to_string(10 + f) + ".00 mm"),
                  std::string::npos)
            << shown.out;
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data_.File("ork/norms"))) {
        files += entry.path().extension() == ".txt";
    }
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(Cli({"norms", "clear", "Котёл-1"}).status, 0);
    EXPECT_EQ(Cli({"norms", "show", "Котёл-1"}).status, 1);
}

}  // namespace
}  // namespace ork::testing
