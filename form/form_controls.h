// The controls of the form's window as a toolkit gives them to the form: each reached by its
// layout name (a control or a menu item), plus the few things the form asks of the window.
// Setting a state from here runs no handler; the form runs its reactions itself.
#pragma once

#include <string>
#include <string_view>

#include "ui/report_view.h"

namespace ork::form {

struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class FormControls {
public:
    virtual ~FormControls() = default;

    // An edit field's text, a spin field's shown text.
    virtual std::string Text(std::string_view name) const = 0;
    virtual void SetText(std::string_view name, std::string_view text) = 0;
    // Controls and menu items; a menu that opens items is enabled as an item of its own.
    virtual bool Enabled(std::string_view name) const = 0;
    virtual void SetEnabled(std::string_view name, bool enabled) = 0;
    virtual void SetVisible(std::string_view name, bool visible) = 0;
    // A check box, a radio button (unchecking may leave its group with none checked), a menu
    // item's check mark.
    virtual bool Checked(std::string_view name) const = 0;
    virtual void SetChecked(std::string_view name, bool checked) = 0;

    virtual ReportView& Report() = 0;  // RichEdit1

    virtual void SetCaption(std::string_view caption) = 0;
    virtual ScreenArea Screen() const = 0;  // the screen the window opens on
    virtual void MoveTo(int left, int top) = 0;
    // Closes the window; the form has agreed to it.
    virtual void Close() = 0;
    // Before a message box: a control that the mouse holds (an arrow of the scroller, which
    // would step again and again behind the box) lets go.
    virtual void LetGoOfPointer() {}
};

}  // namespace ork::form
