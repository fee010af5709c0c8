// A writable file "report.txt" in a folder that takes no new file (folder 555, file 666):
// where an atomic replacement cannot be made. The checks run as an ordinary user
// (RunAsOrdinaryUser), whom the folder refuses.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace ork::testing {

class ClosedFolder : public ::testing::Test {
protected:
    ClosedFolder() {
        std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
        std::filesystem::create_directory(closed);
        folder.Write("closed/report.txt", "earlier\r\n");
        std::filesystem::permissions(path, std::filesystem::perms(0666));
        std::filesystem::permissions(closed, std::filesystem::perms(0555));
    }
    ~ClosedFolder() override { std::filesystem::permissions(closed, std::filesystem::perms(0755)); }

    TemporaryFolder folder;
    const std::string closed = folder.File("closed");
    const std::string path = folder.File("closed/report.txt");
};

}  // namespace ork::testing
