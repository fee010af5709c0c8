#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/rich_report_view.h"
#include "app/qt_form1.h"
#include "link/demo_port.h"
#include "tests/link/fake_host.h"

namespace ork::app {

// Printers whose dialog is always cancelled, and a save dialog likewise: they count.
struct CancelledPrinters final : output::Printers {
    int shown = 0;
    std::unique_ptr<output::PrintJob> Choose() override {
        ++shown;
        return nullptr;
    }
};
struct CancelledSaveDialog final : output::SaveDialog {
    int shown = 0;
    std::optional<std::string> Execute(std::string_view, std::string_view) override {
        ++shown;
        return std::nullopt;
    }
};

// A save dialog in which the operator chose `path`.
struct ChosenSaveDialog final : output::SaveDialog {
    std::string path;
    std::optional<std::string> Execute(std::string_view, std::string_view) override { return path; }
};

// A window on a demo gauge, its message boxes answered by script, created as the program
// creates it.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        form.SetMessageBoxes(boxes);
        form.SetPrinters(printers);
        form.SetSaveDialog(saveDialog);
        form.FormCreate();
    }

    // Shows the window and waits until it takes keyboard input, for the shortcuts.
    void ShowActive() {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < window.RichEdit1->Count(); ++i) lines.push_back(window.RichEdit1->Line(i));
        return lines;
    }

    link::DemoPort gauge{link::DemoGaugeModel()};
    link::ScriptedMessages boxes;
    CancelledPrinters printers;
    CancelledSaveDialog saveDialog;
    QtForm1 window{gauge, false};
    ork::form::TForm1& form = window.Form();
};

}  // namespace ork::app
