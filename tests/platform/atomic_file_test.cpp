// Files written whole or not at all: replacement, permissions, owner, links, long names, and
// the place where only an overwrite can be made.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"
#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <thread>

#include "tests/support/closed_folder.h"
#include "tests/support/process.h"
#endif

namespace ork::platform {
namespace {

#ifndef _WIN32
using testing::ClosedFolder;
#endif
using testing::ReadWholeFile;
using testing::TemporaryFolder;

TEST(WriteFileAtomically, ReplacesWholeKeepingPermissionsOrLeavesAllAsItWas) {
    TemporaryFolder folder;
    const std::string path = folder.Write("report.txt", "earlier\r\n");
    using std::filesystem::perms;
    std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(path, "new\r\n").ok());
    EXPECT_EQ(ReadWholeFile(path), "new\r\n");
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::status(path).permissions() & perms::all, perms::owner_read | perms::owner_write | perms::group_read);
#endif

    // A non-empty folder stands where the file is to go: the new content cannot take its
    // place, and nothing of it is left behind.
    const std::string blocked = folder.File("blocked.txt");
    std::filesystem::create_directory(blocked);
    folder.Write("blocked.txt/inside", "x");
    const WriteResult failed = WriteFileAtomically(blocked, "new");
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.message.find(blocked), std::string::npos);
    EXPECT_EQ(ReadWholeFile(folder.File("blocked.txt/inside")), "x");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 2) << "no temporary file left beside them";

    EXPECT_FALSE(WriteFileAtomically(folder.File("missing/report.txt"), "x").ok());
}

TEST(WriteFileAtomically, AFileNameAtTheSystemsLimitStillSaves) {
    TemporaryFolder folder;
    const std::string path = folder.File(std::string(251, 'x') + ".txt");  // 255 characters
    ASSERT_TRUE(WriteFileAtomically(path, "new\r\n").ok());
    EXPECT_EQ(ReadWholeFile(path), "new\r\n");
    ASSERT_TRUE(WriteFileAtomically(path, "newer\r\n").ok());
    EXPECT_EQ(ReadWholeFile(path), "newer\r\n");
}

// A new file never takes the place of anything under its name: a file, or a link that points
// anywhere (the link stays, and nothing is made at its target).
TEST(CreateNewFile, NeverTakesAPlaceThatIsTaken) {
    TemporaryFolder folder;
    ASSERT_TRUE(CreateNewFile(folder.File("a"), "first").ok());
    const WriteResult again = CreateNewFile(folder.File("a"), "second");
    EXPECT_TRUE(again.taken);
    EXPECT_EQ(ReadWholeFile(folder.File("a")), "first");
#ifndef _WIN32
    std::filesystem::create_symlink(folder.File("nowhere"), folder.File("b"));
    EXPECT_TRUE(CreateNewFile(folder.File("b"), "x").taken);
    EXPECT_FALSE(std::filesystem::exists(folder.File("nowhere")));
#endif
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_NE(entry.path().filename().string().rfind(".ork-", 0), 0u) << "a temporary file left behind";
    }
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::status(folder.File("a")).permissions(), std::filesystem::perms(0600));
#endif
}

#ifndef _WIN32

TEST(WriteFileAtomically, ALinkIsWrittenThroughToItsTargetWhichKeepsItsPermissions) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.File("kept"));
    const std::string target = folder.Write("kept/ork.ini", "[Settings]\r\n");
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    std::filesystem::create_symlink("kept/ork.ini", folder.File("ork.ini"));
    ASSERT_TRUE(WriteFileAtomically(folder.File("ork.ini"), "new\r\n").ok());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("ork.ini"))) << "the link stays a link";
    EXPECT_EQ(ReadWholeFile(target), "new\r\n");
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
}

// A link another user planted in a shared sticky folder is not written through: the kernel's
// own rule refuses it, where the system has the rule on.
TEST(WriteFileAtomically, ALinkPlantedInAStickyFolderIsRefusedAsTheKernelRefusesIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "the planted link must be another user's";
    if (ReadWholeFile("/proc/sys/fs/protected_symlinks").rfind('1', 0) != 0) GTEST_SKIP() << "the system does not protect links";
    TemporaryFolder folder;
    const std::string shared = folder.File("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string target = folder.Write("mine.txt", "mine\n");
    const std::string link = shared + "/report.txt";
    ASSERT_TRUE(testing::RunAsOrdinaryUser([&] { return ::symlink(target.c_str(), link.c_str()) == 0; }));
    EXPECT_FALSE(WriteFileAtomically(link, "theirs\n").ok());
    EXPECT_EQ(ReadWholeFile(target), "mine\n");
}

TEST(WriteFileAtomically, AnOwnersFileStaysTheirs) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
    TemporaryFolder folder;
    const std::string path = folder.Write("report.txt", "earlier\r\n");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "new\r\n").ok());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(ReadWholeFile(path), "new\r\n");
}

