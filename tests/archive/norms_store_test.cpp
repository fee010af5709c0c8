// Each object's norms kept beside the archive: written whole in the object's own file, found
// by the description however it is typed, and a file that is not whole norms of ours passed
// over and counted.
#include "archive/norms_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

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

// Norms as set, without the day they apply from and the moment they were set (today and now,
// for norms kept without a day), which the store adds; no earlier version.
std::optional<gauge::ObjectNorms> AsSet(std::optional<gauge::ObjectNorms> norms) {
    if (!norms) return norms;
    EXPECT_TRUE(norms->from.has_value());
    EXPECT_NE(norms->madeUtc, 0);
    EXPECT_TRUE(norms->earlier.empty());
    norms->from.reset();
    norms->madeUtc = 0;
    return norms;
}

// The norms files in a folder (its lock aside).
std::size_t FilesIn(const std::string& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(platform::PathFromUtf8(folder))) {
        count += entry.path().filename() != ".lock";
    }
    return count;
}

TEST(NormsStore, KeepsAnObjectInItsOwnFileAndFindsItHoweverItIsTyped) {
    testing::TemporaryFolder folder;
    const NormsStore store(platform::PathFromUtf8(folder.File("norms")));
    EXPECT_EQ(store.Find("Котёл-1"), std::nullopt) << "no folder yet: no norms";
    ASSERT_EQ(store.Keep(Boiler()), std::nullopt);
    for (const char* typed : {"Котёл-1", "  котел-1 ", "КОТЕЛ-1"}) EXPECT_EQ(AsSet(store.Find(typed)), Boiler()) << typed;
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
    EXPECT_EQ(AsSet(store.Find("Котёл-1")), changed) << "changed the same day: put right, no version";
    const NormsListing listing = store.List();
    EXPECT_EQ(listing.objects.size(), 2u);
    EXPECT_EQ(listing.passedOver, 0u);

    gauge::ObjectNorms withError = changed;
    withError.files[0].error = 20;  // the gauge's error, kept beside the file's norm
    ASSERT_EQ(store.Keep(withError), std::nullopt);
    EXPECT_EQ(AsSet(store.Find("Котёл-1")), withError);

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
        {"a version's day that is no day", "ork norms 1\nobject\tК\nfile\t0\t\t12\t\nversion\t31.02.2025\t0\nfile\t0\t\t11\t\n"},
        {"versions out of order", "ork norms 1\nobject\tК\nfrom\t01.07.2025\t0\nversion\t01.06.2025\t0\nversion\t01.01.2025\t0\n"},
        {"the day after a version", "ork norms 1\nobject\tК\nversion\t01.06.2025\t0\nfrom\t01.07.2025\t0\n"},
        {"a version without a day after one with", "ork norms 1\nobject\tК\nfrom\t01.07.2025\t0\nversion\t01.06.2025\t0\nversion\t-\t0\n"},
        {"the norms in force older than a version", "ork norms 1\nobject\tК\nfrom\t01.01.2025\t0\nversion\t01.06.2025\t0\n"},
        {"versions but no day of the norms in force", "ork norms 1\nobject\tК\nversion\t01.06.2025\t0\n"},
        {"a carriage return in the object's name", "ork norms 1\nobject\tК\r1\n"},
        {"a point before any scheme", "ork norms 1\nobject\tК\npoint\t0\t1\t\t\t\n"},
        {"a point named twice in a file", "ork norms 1\nobject\tК\nscheme\t-\t0\npoint\t0\t2а\t\t\t\npoint\t0\t 2А\t\t\t\n"},
        {"a point without a name", "ork norms 1\nobject\tК\nscheme\t-\t0\npoint\t0\t \t\t\t\n"},
        {"a position past the drawing", "ork norms 1\nobject\tК\nscheme\t-\t0\npoint\t0\t1\t\t100.1\t5\n"},
        {"one coordinate alone", "ork norms 1\nobject\tК\nscheme\t-\t0\npoint\t0\t1\t\t10\t\n"},
        {"schemes out of order", "ork norms 1\nobject\tК\nscheme\t01.06.2026\t0\nscheme\t01.01.2025\t0\n"},
        {"a scheme without a day after one", "ork norms 1\nobject\tК\nscheme\t01.06.2026\t0\nscheme\t-\t0\n"},
        {"a drawing named as a path", "ork norms 1\nobject\tК\npicture\t../picture-0123456789abcdef.png\n"},
        {"norms after the scheme", "ork norms 1\nobject\tК\nscheme\t-\t0\nfile\t0\t\t12\t\n"},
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
    ASSERT_EQ(listing.objects.size(), 1u);
    EXPECT_EQ(AsSet(listing.objects[0]), Boiler());
    EXPECT_EQ(listing.passedOver, std::size(cases) + 1);
    EXPECT_EQ(AsSet(store.Find("котел-1")), Boiler());
}

