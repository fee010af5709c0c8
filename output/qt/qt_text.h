// The program's UTF-8 texts as Qt's strings, in one place for every part that uses Qt.
#pragma once

#include <QString>
#include <string_view>

namespace ork {

inline QString QtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace ork
