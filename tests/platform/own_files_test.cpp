// Small files of the program's own read only when they are what they claim, within a bound;
// the home folder found without HOME.
#include "platform/own_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace ork::platform {
namespace {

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
