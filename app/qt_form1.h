// Form1 in Qt: the widgets and menu built from the form's tables, their events forwarded to
// the form's handlers, and the controls interface the form works through.
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/responsive_port.h"
#include "form/form_controls.h"
#include "form/tform1.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace ork::app {

class RichReportView;
class QtArchiveWindow;
class QtMessageBoxes;

class QtForm1 final : public QMainWindow, private form::FormControls {
    Q_OBJECT

public:
    // `port` is the link every exchange goes through; `demo` marks the caption.
    QtForm1(link::DevicePort& port, bool demo, QWidget* parent = nullptr);
    ~QtForm1() override;

    form::TForm1& Form() { return form_; }
    // Opens the archive window on the reads kept in `folder` (made at the first call).
    void ShowArchive(const std::filesystem::path& folder);
    QtArchiveWindow* archiveWindow() const { return archive_.get(); }
    // Opens the connection check's window and waits until it is closed.
    void ShowCheck();
    // Opens the norms window of the object a description names and waits until it is closed;
    // `keep` keeps what OK takes.
    // The laboratory and its registers, kept in `folder`, in a window of their own until closed.
    void ShowRegisters(const std::filesystem::path& folder);
    // The scheme of points of the object a description names, its norms kept in `folder`.
    void ShowScheme(const std::string& description, const std::filesystem::path& folder);
    void ShowNorms(const std::string& description,
                   std::function<std::optional<std::string>(const gauge::ObjectNorms&)> keep);
    // The objects "Описание" offers as it is typed.
    void OfferObjects(const std::vector<std::string>& objects);

    // Controls, under their layout names.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    RichReportView* RichEdit1;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QScrollBar* ScrollBar1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QSpinBox* CSpinEdit1;

    // The menu.
    QMenu* MFile;
    QAction* MRead;
    QAction* MReadAll;
    QAction* MPrint;
    QAction* MSave;
    QMenu* MErase;
    QAction* MEraseSelected;
    QAction* MEraseAll;
    QAction* N5;
    QAction* MExit;
    QMenu* MSettings;
    QAction* MUseIni;
    QAction* MSaveIni;
    QAction* MDelIni;
    QAction* M42;
    QAction* MConnection;
    QMenu* MHelp;
    QAction* MAbout;
    QAction* MContacts;
    QAction* MCheck;
    QAction* MNorms;
    QAction* MRegisters;
    QAction* MScheme;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void WireHandlers();
    void FitFrameToLayout();
    QObject* Named(std::string_view name) const;

    // The controls as the form reaches them.
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    bool Enabled(std::string_view name) const override;
    void SetEnabled(std::string_view name, bool enabled) override;
    void SetVisible(std::string_view name, bool visible) override;
    bool Checked(std::string_view name) const override;
    void SetChecked(std::string_view name, bool checked) override;
    ReportView& Report() override;
    void SetCaption(std::string_view caption) override;
    form::ScreenArea Screen() const override;
    void MoveTo(int left, int top) override;
    void Close() override { close(); }
    void LetGoOfPointer() override;

    std::vector<std::string> offeredObjects_;  // what "Описание" offers
    std::unique_ptr<QtMessageBoxes> ownBoxes_;
    std::unique_ptr<ChoiceDialog> ownChoices_;
    std::unique_ptr<output::Printers> ownPrinters_;
    std::unique_ptr<output::SaveDialog> ownSaveDialog_;
    ResponsivePort port_;
    form::TForm1 form_;
    std::unique_ptr<QtArchiveWindow> archive_;
    std::map<std::string, QObject*, std::less<>> named_;  // controls and menu items by name
    bool sizedToFrame_ = false;
    bool scrollerPressed_ = false;  // the mouse holds the scroller's arrow down
};

}  // namespace ork::app
