// Small files of the program's own read only when they are what they claim, within a bound;
// the home folder found without HOME.
#include "platform/own_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

#include <filesystem>

#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ork::platform {
namespace {

using testing::ReadWholeFile;
using testing::TemporaryFolder;

TEST(ReadRegularFile, ReadsAWholeFileWithinItsBoundAndNothingElse) {
    TemporaryFolder folder;
    const std::string small = folder.Write("small", std::string(100, 'a'));
    const struct {
        const char* name;
        std::string path;
        std::size_t limit;
        bool read;
        bool missing;
    } cases[] = {
        {"within the bound", small, 100, true, false},
        {"one byte over it", small, 99, false, false},
        {"an empty file", folder.Write("empty", ""), 0, true, false},
        {"nothing by that name", folder.File("none"), 100, false, true},
        {"a folder", folder.path(), 100, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead file = ReadRegularFile(c.path, c.limit, Links::Refuse);
        EXPECT_EQ(file.bytes.has_value(), c.read) << file.why;
        EXPECT_EQ(file.missing, c.missing);
        EXPECT_EQ(file.why.empty(), c.read);
    }
}

#ifndef _WIN32
unsigned ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Every folder the program makes is private from the start, whatever the umask; one that
// stands is left as it is.
TEST(MakePrivateFolder, EveryFolderItMakesIsPrivate) {
    TemporaryFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    const mode_t umask = ::umask(022);
    const auto made = MakePrivateFolder(folder.File("data/ork/norms"));
    ::umask(umask);
    ASSERT_EQ(made, std::nullopt);
    for (const char* each : {"data", "data/ork", "data/ork/norms"}) EXPECT_EQ(ModeOf(folder.File(each)), 0700u) << each;
    EXPECT_EQ(ModeOf(folder.path()), 0755u);
}

// A folder of the program's own in a folder others can write: planted links and other
// users' folders are refused, and nothing is ever written through a link, whatever is put
// under the folder's or a file's name, before or after the folder was opened.
TEST(OwnFolder, NothingIsWrittenThroughWhatOthersPlanted) {
    TemporaryFolder shared, victim;
    ::chmod(shared.path().c_str(), 0777);
    const std::string victimFile = victim.Write("notes.txt", "the victim's\n");
    ::chmod(victim.path().c_str(), 0750);
    const auto victimUntouched = [&] {
        EXPECT_EQ(ReadWholeFile(victimFile), "the victim's\n");
        EXPECT_EQ(ModeOf(victim.path()), 0750u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(victim.path()), {}), 1);
    };
    std::string why;
    const std::string cache = shared.File(".orkcache");

    // The folder's name a link to another folder.
    std::filesystem::create_directory_symlink(victim.path(), cache);
    EXPECT_FALSE(OwnFolder::Open(cache, true, why).has_value());
    EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;
    victimUntouched();
    std::filesystem::remove(cache);

    // Inside a folder of ours: a link, a FIFO under a file's name are neither read nor written.
    std::optional<OwnFolder> own = OwnFolder::Open(cache, true, why);
    ASSERT_TRUE(own.has_value()) << why;
    EXPECT_EQ(ModeOf(cache), 0700u);
    std::filesystem::create_symlink(victimFile, own->PathOf("index"));
    ASSERT_EQ(::mkfifo(own->PathOf("names").c_str(), 0600), 0);
    for (const char* name : {"index", "names"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(own->Read(name, 1000).bytes.has_value());
        const WriteResult written = own->Write(name, "ours\n");
        EXPECT_FALSE(written.ok());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(own->PathOf("index")));
    EXPECT_EQ(std::filesystem::symlink_status(own->PathOf("names")).type(), std::filesystem::file_type::fifo);
    victimUntouched();

    // The folder swapped for a link once opened: the files go into the folder as opened.
    std::filesystem::rename(cache, shared.File("moved"));
    std::filesystem::create_directory_symlink(victim.path(), cache);
    EXPECT_TRUE(own->Write("fresh", "ours\n").ok());
    EXPECT_EQ(ReadWholeFile(shared.File("moved/fresh")), "ours\n");
    EXPECT_EQ(own->Read("fresh", 100).bytes, "ours\n");
    victimUntouched();
    std::filesystem::remove(cache);
    std::filesystem::rename(shared.File("moved"), cache);

    if (::geteuid() != 0) return;  // what follows gives folders to another user
    // Another member's folder under the name is passed over; the holder's owner's is used.
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(cache.c_str(), kNobody, kNobody), 0);
    EXPECT_FALSE(OwnFolder::Open(cache, false, why).has_value());
    EXPECT_NE(why.find("belongs to another user"), std::string::npos) << why;
    ASSERT_EQ(::chown(shared.path().c_str(), kNobody, kNobody), 0);
    EXPECT_TRUE(OwnFolder::Open(cache, false, why).has_value()) << why;
}
#endif

#ifndef _WIN32
TEST(HomeFolder, WithoutHomeItIsTheAccountsOwn) {
    const char* home = std::getenv("HOME");
    const std::string earlier = home != nullptr ? home : "";
    ASSERT_EQ(unsetenv("HOME"), 0);
    const auto found = HomeFolder();
    if (!earlier.empty()) setenv("HOME", earlier.c_str(), 1);
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(found, std::string(account->pw_dir));
    ASSERT_EQ(setenv("HOME", "/somewhere/else", 1), 0);
    EXPECT_EQ(HomeFolder(), "/somewhere/else");
    if (!earlier.empty()) setenv("HOME", earlier.c_str(), 1);
}
#endif

}  // namespace
}  // namespace ork::platform
