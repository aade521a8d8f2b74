#pragma once

#include "documents/pickers/PickerLines.h"
#include "platform/db/Database.h"

#include <QDialog>
#include <QMap>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace db {
class Recordset;
}
namespace ui {
class ListReadAside;
class RecordsetModel;
class ToolBar;
} // namespace ui

namespace pickers {

// The article picker: the articles that are not composite, sorted by code or description, found by
// code (or bar code) and by description; each confirm appends the current article to the caller's
// document as one line, and the picker stays open for the next one.
class Selezionaartixdocu : public QDialog {
    Q_OBJECT
public:
    // The command strip's buttons (`ordinati`).
    enum Command { Confirm = 0, Close = 1, SortByDescription = 2, SearchByDescription = 3, SortByCode = 5 };

    explicit Selezionaartixdocu(QWidget* parent = nullptr);

    // The caller hands over its document: price list, window name and currency go into the hidden
    // boxes, the target receives the lines.
    void setTarget(docframe::LineTarget& target);

    QLineEdit* Text1 = nullptr; // listino
    QLineEdit* Text2 = nullptr; // nome documento
    QLineEdit* Text3 = nullptr; // lireeuro
    QCheckBox* Check1 = nullptr;
    ui::ToolBar* ordinati = nullptr;
    QMap<int, QToolButton*> Opzioni;
    QTableView* grid = nullptr;

    db::Recordset* list() const { return Data1; }
    void run(int command);
    void searchByCode();

    // Adds the list the picker of the documents' lines opens on to the main window's warm-up.
    static void warmUpList();

protected:
    // What the composite picker changes.
    struct Design {
        const char* caption;
        const char* listCaption;
        bool composite;
    };
    Selezionaartixdocu(const Design& design, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

    enum class Source { ByCode, ByDescription, Containing };
    // The articles (composite or simple) in code order, as the picker opens.
    static QString sourceByCode(bool composite);
    // Has the list read the articles of `source` aside (the window answers meanwhile).
    void setSource(Source source, const QString& text = {});
    // Runs `step` on the list's rows: at once, or once the list under way is read.
    void whenRead(std::function<void()> step);
    // Whether the list may hold articles: it does, or it is still being read.
    bool mayHoldRows() const;
    virtual void searchByDescription();
    virtual void confirm();
    virtual void sort(Source source);
    // Makes current the first row, in the list's order, whose sorted column starts with the text.
    void findTyped(const QString& typed);
    // Puts the keys in the list, on its current row.
    void focusList();
    // A confirm's request as the hidden boxes say it.
    PickRequest request() const;
    // Appends the current article's lines for the request; reports a refusal.
    void addCurrent(const PickRequest& request);
    QVBoxLayout* body() const { return m_body; }
    ui::RecordsetModel* model() const { return m_model; }
    QWidget* strip() const;
    db::Database& database() const { return *m_db; }
    db::DatabasePtr databasePtr() const { return m_db; }

    db::Recordset* Data1 = nullptr;

private:
    void buildControls();
    void fitToColumns();

    Design m_design;
    db::DatabasePtr m_db;
    docframe::LineTarget* m_target = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    ui::ListReadAside* m_reader = nullptr;
    QVBoxLayout* m_body = nullptr;
    bool m_shown = false;
    QMetaObject::Connection m_firstRows; // until the first rows come, to fit the width to them
    QString m_sortField; // the column the list is sorted by
};

} // namespace pickers
