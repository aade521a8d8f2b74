#pragma once

#include "platform/db/RowEdit.h"

#include <QDialog>
#include <array>
#include <functional>

class QLineEdit;
class QToolButton;
class QPushButton;

namespace contacts {

// The address-book entry "Aggiunta / Modifica Nominativo": adds other names and changes the address
// and telephone data of the address book's current entry, writing through the address book's record
// set. The caller sets the mode box `Text1` ("new" or "old") and, in "old", the eleven fields.
class datirubrica : public QDialog {
    Q_OBJECT
public:
    explicit datirubrica(QWidget* parent = nullptr);

    // The record set written to and how the address book reads its list again.
    void setTarget(db::Recordset* records, std::function<void()> reread);

    QLineEdit* Text1 = nullptr; // the mode: "new" or "old"
    std::array<QLineEdit*, 11> testo{};
    std::array<QToolButton*, 2> Command3d1{};
    QPushButton* SSCommand1 = nullptr;

    void save();
    void leave();
    void defaults();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void write(db::RowEdit::Kind kind);

    db::Recordset* m_records = nullptr;
    std::function<void()> m_reread;
};

} // namespace contacts
