// The save command: the path rules, the overwrite question, the failures, and that an
// earlier file survives any failure.
#include "commands/save_command.h"

#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/temp_folder.h"
#ifndef _WIN32
#include "tests/support/closed_folder.h"
#include "tests/support/process.h"
#endif

namespace ork::output {
namespace {

#ifndef _WIN32
using testing::ClosedFolder;
#endif
using commands::SaveResults;
using platform::WriteFileAtomically;

using testing::ReadWholeFile;
using testing::TemporaryFolder;

// Stands in for the save dialog: Execute hands back whatever path the test set and keeps the title
// and filter it was called with. A path never set is an empty optional, which plays a cancelled
// dialog.
struct FixedDialog final : SaveDialog {
    std::optional<std::string> path;
    std::string title, filter;
    std::optional<std::string> Execute(std::string_view t, std::string_view f) override {
        title = t;
        filter = f;
        return path;
    }
};

// Records each box as "caption|text" with its flags and gives the same answer to every one, No
// unless the test changes it. The list grows from save to save, so a test that counts boxes after
// a second save must clear it or allow for the earlier ones.
struct Boxes final : MessageBoxes {
    std::vector<std::pair<std::string, unsigned>> shown;
    MessageAnswer answer = MessageAnswer::No;
    MessageAnswer Show(std::string_view text, std::string_view caption, unsigned flags) override {
        shown.emplace_back(std::string(caption) + "|" + std::string(text), flags);
        return answer;
    }
};

gauge::TextLineList View(std::vector<std::string> lines) {
    gauge::TextLineList view;
    for (const std::string& line : lines) view.Add(line);
    return view;
}

TEST(ResultsPath, AddsTxtOnlyWhenThePathHoldsNoDot) {
    EXPECT_EQ(ResultsPath("/home/op/results"), "/home/op/results.txt");
    EXPECT_EQ(ResultsPath("/home/op.d/results"), "/home/op.d/results") << "a dot in a folder name counts";
    EXPECT_EQ(ResultsPath("/home/op/results.csv"), "/home/op/results.csv");
}

// Three saves to one file, whose order matters: the first creates report.txt, the second finds it
// and is refused by the default No, the third replaces it after Yes.
TEST(SaveResults, NewFileOverwriteNoAndYes) {
    TemporaryFolder folder;
    FixedDialog dialog;
    Boxes boxes;
    dialog.path = folder.File("report");
    SaveResults(View({"a", "b", "c"}), dialog, boxes, SystemResultsFiles());
    EXPECT_EQ(dialog.title, "Сохранить результаты");
    EXPECT_EQ(dialog.filter, "Results|*.txt|All files|*.*");
    // Three lines of one character, each with its CR LF, make 3 * 3 = 9 bytes.
    EXPECT_EQ(ReadWholeFile(folder.File("report.txt")), "a\r\nb\r\nc\r\n") << "9 bytes";
    EXPECT_TRUE(boxes.shown.empty());

    SaveResults(View({"new"}), dialog, boxes, SystemResultsFiles());  // answered No
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first, "Сохранить результаты|" + folder.File("report.txt") + " уже существует.\nЗаменить?");
    EXPECT_EQ(boxes.shown[0].second, kMbYesNo | kMbDefButton2 | kMbTaskModal);
    EXPECT_EQ(ReadWholeFile(folder.File("report.txt")), "a\r\nb\r\nc\r\n");