// Each change of the files' norms is a version from its day; the versions replaced stay with
// theirs, a change the same day puts the day's version right, one from an earlier day is
// refused; a read is judged by the version in force on its day, or by the earliest when it is
// older than all.
TEST(NormsStore, EachChangeIsAVersionFromItsDay) {
    testing::TemporaryFolder folder;
    const NormsStore store(platform::PathFromUtf8(folder.File("norms")));
    const gauge::NormsDay jan2025{2025, 1, 1}, jun2026{2026, 6, 1}, mar2026{2026, 3, 1};
    ASSERT_EQ(store.Keep(Boiler(), false, jan2025), std::nullopt);
    ASSERT_EQ(store.Update("котел-1", [](gauge::ObjectNorms& n) { n.files[0].rejection = 1000; }, false, jun2026), std::nullopt);
    ASSERT_EQ(store.Update("котел-1", [](gauge::ObjectNorms& n) { n.files[0].element = "Обечайка 1А"; }, false, jun2026),
              std::nullopt);
    ASSERT_EQ(store.Update("котел-1", [](gauge::ObjectNorms& n) { n.inService = 1999; }, false, mar2026), std::nullopt)
        << "the year in service is the object's, no version";
    EXPECT_NE(store.Update("котел-1", [](gauge::ObjectNorms& n) { n.files[0].rejection = 900; }, false, mar2026), std::nullopt)
        << "a change from before the norms in force";
    const std::optional<gauge::ObjectNorms> kept = store.Find("Котёл-1");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->from, jun2026);
    EXPECT_EQ(kept->inService, 1999);
    ASSERT_EQ(kept->earlier.size(), 1u);
    EXPECT_EQ(kept->earlier[0].from, jan2025);
    EXPECT_EQ(kept->earlier[0].files, Boiler().files);
    EXPECT_EQ(DecodeNorms(EncodeNorms(*kept)), kept);

    const struct {
        gauge::NormsDay day;
        int rejection;
        const char* element;
    } days[] = {
        {{2024, 12, 31}, 950, "Обечайка 1"},   // older than every version: the earliest
        {{2025, 1, 1}, 950, "Обечайка 1"},
        {{2026, 5, 31}, 950, "Обечайка 1"},
        {{2026, 6, 1}, 1000, "Обечайка 1А"},  // the day the version starts
        {{2027, 1, 1}, 1000, "Обечайка 1А"},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(gauge::NormsDayText(d.day));
        const gauge::ObjectNorms inForce = gauge::NormsInForce(*kept, d.day);
        EXPECT_EQ(inForce.files[0].rejection, d.rejection);
        EXPECT_EQ(inForce.files[0].element, d.element);
        EXPECT_EQ(inForce.inService, 1999);
        EXPECT_TRUE(inForce.earlier.empty());
    }

    // Norms of an earlier version of the program (no day) are the earliest version, for every
    // read before the first change.
    testing::TemporaryFolder older;
    const NormsStore oldStore(platform::PathFromUtf8(older.path()));
    ASSERT_EQ(oldStore.Keep(gauge::ObjectNorms{"Бак", {}, 2000}), std::nullopt);
    for (const auto& entry : std::filesystem::directory_iterator(platform::PathFromUtf8(older.path()))) {
        if (entry.path().extension() == ".txt") {
            older.Write(entry.path().filename().string(), "ork norms 1\nobject\tБак\nfile\t2\t\t12\t9.5\n");
        }
    }
    ASSERT_EQ(oldStore.Update("бак", [](gauge::ObjectNorms& n) { n.files[2].rejection = 1000; }, false, jun2026), std::nullopt);
    const std::optional<gauge::ObjectNorms> bak = oldStore.Find("Бак");
    ASSERT_TRUE(bak && bak->earlier.size() == 1u);
    EXPECT_EQ(bak->earlier[0].from, std::nullopt);
    EXPECT_EQ(gauge::NormsInForce(*bak, {2020, 1, 1}).files[2].rejection, 950);
    EXPECT_EQ(gauge::NormsInForce(*bak, {2026, 6, 1}).files[2].rejection, 1000);

    // Cleared whole, the object goes with its versions.
    ASSERT_EQ(store.Update("Котёл-1", [](gauge::ObjectNorms& n) { n = {n.object, {}, std::nullopt}; }), std::nullopt);
    EXPECT_EQ(store.Find("Котёл-1"), std::nullopt);
}

