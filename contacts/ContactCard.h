#pragma once

#include "contacts/CardDocuments.h"
#include "platform/db/Database.h"
#include "platform/ui/RecordForm.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class ToolBar;
}

namespace contacts {

class CardDocumentPage;

// A text a card puts into an empty box: on New, and again before Save stores the row.
struct EmptyDefault {
    QString field;
    QString text;
};

// What tells the customer card from the supplier card.
struct CardConfig {
    QString caption;     // "Gestione Clienti"
    QString noun;        // "Cliente": every message names the record with it
    QString table;       // "clienti"
    QString keyField;    // "id cliente"
    QString source;      // the record set of every row in name order
    QString tabsName;    // objectName of the tab control
    QString modeBoxName; // objectName of the hidden mode box
    QString reportFile;
    QString formulaPrefix;    // "{clienti.id cliente}="
    int firstDocumentTab = 2; // tabs from here on cannot be chosen during New
    // Fields whose empty box asks "Dati anagrafici incompleti ! Salvo ugualmente ?".
    QStringList requiredForComplete;
    // The field holding a date of birth to check, empty when the card has none.
    QString birthDateField;
    QList<EmptyDefault> emptyDefaults;
    QString dateTip; // the tool tip of the date button `ladata(0)`
};

// The pattern of a master-data card: one record at a time in name order, New / Save / Delete /
// Find by name / Previous / Following / Preview / Print / Exit / Annulla / Find by number on the
// toolbar `ordinati`, the mode "old"/"new" in a hidden box, the tabs with the record buttons
// working on the first tab only. A card class builds its tabs and binds its fields; everything
// else is here.
class ContactCard : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Old, New };
    enum Button {
        New = 0,
        Save,
        Delete,
        Find,
        Previous,
        Following,
        Preview,
        Print,
        Exit,
        Annulla,
        FindNumber
    };

    Mode mode() const { return m_mode; }
    db::Recordset& records() const { return *m_data1; }
    // Moves the card to the record with this id and shows it; an unsaved new entry ends first.
    // False when no such record is listed.
    bool showById(qint64 id);
    // Runs a toolbar command as its button does.
    void command(int index);

protected:
    ContactCard(CardConfig config, QWidget* parent = nullptr);
    // Builds the tabs and binds the fields; called once by the card's constructor, then load().
    void finishSetup();

    // A tab page with a grid layout, added to the tab control.
    QWidget* addTab(const QString& caption);
    // A tab listing the shown party's documents of one kind, read again each time it is chosen.
    CardDocumentPage* addDocumentTab(const CardDocumentList& list);
    // A line edit bound to a field.
    QLineEdit* box(const QString& name, const QString& field, int maxLength,
                   ui::KeyFilter filter = ui::KeyFilter::Free, const QString& nullText = {});
    // The several-line notes box bound to a field, limited to maxLength characters.
    QPlainTextEdit* notesBox(const QString& name, const QString& field, int maxLength);
    void bind(const ui::BoundField& field) { m_form.bind(field); }
    // A labelled row of controls in a page's or frame's grid layout.
    static void addRow(QWidget* container, const QString& label, const QList<QWidget*>& controls);
    // A titled frame with a grid layout, placed as the next row of the page.
    static QWidget* addFrame(QWidget* page, const QString& title);
    QWidget* control(const QString& field) const { return m_form.control(field); }
    // The document tab on show, or nullptr.
    CardDocumentPage* documentPage() const;
    QWidget* findNumberButton() const;
    QTabWidget* tabs() const { return m_tabs; }
    db::DatabasePtr database() const { return m_db; }

    // Hooks: the record was shown or the boxes emptied; the focus for the second tab.
    virtual void afterShow() {}
    virtual QWidget* secondTabFocus() const = 0;
    // Makes tab 0 current (running the tab rule when another tab was current).
    void selectFirstTab();
    void restoreColours();

    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolBar();
    void load();
    void setMode(Mode mode);
    bool hasRecords() const;
    void show();  // MostraX
    void clear(); // PulisciX
    void focusName();
    void onTabChanged(int index);
    void onActivated();
    // The date button: on a document tab, the date dialog in the tab's mode, then the list from
    // the chosen date on.
    void chooseDate();
    // The document tab on show lists the shown party's documents, with the date in force.
    void selectDocuments();
    QString nameText() const;
    qint64 shownId() const;
    // The shown record was deleted elsewhere: tells the user and shows the first record. True then.
    bool recoverFromDeleted();
    void reread(); // the record set again, its first row shown, or the empty card

    void doNew();
    void doSave();
    void doDelete();
    void doFind();
    void doMove(bool forward);
    void doPreview(bool print);
    void doAnnulla();
    void doFindNumber();

    CardConfig m_config;
    db::DatabasePtr m_db;
    db::Recordset* m_data1 = nullptr; // every record in name order
    db::Recordset* m_check = nullptr; // Save's duplicate searches
    report::ReportControl* m_cri = nullptr;
    ui::RecordForm m_form;
    ui::ToolBar* m_toolbar = nullptr;
    QToolButton* m_findNumber = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_modeBox = nullptr;
    QLineEdit* m_text3 = nullptr;    // the date in force on a document tab; the tab rule empties it
    QToolButton* m_ladata = nullptr; // the date button `ladata(0)`
    Mode m_mode = Mode::Old;
    bool m_entered = false; // the card was active once: later activations leave the focus alone
};

} // namespace contacts
