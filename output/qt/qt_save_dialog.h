#pragma once

#include <QWidget>

#include "output/results_files.h"

namespace ork::output {

// The save dialog: the title and filter given, the first filter entry selected, no default
// extension and no overwrite question of its own (the save command asks).
class QtSaveDialog final : public SaveDialog {
public:
    // `scaled`: the owner follows the desktop's pixel density, and the dialog takes its font.
    explicit QtSaveDialog(QWidget* owner, bool scaled = false) : owner_(owner), scaled_(scaled) {}
    std::optional<std::string> Execute(std::string_view title, std::string_view filter) override;
    std::optional<Choice> Choose(std::string_view title, std::string_view filter) override;

private:
    QWidget* owner_;
    bool scaled_;
};

// "Results|*.txt|All files|*.*" as Qt writes it: "Results (*.txt);;All files (*.*)"; a name
// that shows its pattern keeps it once.
QString QtFilter(std::string_view filter);

}  // namespace ork::output