// An object's details stand with its norms, set without them too, and make no version.
TEST(NormsStore, AnObjectsDetailsAreKeptWithItsNormsAndMakeNoVersion) {
    testing::TemporaryFolder folder;
    const NormsStore store(platform::PathFromUtf8(folder.File("norms")));
    const auto place = [](std::string text) { return [text](gauge::ObjectNorms& n) { n.details.place = text; }; };
    ASSERT_EQ(store.Update("Сосуд В-12", place("цех 2")), std::nullopt) << "details alone keep the object";
    ASSERT_EQ(store.Find("Сосуд В-12")->details.place, "цех 2");
    // The norms window keeps them with the norms, as typed.
    ASSERT_EQ(store.Keep([] {
        gauge::ObjectNorms norms = Boiler();
        norms.object = "Сосуд В-12";
        norms.details.place = "цех 3";
        return norms;
    }(), false, gauge::NormsDay{2025, 1, 1}), std::nullopt);
    ASSERT_EQ(store.Update("сосуд в-12", [](gauge::ObjectNorms& n) { n.details.methodDocs = "ГОСТ Р ИСО 16809-2015"; }),
              std::nullopt);
    // Refused, naming the field, the file as it was: what the file could not hold.
    EXPECT_EQ(store.Update("Сосуд В-12", place(std::string(301, 'x')), true), "место: длиннее 300 знаков");
    EXPECT_NE(store.Update("Сосуд В-12", place("цех\n3")), std::nullopt);
    const std::optional<gauge::ObjectNorms> kept = store.Find("Сосуд В-12");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->details.place, "цех 3");
    EXPECT_EQ(kept->details.methodDocs, "ГОСТ Р ИСО 16809-2015");
    EXPECT_EQ(kept->files, Boiler().files);
    EXPECT_TRUE(kept->earlier.empty()) << "details are the object's, not a version of its norms";
    EXPECT_EQ(DecodeNorms(EncodeNorms(*kept)), kept);
    // A details line a writer of ours never makes: the file is not ours.
    for (const std::string line : {"detail\tcolour\tred\n", "detail\tplace\t\n", "detail\tplace\ta\ndetail\tplace\tb\n"}) {
        EXPECT_EQ(DecodeNorms("ork norms 1\nobject\tБак\n" + line), std::nullopt) << line;
    }
}

