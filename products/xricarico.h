#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace products {

// Sets the markup of one price list and reprices that list for every article. The settings window
// names the list (1 to 5) in `Label2` before showing it; the markup starts at 0 and moves by the
// step buttons, never below 0.
class xricarico : public QDialog {
    Q_OBJECT
public:
    explicit xricarico(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;   // the list number
    QLineEdit* Text1 = nullptr; // the markup
    std::array<QPushButton*, 10> scelta{};
    std::array<QPushButton*, 2> bottone{};

    void step(int index);
    void confirm();
};

} // namespace products
