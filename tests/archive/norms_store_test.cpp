// Each object's norms kept beside the archive: written whole in the object's own file, found
// by the description however it is typed, and a file that is not whole norms of ours passed
// over and counted.
#include "archive/norms_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/utf8_paths.h"
#include "tests/support/temp_folder.h"

namespace ork::archive {
namespace {

gauge::ObjectNorms Boiler() {
    gauge::ObjectNorms norms;
    norms.object = "Котёл-1";
    norms.inService = 1998;
    norms.files[0] = {"Обечайка 1", 1200, 950};
    norms.files[3] = {"Днище", std::nullopt, 805};
    norms.files[9] = {"", 1, std::nullopt};
    return norms;
}

std::size_t FilesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(platform::PathFromUtf8(folder))) ++count;
    return count;
}

TEST(NormsStore, KeepsAnObjectInItsOwnFileAndFindsItHoweverItIsTyped) {
    testing::TemporaryFolder folder;
    const NormsStore store(platform::PathFromUtf8(folder.File("norms")));
    EXPECT_EQ(store.Find("Котёл-1"), std::nullopt) << "no folder yet: no norms";
    ASSERT_EQ(store.Keep(Boiler()), std::nullopt);
    for (const char* typed : {"Котёл-1", "  котел-1 ", "КОТЕЛ-1"}) EXPECT_EQ(store.Find(typed), Boiler()) << typed;
    EXPECT_EQ(store.Find("Котёл-2"), std::nullopt);
    EXPECT_EQ(store.Find("   "), std::nullopt);

    gauge::ObjectNorms changed = Boiler();
    changed.object = "котел-1";  // the same object, written another way: its file is replaced
    changed.files[0].nominal = 1250;
    ASSERT_EQ(store.Keep(changed), std::nullopt);
    gauge::ObjectNorms other = Boiler();
    other.object = "Котёл-2";
    ASSERT_EQ(store.Keep(other), std::nullopt);
    EXPECT_EQ(FilesIn(folder.File("norms")), 2u);
    EXPECT_EQ(store.Find("Котёл-1"), changed);
    const NormsListing listing = store.List();
    EXPECT_EQ(listing.objects.size(), 2u);
    EXPECT_EQ(listing.passedOver, 0u);

    ASSERT_EQ(store.Keep(gauge::ObjectNorms{"КОТЁЛ-1", {}, std::nullopt}), std::nullopt) << "nothing set: the file goes";
    EXPECT_EQ(store.Find("Котёл-1"), std::nullopt);
    EXPECT_EQ(FilesIn(folder.File("norms")), 1u);
    EXPECT_NE(store.Keep(gauge::ObjectNorms{"  ", {}, 1990}), std::nullopt) << "an object needs a name";
}

TEST(NormsStore, AFileThatIsNotWholeNormsIsPassedOverAndCounted) {
    const std::string good = EncodeNorms(Boiler());
    ASSERT_EQ(DecodeNorms(good), Boiler());
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 3)},
        {"another first line", "ork norms 2\nobject\tКотёл-1\n"},
        {"no object", "ork norms 1\nin-service\t1998\n"},
        {"a letter for a thickness", "ork norms 1\nobject\tК\nfile\t0\t\t12a\t\n"},
        {"rejection not below nominal", "ork norms 1\nobject\tК\nfile\t0\t\t9.5\t9.5\n"},
        {"a file twice", "ork norms 1\nobject\tК\nfile\t0\t\t12\t\nfile\t0\t\t11\t\n"},
        {"file 10", "ork norms 1\nobject\tК\nfile\t10\t\t12\t\n"},
        {"a year out of bounds", "ork norms 1\nobject\tК\nin-service\t1899\n"},
        {"an unknown line", "ork norms 1\nobject\tК\ncolour\tred\n"},
        {"not UTF-8", "ork norms 1\nobject\t\xCA\xEE\xF2\n"},
        {"too large", "ork norms 1\nobject\tК\n" + std::string(kMostNormsFileBytes, '#')},
    };
    testing::TemporaryFolder folder;
    const NormsStore store(platform::PathFromUtf8(folder.path()));
    ASSERT_EQ(store.Keep(Boiler()), std::nullopt);
    int n = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeNorms(c.bytes), std::nullopt) << c.name;
        folder.Write("norms-damaged" + std::to_string(n++) + ".txt", c.bytes);
    }
    std::filesystem::create_directory(platform::PathFromUtf8(folder.File("norms-folder.txt")));
    folder.Write("notes.txt", "not named like norms: not counted");
    const NormsListing listing = store.List();
    EXPECT_EQ(listing.objects, std::vector<gauge::ObjectNorms>{Boiler()});
    EXPECT_EQ(listing.passedOver, std::size(cases) + 1);
    EXPECT_EQ(store.Find("котел-1"), Boiler());
}

}  // namespace
}  // namespace ork::archive