// Settings of one object's files made side by side (eight programs at once, each several
// times): none is lost, and the object's norms stand in one file.
TEST(NormsStore, SettingsSideBySideAreAllKept) {
    testing::TemporaryFolder folder;
    const std::filesystem::path path = platform::PathFromUtf8(folder.File("norms"));
    constexpr int kWriters = 8;
    constexpr int kRounds = 10;
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const NormsStore mine(path);  // each writer a store of its own, as a program has
            for (int round = 1; round <= kRounds; ++round) {
                const auto why = mine.Update(w % 2 ? "Котёл-1" : "  котел-1", [&](gauge::ObjectNorms& norms) {
                    norms.files[static_cast<std::size_t>(w)].nominal = 1000 + 10 * w + round;
                });
                if (why) ++failures;
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(failures, 0);
    const std::optional<gauge::ObjectNorms> kept = NormsStore(path).Find("КОТЁЛ-1");
    ASSERT_TRUE(kept.has_value());
    for (int w = 0; w < kWriters; ++w) EXPECT_EQ(kept->files[static_cast<std::size_t>(w)].nominal, 1000 + 10 * w + kRounds) << w;
    EXPECT_EQ(FilesIn(folder.File("norms")), 1u);
}

// An object's norms found in two files (kept by an earlier version side by side, or copied
// in): read as one and said, each setting from the first file; the next change leaves one
// file; clearing removes every file of the object.
TEST(NormsStore, AnObjectInTwoFilesIsReadAsOneAndMadeOne) {
    testing::TemporaryFolder folder;
    const NormsStore store(platform::PathFromUtf8(folder.path()));
    ASSERT_EQ(store.Keep(Boiler()), std::nullopt);
    std::string first;
    for (const auto& entry : std::filesystem::directory_iterator(platform::PathFromUtf8(folder.path()))) {
        if (entry.path().extension() == ".txt") first = entry.path().stem().string();
    }
    gauge::ObjectNorms second;
    second.object = "КОТЕЛ-1";
    second.files[0] = {"Другая обечайка", 1300, 1000};  // the first file's setting governs
    second.files[5] = {"Штуцер", 600, 400};             // only here: taken
    folder.Write(first + "-1.txt", EncodeNorms(second));

    gauge::ObjectNorms merged = Boiler();
    merged.files[5] = second.files[5];
    const FoundNorms found = store.Look("котёл-1");
    EXPECT_EQ(AsSet(found.norms), merged);
    EXPECT_NE(found.sameObject.find(first + ".txt, " + first + "-1.txt"), std::string::npos) << found.sameObject;
    const NormsListing listing = store.List();
    ASSERT_EQ(listing.objects.size(), 1u);
    EXPECT_EQ(AsSet(listing.objects[0]), merged);
    EXPECT_EQ(listing.sameObject.size(), 1u);

    ASSERT_EQ(store.Update("Котёл-1", [](gauge::ObjectNorms& norms) { norms.inService = 2001; }), std::nullopt);
    merged.inService = 2001;
    EXPECT_EQ(AsSet(store.Find("Котёл-1")), merged);
    EXPECT_EQ(FilesIn(folder.path()), 1u);
    EXPECT_TRUE(store.Look("Котёл-1").sameObject.empty());

    folder.Write(first + "-2.txt", EncodeNorms(second));
    ASSERT_EQ(store.Update("котел-1", [](gauge::ObjectNorms& norms) { norms = {norms.object, {}, std::nullopt}; }), std::nullopt);
    EXPECT_EQ(store.Find("Котёл-1"), std::nullopt);
    EXPECT_EQ(FilesIn(folder.path()), 0u);
}

#ifndef _WIN32
// The norms folder planted as a link to another's folder is refused, nothing written there.
// An object's scheme kept with its norms as versions of its own: the version in force on a
// read's day chosen as the norms' are, a change the same day putting it right, one from an
// earlier day refused; the drawing copied in under a name of its bytes; a clear removes both,
// the norms staying.
TEST(NormsStore, AnObjectsSchemeIsKeptInVersionsBesideItsNorms) {
    testing::TemporaryFolder folder;
    const NormsStore store(platform::PathFromUtf8(folder.File("norms")));
    const gauge::NormsDay jan2025{2025, 1, 1}, jun2026{2026, 6, 1}, mar2026{2026, 3, 1};
    gauge::PointScheme v1;
    for (const char* name : {"1", "2", "3", "4", "5"}) v1.files[0].push_back({name});
    v1.files[0][0].place = "обечайка 1, север";
    v1.files[0][0].x = 125;
    v1.files[0][0].y = 1000;
    gauge::PointScheme v2 = v1;
    v2.files[0].insert(v2.files[0].begin() + 2, {"2а", "у патрубка"});
    v2.files[4] = {{"С1-С"}};

    ASSERT_EQ(store.Keep(Boiler(), false, jan2025), std::nullopt);
    ASSERT_EQ(store.SetScheme("котел-1", v1, false, jan2025), std::nullopt);
    ASSERT_EQ(store.SetScheme("котел-1", v1, false, jun2026), std::nullopt);
    ASSERT_EQ(store.SetScheme("котел-1", v2, false, jun2026), std::nullopt) << "the same day: put right";
    EXPECT_NE(store.SetScheme("котел-1", v1, false, mar2026), std::nullopt) << "older than the version in force";
    gauge::PointScheme twice = v1;
    twice.files[0][1].name = "1";
    EXPECT_NE(store.SetScheme("котел-1", twice, false, jun2026), std::nullopt);
    EXPECT_NE(store.SetScheme("котел-1", gauge::PointScheme{}, false, jun2026), std::nullopt);

    const std::optional<gauge::ObjectNorms> kept = store.Find("Котёл-1");
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->schemes.size(), 2u);
    EXPECT_EQ(kept->files, Boiler().files) << "no version of the norms";
    EXPECT_TRUE(kept->earlier.empty());
    EXPECT_EQ(DecodeNorms(EncodeNorms(*kept)), kept);
    const struct {
        gauge::NormsDay day;
        const gauge::PointScheme* inForce;
    } days[] = {{{2024, 5, 1}, &v1}, {{2025, 12, 1}, &v1}, {jun2026, &v2}, {{2026, 12, 1}, &v2}};
    for (const auto& d : days) {
        const gauge::ObjectNorms inForce = gauge::NormsInForce(*kept, d.day);
        ASSERT_NE(inForce.Scheme(), nullptr);
        EXPECT_EQ(*inForce.Scheme(), *d.inForce) << gauge::NormsDayText(d.day);
        EXPECT_EQ(inForce.schemes.size(), 1u);
    }

    // The drawing: a PNG's first bytes are enough to take it; anything else refused.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x90\0\0\x00\xc8", 24);
    png += std::string(40, '\0');
    EXPECT_NE(store.SetPicture("котел-1", "GIF89a not ours"), std::nullopt);
    ASSERT_EQ(store.SetPicture("котел-1", png), std::nullopt);
    const std::string name = store.Find("котел-1")->picture;
    EXPECT_TRUE(IsPictureName(name)) << name;
    EXPECT_TRUE(name.ends_with(".png"));
    EXPECT_EQ(store.Picture(name), png);
    EXPECT_EQ(store.Picture("../" + name), std::nullopt);
    ASSERT_EQ(store.SetPicture("котел-1", png), std::nullopt) << "the same bytes again";
    EXPECT_EQ(store.Find("котел-1")->picture, name);

    ASSERT_EQ(store.ClearScheme("КОТЕЛ-1"), std::nullopt);
    const std::optional<gauge::ObjectNorms> cleared = store.Find("Котёл-1");
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared->schemes.empty());
    EXPECT_TRUE(cleared->picture.empty());
    EXPECT_EQ(cleared->files, Boiler().files);
}

TEST(NormsStore, ANormsFolderThatIsALinkIsRefused) {
    testing::TemporaryFolder data, victim;
    ::chmod(victim.path().c_str(), 0750);
    std::filesystem::create_directory_symlink(victim.path(), data.File("norms"));
    const NormsStore store(platform::PathFromUtf8(data.File("norms")));
    EXPECT_NE(store.Keep(Boiler()), std::nullopt);
    EXPECT_NE(store.List().problem, "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(victim.path()), {}), 0);
    struct stat info {};
    ASSERT_EQ(::stat(victim.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
}
#endif

}  // namespace
}  // namespace ork::archive
