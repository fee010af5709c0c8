// The connection check's window below any toolkit: the check's steps a line each with its
// state, what each found and what to do, the verdict and its cure set apart at the end; a
// test read of file 0 (nothing erased, nothing kept); the check made again after a cable is
// plugged in; the whole text copied for support. A toolkit's window builds the controls from
// the check layout, forwards their events here by handler name and gives the form its controls.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "check/connection_check.h"
#include "form/dialog_layout.h"
#include "form/form_layout.h"  // kCheckCaption

namespace ork::form {

const DialogLayout& CheckLayout();

// What the check form asks of its window's controls. Setting a state runs no handler.
class CheckControls {
public:
    virtual ~CheckControls() = default;
    virtual void SetText(std::string_view text) = 0;  // the check's text, lines ended by '\n'
    virtual void SetEnabled(std::string_view name, bool enabled) = 0;
    virtual void CopyToClipboard(std::string_view text) = 0;
    virtual void Close() = 0;
};

// The check's report as the window shows it, under `heading`.
std::string CheckText(const check::CheckReport& report, std::string_view heading);

class CheckForm {
public:
    struct Services {
        std::function<check::CheckReport()> check;   // the check of this computer, as chosen now
        std::function<check::ReadOutcome()> testRead;  // file 0 read through the program's link
        std::string heading;                          // the program and its version
    };
    CheckForm(CheckControls& controls, Services services);

    // Runs a handler by the name the check layout gives it; false for an unknown name.
    bool Handle(std::string_view handler);

    void FormShow();  // makes the check
    void ReadButtonClick();
    void AgainButtonClick();
    void CopyButtonClick();
    void CloseButtonClick();
    // Asked when the window is to close: never during the test read.
    bool MayClose() const { return !reading_; }

    const std::string& text() const { return text_; }

private:
    void Show(const check::CheckReport& report);

    CheckControls& controls_;
    Services services_;
    std::string text_;
    bool reading_ = false;
};

}  // namespace ork::form
