// The folder each kind of file was last saved into, kept in the user's data folder.
#include "archive/save_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/utf8_paths.h"
#include "tests/support/temp_folder.h"

namespace ork::archive {
namespace {

// Checks that SaveFolders keeps one folder for each kind of file in a small text file under the
// data folder, and proposes it only while it exists. Remember takes the path of a saved file and
// keeps its folder; Last gives that folder or an empty string. The saved files themselves are
// never created, as only their folders count.
TEST(SaveFolders, EachKindOpensWhereItsLastFileWent) {
    testing::TemporaryFolder folder;
    const std::string data = folder.File("данные");
    const std::string tables = folder.File("таблицы");
    const std::string pdfs = folder.File("протоколы");
    std::filesystem::create_directories(platform::PathFromUtf8(tables));
    std::filesystem::create_directories(platform::PathFromUtf8(pdfs));
    const SaveFolders places(platform::PathFromUtf8(data));
    EXPECT_EQ(places.Last(SavedKind::Table), "") << "nothing kept yet, and no data folder";

    places.Remember(SavedKind::Table, tables + "/обход.xlsx");
    places.Remember(SavedKind::Pdf, pdfs + "/обход.pdf");
    EXPECT_EQ(places.Last(SavedKind::Table), tables);
    EXPECT_EQ(places.Last(SavedKind::Pdf), pdfs);
    // A second object on the same data folder has nothing in memory, so this answer must come from
    // disk.
    EXPECT_EQ(SaveFolders(platform::PathFromUtf8(data)).Last(SavedKind::Table), tables) << "kept for the next run";

    places.Remember(SavedKind::Table, pdfs + "/таблица.csv");
    EXPECT_EQ(places.Last(SavedKind::Table), pdfs);
    EXPECT_EQ(places.Last(SavedKind::Pdf), pdfs) << "the other kind stays";

    // Both kinds point to this folder by now; Last has to look at the disk on the call, not just
    // repeat what was remembered.
    std::filesystem::remove_all(platform::PathFromUtf8(pdfs));
    EXPECT_EQ(places.Last(SavedKind::Table), "") << "a folder gone is not proposed";
}

// A damaged file is passed over, line by line; without a data folder nothing is kept.
TEST(SaveFolders, ADamagedFileOrNoDataFolderOnlyOpensTheDialogAsItWould) {
    testing::TemporaryFolder folder;
    std::filesystem::create_directories(platform::PathFromUtf8(folder.File("pdf")));
    // One good line among three bad ones: garbage, a kind without a folder, and a folder without a
    // kind. The good pdf line must still count.
    folder.Write("save-folders", std::string("\x01\x02garbage\ntable\t\npdf\t") + folder.File("pdf") + "\n\t/x\n");
    const SaveFolders places(platform::PathFromUtf8(folder.path()));
    EXPECT_EQ(places.Last(SavedKind::Table), "");
    EXPECT_EQ(places.Last(SavedKind::Pdf), folder.File("pdf"));

    // An empty path stands for no data folder: Remember must do nothing and Last must answer with
    // an empty string.
    const SaveFolders nowhere{std::filesystem::path()};
    nowhere.Remember(SavedKind::Table, folder.File("pdf") + "/t.csv");
    EXPECT_EQ(nowhere.Last(SavedKind::Table), "");
}

}  // namespace
}  // namespace ork::archive
