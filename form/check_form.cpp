/*
 * Shows the outcome of a check as text, and on request adds a test read of file 0 to it. Each
 * report, whether from the first showing, a repeated check or a test read, goes through Show,
 * which turns it into text with CheckText, keeps that text for copying and hands it to the
 * controls. The window's events arrive by handler name through Handle. While a test read runs,
 * reading_ turns away a second read, a repeated check and closing.
 */
#include "form/check_form.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ork::form {

namespace {

using enum DialogControlKind;

constexpr std::array kControls = std::to_array<DialogControlSpec>({
    {"CheckText", Text, 8, 8, 584, 348, "", 0, true, "", kWidens | kDeepens},
    {"ReadButton", Button, 8, 364, 170, 25, "&Пробное чтение файла 0", 1, true, "ReadButtonClick", kKeepsBottom},
    {"AgainButton", Button, 184, 364, 130, 25, "Проверить &снова", 2, true, "AgainButtonClick", kKeepsBottom},
    {"CopyButton", Button, 320, 364, 110, 25, "&Копировать", 3, true, "CopyButtonClick", kKeepsBottom},
    {"CloseButton", Button, 492, 364, 100, 25, "&Закрыть", 4, true, "CloseButtonClick", kKeepsBottom | kKeepsRight},
});

// The numbers keep a margin of 8: the text and the close button both end at 592 of 600 (8 + 584,
// 492 + 100), the buttons at 389 of 397 (364 + 25).
constexpr DialogLayout kLayout{kCheckCaption, 600, 397, kControls};

// These must be the names in kControls, since SetEnabled finds a button by name.
constexpr std::array kButtons = {"ReadButton", "AgainButton", "CopyButton", "CloseButton"};

std::string_view StateOf(check::CheckLine::Status status) {
    switch (status) {
        case check::CheckLine::Status::Ok: return "в порядке";
        case check::CheckLine::Status::Problem: return "неполадка";
        case check::CheckLine::Status::Note: return "к сведению";
    }
    return {};
}

using Handler = void (CheckForm::*)();

Handler FindHandler(std::string_view name) {
    // The names must equal the handler strings in kControls; one not found here makes Handle
    // return false.
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"ReadButtonClick", &CheckForm::ReadButtonClick},
        {"AgainButtonClick", &CheckForm::AgainButtonClick},
        {"CopyButtonClick", &CheckForm::CopyButtonClick},
        {"CloseButtonClick", &CheckForm::CloseButtonClick},
    };
    const auto found = std::ranges::find(kHandlers, name, &std::pair<std::string_view, Handler>::first);
    return found != std::end(kHandlers) ? found->second : nullptr;
}

}  // namespace

const DialogLayout& CheckLayout() { return kLayout; }

std::string CheckText(const check::CheckReport& report, std::string_view heading) {
    std::string text = std::string(heading) + "\n\n";
    for (const check::CheckLine& line : report.lines) {
        if (line.step == "Итог") continue;  // the verdict comes last, set apart
        text += line.step + ": " + std::string(StateOf(line.status)) + "\n    " + line.finding + "\n";
        if (line.status == check::CheckLine::Status::Problem && !line.advice.empty()) {
            text += "    Что сделать: " + line.advice + "\n";
        }
    }
    text += "\n";
    if (report.ok()) {
        // An ok report claims that the device answers only if it holds a line for this step; a
        // check without the read ends in the shorter verdict.
        const bool answered = std::ranges::any_of(report.lines, [](const check::CheckLine& l) { return l.step == "Чтение файла 0"; });
        text += answered ? "Итог: всё в порядке, прибор отвечает\n" : "Итог: всё в порядке\n";
    } else {
        text += "Итог: " + report.what + "\n";
        if (!report.cure.empty()) text += "Что сделать: " + report.cure + "\n";
    }
    return check::WithoutCommandLineHints(text);
}

CheckForm::CheckForm(CheckControls& controls, Services services) : controls_(controls), services_(std::move(services)) {}

bool CheckForm::Handle(std::string_view handler) {
    const Handler run = FindHandler(handler);
    if (run == nullptr) return false;
    (this->*run)();
    return true;
}

void CheckForm::Show(const check::CheckReport& report) {
    text_ = CheckText(report, services_.heading);
    controls_.SetText(text_);
}

void CheckForm::FormShow() { Show(services_.check()); }

void CheckForm::AgainButtonClick() {
    if (!reading_) Show(services_.check());
}

void CheckForm::ReadButtonClick() {
    if (reading_) return;
    // The buttons wait for the read, and the window stays open, whatever becomes of it.
    struct Reading {
        CheckForm& form;
        explicit Reading(CheckForm& f) : form(f) {
            form.reading_ = true;
            for (const char* button : kButtons) form.controls_.SetEnabled(button, false);
        }
        // Runs on an exception from the check or the read too, so the buttons come back either
        // way.
        ~Reading() {
            form.reading_ = false;
            for (const char* button : kButtons) form.controls_.SetEnabled(button, true);
        }
    } reading{*this};
    // The progress line stays out of text_, so it is neither copied nor carried into the next
    // report.
    controls_.SetText(text_ + "\nПробное чтение файла 0: идёт...\n");
    check::CheckReport report = services_.check();
    check::AddReadOutcome(report, services_.testRead());
    Show(report);
}

void CheckForm::CopyButtonClick() { controls_.CopyToClipboard(text_); }

void CheckForm::CloseButtonClick() {
    // The form must outlive the read, because Reading still uses it and its controls at the end.
    if (!reading_) controls_.Close();
}

}  // namespace ork::form
