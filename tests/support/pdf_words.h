// A PDF read back as pdftotext -bbox finds its words, page by page.
#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {

// The words of each page, in the order pdftotext finds them.
inline std::vector<std::vector<std::string>> PagesOf(const std::string& pdf) {
    TemporaryFolder folder;
    const std::string html = folder.File("words.html");
    const ProcessResult r = RunProcess({"/usr/bin/pdftotext", "-bbox", pdf, html});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string text = ReadWholeFile(html);
    std::vector<std::vector<std::string>> pages;
    const std::regex token("<page |<word[^>]*>([^<]*)</word>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it) {
        if ((*it)[0].str() == "<page ") pages.emplace_back();
        else if (!pages.empty()) pages.back().push_back((*it)[1].str());
    }
    return pages;
}

inline bool HasSequence(const std::vector<std::string>& words, const std::vector<std::string>& sequence) {
    return std::search(words.begin(), words.end(), sequence.begin(), sequence.end()) != words.end();
}

}  // namespace ork::testing