// A name the user gives that stands for no regular file is written into (a character device,
// a FIFO: as every Unix tool writes to /dev/null or a pipe) or refused with its kind named;
// never replaced by a file.
TEST(WriteFileAtomically, ADeviceOrAFifoIsWrittenIntoAndAnythingElseNotAFileIsRefused) {
    TemporaryFolder folder;
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = folder.File("socket");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::filesystem::create_directory(folder.File("folder"));
    const struct {
        const char* name;
        std::string path;
        std::filesystem::file_type stays;
        const char* refusedAs;  // nullptr: written into
        const char* operatorWords;
    } cases[] = {
        {"the null device", "/dev/null", std::filesystem::file_type::character, nullptr, nullptr},
        {"a FIFO with a reader", fifo, std::filesystem::file_type::fifo, nullptr, nullptr},
        {"a folder", folder.File("folder"), std::filesystem::file_type::directory, "it is a folder", "это папка"},
        {"a socket", socketPath, std::filesystem::file_type::socket, "it is a socket", "это сокет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string heard;
        std::thread reader;
        if (c.stays == std::filesystem::file_type::fifo) {
            reader = std::thread([&] { heard = ReadWholeFile(c.path); });
        }
        const WriteResult checked = CheckWritable(c.path);
        const WriteResult written = WriteFileAtomically(c.path, "report\n");
        if (reader.joinable()) reader.join();
        EXPECT_EQ(std::filesystem::symlink_status(c.path).type(), c.stays);
        if (c.refusedAs == nullptr) {
            EXPECT_TRUE(checked.ok()) << checked.message;
            EXPECT_TRUE(written.ok()) << written.message;
            if (c.stays == std::filesystem::file_type::fifo) {
                EXPECT_EQ(heard, "report\n");
            }
        } else {
            for (const WriteResult& refused : {checked, written}) {
                EXPECT_FALSE(refused.ok());
                EXPECT_EQ(refused.message, "cannot write " + c.path + ": " + c.refusedAs);
                EXPECT_EQ(OperatorText(refused), "не удалось записать файл " + c.path + ": " + c.operatorWords);
            }
        }
    }
    ::close(listening);
}

// Saved in place, as a plain overwrite would; messages name the file, not a temporary one.
TEST_F(ClosedFolder, AWritableFileThereIsWrittenInPlace) {
    EXPECT_TRUE(testing::RunAsOrdinaryUser([&] { return WriteFileAtomically(path, "new\r\n").ok(); }));
    EXPECT_EQ(ReadWholeFile(path), "new\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(closed)) ++entries;
    EXPECT_EQ(entries, 1);

    // A new file cannot be made there at all: the failure names the file.
    EXPECT_TRUE(testing::RunAsOrdinaryUser([&] {
        const WriteResult result = WriteFileAtomically(closed + "/new.txt", "x");
        return !result.ok() && result.message.find(closed + "/new.txt") != std::string::npos &&
               result.message.find(".tmp") == std::string::npos;
    }));
}

#endif

#ifdef _WIN32
// The names Windows keeps for devices are refused, never made files of nor written into.
TEST(WriteFileAtomically, ANameOfADeviceIsRefused) {
    TemporaryFolder folder;
    const struct {
        std::string name;
        bool device;
    } cases[] = {
        {"NUL", true}, {"nul.txt", true}, {"COM1", true}, {"con", true}, {"lpt9.csv", true}, {"AUX .txt", true},
        {"console.txt", false}, {"COM10", false}, {"nullable.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(c.name);
        const WriteResult checked = CheckWritable(path);
        const WriteResult written = WriteFileAtomically(path, "report\r\n");
        EXPECT_EQ(checked.ok(), !c.device) << checked.message;
        EXPECT_EQ(written.ok(), !c.device) << written.message;
        if (c.device) {
            EXPECT_EQ(OperatorText(written), "не удалось записать файл " + path + ": это имя устройства");
        }
    }
}
#endif

}  // namespace
}  // namespace ork::platform
