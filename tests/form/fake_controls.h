// The form's controls without a toolkit: each control and menu item of the layout tables with
// its state at start, and a record of what the form asked of the window.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "form/form_controls.h"
#include "form/form_layout.h"
#include "ui/memory_report_view.h"

namespace ork::form {

// Keeps one State for each name in the two layout tables, controls and menu items alike, and
// answers the form's calls from it. A name found in neither table throws, so a misspelt control
// fails the test instead of quietly getting a state of its own.
class FakeControls final : public FormControls {
public:
    struct State {
        std::string text;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
    };

    FakeControls() {
        for (const ControlSpec& control : Controls()) {
            State& state = states_[std::string(control.name)];
            state.enabled = control.enabled;
            state.checked = control.checked;
            // The form reads a control through Text, so a spin edit's starting number is held as
            // its decimal text: 5 becomes "5". Other controls start with an empty text.
            if (control.kind == ControlKind::SpinEdit) state.text = std::to_string(control.value);
        }
        for (const MenuSpec& item : Menu()) {
            State& state = states_[std::string(item.name)];
            state.enabled = item.enabled;
            state.visible = item.visible;
            state.checked = item.checked;
        }
    }

    State& operator[](std::string_view name) { return Find<State>(states_, name); }
    const State& operator[](std::string_view name) const { return Find<const State>(states_, name); }

    std::string Text(std::string_view name) const override { return (*this)[name].text; }
    void SetText(std::string_view name, std::string_view text) override { (*this)[name].text = text; }
    bool Enabled(std::string_view name) const override { return (*this)[name].enabled; }
    void SetEnabled(std::string_view name, bool enabled) override { (*this)[name].enabled = enabled; }
    void SetVisible(std::string_view name, bool visible) override { (*this)[name].visible = visible; }
    bool Checked(std::string_view name) const override { return (*this)[name].checked; }
    void SetChecked(std::string_view name, bool checked) override { (*this)[name].checked = checked; }
    ReportView& Report() override { return view; }
    void SetCaption(std::string_view text) override { caption = text; }
    ScreenArea Screen() const override { return screen; }
    void MoveTo(int left, int top) override { movedTo = {left, top}; }
    void Close() override { ++closed; }
    void LetGoOfPointer() override { ++letGo; }

    MemoryReportView view;
    std::string caption;
    ScreenArea screen{0, 0, 1024, 768};
    // Stays at {-1, -1} until MoveTo is called.
    std::pair<int, int> movedTo{-1, -1};
    int closed = 0;
    int letGo = 0;

private:
    // Serves both operator[] overloads: Found is State or const State, so the constness of the map
    // carries over to the reference returned.
    template <class Found, class Map>
    static Found& Find(Map& states, std::string_view name) {
        const auto found = states.find(name);
        // The map's own operator[] would add the missing name; this lookup must not.
        if (found == states.end()) throw std::logic_error("no control " + std::string(name));
        return found->second;
    }

    // The transparent comparison std::less<> lets find take a string_view without building a
    // std::string for each lookup.
    std::map<std::string, State, std::less<>> states_;
};

}  // namespace ork::form