    boxes.answer = MessageAnswer::Yes;
    SaveResults(View({" Прибор", "x", "", "after the empty line"}), dialog, boxes, SystemResultsFiles());
    // The six Cyrillic letters take one byte each in Windows-1251, so they are spelled as escapes
    // here. The empty third line ends the text, and the line after it is not in the file.
    EXPECT_EQ(ReadWholeFile(folder.File("report.txt")), " \xCF\xF0\xE8\xE1\xEE\xF0\r\nx\r\n");
}

// Folders and files past the old 260-character limit, which Windows reaches only in the
// "\\?\" form of a path.
std::filesystem::path LongPath(const std::string& utf8) {
#ifdef _WIN32
    return std::filesystem::path(platform::WindowsPath(utf8));
#else
    return std::filesystem::path(utf8);
#endif
}

TEST(SaveResults, APathLongerThan255CharactersIsTaken) {
    TemporaryFolder folder;
    std::string deep = folder.path();
    // Six folder names of 50 characters, each with its slash, add 306 characters, so the limit is
    // passed whatever the temporary folder's own length. Each level is created before the next,
    // because create_directory makes only one.
    for (int i = 0; i < 6; ++i) {
        deep += "/" + std::string(50, static_cast<char>('a' + i));
        std::filesystem::create_directory(LongPath(deep));
    }
    FixedDialog dialog;
    dialog.path = deep + "/report";
    ASSERT_GT(dialog.path->size(), 255u);
    Boxes boxes;
    SaveResults(View({"a"}), dialog, boxes, SystemResultsFiles());
    EXPECT_TRUE(boxes.shown.empty());
    // Opened through LongPath, as the plain form of so long a path may not open on Windows; binary
    // mode keeps the CR LF pairs as they were written.
    std::ifstream saved(LongPath(deep + "/report.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "a\r\n");
}

TEST(SaveResults, CancelledDialogAndEmptyView) {
    TemporaryFolder folder;
    FixedDialog dialog;
    Boxes boxes;
    SaveResults(View({"a"}), dialog, boxes, SystemResultsFiles());  // cancelled: nothing at all
    EXPECT_TRUE(boxes.shown.empty());

    dialog.path = folder.File("empty.txt");
    SaveResults(gauge::TextLineList(), dialog, boxes, SystemResultsFiles());
    EXPECT_EQ(ReadWholeFile(folder.File("empty.txt")), "");
    // file_size throws when there is no such file, so an empty view must still leave a file, of
    // zero bytes.
    EXPECT_EQ(std::filesystem::file_size(folder.File("empty.txt")), 0u);
}

TEST(SaveResults, AFullReportIsWrittenWhole) {
    TemporaryFolder folder;
    FixedDialog dialog;
    Boxes boxes;
    dialog.path = folder.File("big.txt");
    std::vector<std::string> lines(1200, "       1)   1638.3 мм  and more text to pass 8256 bytes");
    SaveResults(View(lines), dialog, boxes, SystemResultsFiles());
    // A line is 55 characters and its CR LF, 57 bytes in the code page; 1200 of them make 68400,
    // well over 5 * 8256 = 41280.
    EXPECT_GT(ReadWholeFile(folder.File("big.txt")).size(), 8256u * 5);
    EXPECT_TRUE(boxes.shown.empty());
}

// Files whose failures the test chooses (running as root, the system's own refusals cannot
// be had).
struct FailingFiles final : ResultsFiles {
    // These three choose the outcome: exists makes CreateNew return false, which leads to the
    // overwrite question; writable is CanReplace's answer; writeError is what Replace returns, 0
    // meaning success.
    bool exists = true;
    bool writable = true;
    int writeError = 0;
    std::vector<std::string> removed;
    bool CreateNew(const std::string&) override { return !exists; }
    bool CanReplace(const std::string&) override { return writable; }
    int Replace(const std::string&, std::string_view) override { return writeError; }
    // Only noted, so that a test can tell whether the save cleaned up after a failure.
    void Remove(const std::string& path) override { removed.push_back(path); }
};

TEST(SaveResults, ReadOnlyFileAndFailingWrite) {
    FixedDialog dialog;
    dialog.path = "/data/report.txt";
    Boxes boxes;
    boxes.answer = MessageAnswer::Yes;
    FailingFiles files;
    files.writable = false;
    SaveResults(View({"a"}), dialog, boxes, files);
    // The first box is the overwrite question, answered Yes; the refusal comes second.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].first,
              "Сохранить результаты|/data/report.txt\nФайл доступен только для чтения.\nУкажите другое имя файла.");
    EXPECT_EQ(boxes.shown[1].second, kMbOk);

    boxes.shown.clear();
    // Now CreateNew succeeds, so no question is asked and the write's failure is the only box.
    // writable is still false here, yet it has no say over a new file.
    files.exists = false;
    files.writeError = 28;
    SaveResults(View({"a"}), dialog, boxes, files);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first, "| d GetLastError() 28");
    EXPECT_EQ(files.removed, std::vector<std::string>{"/data/report.txt"}) << "no empty file is left behind";

    // An earlier file that the operator agreed to replace, and the write fails (a full disk):
    // the earlier file stays.
    boxes.shown.clear();
    // Still holds the path from the save before, which would fail the last check of this test.
    files.removed.clear();
    files.exists = true;
    files.writable = true;
    SaveResults(View({"a"}), dialog, boxes, files);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].first, "| d GetLastError() 28");
    EXPECT_TRUE(files.removed.empty()) << "the earlier results file is never removed";
}

TEST(SaveResults, ARealReadOnlyFileStaysAsItWas) {
    TemporaryFolder folder;
    const std::string path = folder.Write("locked.txt", "old\r\n");
    testing::MakeReadOnly(path);
    FixedDialog dialog;
    dialog.path = path;
    Boxes boxes;
    boxes.answer = MessageAnswer::Yes;
    SaveResults(View({"new"}), dialog, boxes, SystemResultsFiles());
    EXPECT_EQ(ReadWholeFile(path), "old\r\n") << "not written over, whoever runs the program";
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[1].first.find("Файл доступен только для чтения."), std::string::npos);
    // Called directly, without the command and its question: the writer itself also refuses a
    // read-only file.
    EXPECT_FALSE(WriteFileAtomically(path, "new").ok());
    EXPECT_EQ(ReadWholeFile(path), "old\r\n");
}

#ifndef _WIN32
// The save command over such a file: the operator's Yes replaces it.
TEST_F(ClosedFolder, TheSaveCommandOverwritesTheFileThere) {
    EXPECT_TRUE(testing::RunAsOrdinaryUser([&] {
        FixedDialog dialog;
        dialog.path = path;
        Boxes boxes;
        boxes.answer = MessageAnswer::Yes;
        SaveResults(View({"new"}), dialog, boxes, SystemResultsFiles());
        // A second box would be a refusal or a failed write.
        return boxes.shown.size() == 1;  // only the question
    }));
    EXPECT_EQ(ReadWholeFile(path), "new\r\n");
}

#endif

}  // namespace
}  // namespace ork::output
