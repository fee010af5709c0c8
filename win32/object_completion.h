// "Описание" offers the objects that have norms as it is typed: the system's own completion
// (a list under the field) over the names it is given.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct IAutoComplete2;

namespace ork::win32 {

class ObjectCompletion {
public:
    ObjectCompletion() = default;
    ~ObjectCompletion();
    ObjectCompletion(const ObjectCompletion&) = delete;
    ObjectCompletion& operator=(const ObjectCompletion&) = delete;

    // Offers `names` (UTF-8) under `edit` from now on; false when the system has no completion.
    bool Offer(HWND edit, const std::vector<std::string>& names);

private:
    class Names;
    IAutoComplete2* completion_ = nullptr;
    Names* names_ = nullptr;
    bool comStarted_ = false;
};

}  // namespace ork::win32
