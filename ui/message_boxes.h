// The operator's message boxes: every command that asks or tells goes through this one
// interface, so the window shows real boxes and tests and ork-cli answer them.
#pragma once

#include <string_view>

namespace ork {

// Flags of a box, with the values Windows gives them, so that a Windows build can pass them
// through unchanged.
enum MessageFlag : unsigned {
    kMbOk = 0x0,
    kMbYesNoCancel = 0x3,
    kMbYesNo = 0x4,
    kMbIconError = 0x10,
    kMbIconWarning = 0x30,
    kMbIconInformation = 0x40,
    kMbDefButton2 = 0x100,
    kMbDefButton3 = 0x200,
    kMbTaskModal = 0x2000,
};

enum class MessageAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Texts are UTF-8; "\n" breaks a line. Closing the box answers Cancel (or Ok or No when
    // the box has no Cancel button).
    virtual MessageAnswer Show(std::string_view text, std::string_view caption, unsigned flags) = 0;
};

}  // namespace ork
