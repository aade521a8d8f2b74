#pragma once

#include "platform/db/Database.h"

#include <QDialog>
#include <QHash>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Recordset;
}
namespace ui {
class ListReadAside;
class PickList;
class RecordsetModel;
}

namespace docframe {
struct DocumentKind;
}

namespace orders {

struct CopyKind;

// "Crea nuovo Documento da uno esistente": a new quote or supplier order from the one its window
// shows (the running docframe::copySource()), for a customer or supplier chosen here. The caller
// writes the kind into `Text1` before the dialog shows; the kind selects the party list.
class CopiaPreventivo : public QDialog {
    Q_OBJECT
public:
    explicit CopiaPreventivo(QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr; // the kind: "Preventivo" or "Ordine a Fornitore"
    QLabel* Label2 = nullptr;   // the chosen party's id
    std::array<QPushButton*, 2> bottone{};

    db::Recordset* list() const { return Data1; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void activate();
    void keepShownTextOverRows();
    void choose(int row);
    void confirm();
    // The chosen party's row by lower-case field name; empty unless the box shows the name of the
    // row chosen from the list.
    QHash<QString, QVariant> chosenParty() const;

    db::DatabasePtr m_db;
    db::Recordset* Data1 = nullptr; // the party list
    ui::ListReadAside* m_reader = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    QHash<QString, QLabel*> m_labels;
    QHash<QString, ui::PickList*> m_lists;
    const CopyKind* m_kind = nullptr; // nullptr: a kind without a list, confirm does nothing
    const docframe::DocumentKind* m_document = nullptr; // the caller's kind
    ui::PickList* m_list = nullptr;
    qint64 m_partyId = -1;
    QString m_partyName;
    bool m_activated = false;
};

} // namespace orders
