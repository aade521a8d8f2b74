#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// The about box: the project's name, its version and the components it is built on. Nothing in it
// has an effect but closing.
class pexilo : public QDialog {
    Q_OBJECT
public:
    explicit pexilo(QWidget* parent = nullptr);

    QLabel* Label4 = nullptr;
    QFrame* SSPanel2 = nullptr;
    QFrame* SSPanel3 = nullptr;
    std::array<QLabel*, 2> Label3{};
    std::array<QCheckBox*, 6> SSCheck1{};
    QFrame* SSFrame1 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* SSCommand1 = nullptr;

private:
    void buildControls();
};
