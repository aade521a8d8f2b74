#pragma once

#include <QDialog>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Recordset;
}

namespace products {

class ListCombo;

// Enters a component by hand ("nuovo", stays open for more) or changes the current one ("vecchio"),
// writing through the families window's component record set.
class immiartfam : public QDialog {
    Q_OBJECT
public:
    explicit immiartfam(QWidget* parent = nullptr);

    // The component record set and the composite article the components belong to.
    void setComponents(db::Recordset* data2, qint64 compositeId);

    std::array<QLineEdit*, 3> Text1{}; // (0) code, (2) quantity; (1) is the description below
    QPlainTextEdit* Text1_1 = nullptr;
    std::array<ListCombo*, 2> combo{}; // (1) unit
    QLineEdit* Text2 = nullptr;        // mode: "nuovo" or "vecchio"
    std::array<QPushButton*, 2> bottone{};

    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Recordset* m_data2 = nullptr;
    qint64 m_compositeId = 0;
    bool m_centred = false;
};

} // namespace products
