#pragma once

#include "documents/frame/CopySource.h"
#include "documents/frame/DocumentKind.h"
#include "documents/frame/DocumentStore.h"
#include "documents/frame/EditorDesign.h"
#include "documents/frame/LineTarget.h"
#include "platform/db/Database.h"
#include "platform/ui/DocumentWindow.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class LinesGrid;
class ToolBar;
} // namespace ui

namespace docframe {

class HeaderBinding;
class SummaryTab;

// The window of a document editor: toolbar with the year list, the tabs (header, lines, summary and
// the kind's own), numbering, save, delete, find, browse, the party list, the lines grid with its
// buttons, the VAT summary, printing and closing. A kind is a DocumentKind plus the few hooks below.
//
// States: Empty (the year shown holds no document; tabs disabled), Browsing (a stored document on
// show), New (a new document not yet saved: only the header tab, the year list disabled, Annulla
// shown). A closed document is a stored one whose closing flag is set: shown, printed, never changed.
class DocumentEditor : public QWidget, public LineTarget, public CopySource, public ui::DocumentWindow {
    Q_OBJECT
public:
    enum class State { Empty, Browsing, New };
    // The toolbar's commands, by their button indices.
    using enum Command;

    ~DocumentEditor() override;

    const DocumentKind& config() const { return m_kind; }
    State state() const { return m_state; }
    bool isClosedDocument() const;
    // The toolbar dispatcher.
    void runCommand(int index);
    // Shows the stored document with that id, its year loaded (the cards' document lists). A new
    // document pending is given up only when the user answers Yes to the Annulla question; false,
    // with nothing changed, on No or when there is no such document.
    bool showDocument(qint64 id) override;
    // Closing from outside (close all, purge): asks nothing, stores or drops the row being typed in
    // the grid, never stores the header. True when the window closed.
    bool closeQuietly();
    // What closing the party list on a row does: the party's data fill the header.
    void chooseParty(qint64 id);

    QWidget* control(const QString& objectName) const;
    QString text(const QString& objectName) const;
    ui::LinesGrid* grid() const { return m_grid; }
    QTabWidget* tabs() const { return m_tabbe; }
    db::Recordset* headerSet() const { return m_data1; }
    db::Recordset* linesSet() const { return m_data2; }
    bool tabAvailable(int tab) const;

    // LineTarget
    qint64 documentId() const override;
    qint64 partyId() const override;
    QString kind() const override { return m_kind.windowClass; }
    QString importKind() const override { return m_kind.importKind; }
    bool inLire() const override;
    bool vatExempt() const override;
    QString priceList() const override;
    QString linesRefusal() const override;
    QString appendLines(const QList<NewLine>& lines) override;
    QString appendLines(const QList<NewLine>& lines, const CopiedLines& copied) override;
    void refreshLines() override;

    // CopySource
    QString copyKind() const override;
    QString windowClass() const override { return m_kind.windowClass; }
    const DocumentKind& sourceKind() const override { return m_kind; }
    qint64 sourceId() const override { return documentId(); }
    int yearShown() const override;
    bool sourceInLire() const override { return inLire(); }
    QString headerText(const QString& control) const override { return text(control); }
    void setHeaderText(const QString& control, const QString& value) override { setText(control, value); }
    db::Recordset& headerRecords() const override { return *m_data1; }

protected:
    DocumentEditor(const DocumentKind& kind, QWidget* parent = nullptr);
    // Builds the window and opens it on the current year; the constructor of each editor calls it last.
    void initialise();

    // Hooks, each with the frame's default.
    virtual void afterBuild() {}                            // extra controls and wiring
    virtual void afterShow() {}                             // after a stored header is shown
    virtual void afterClear() {}                            // after the header is cleared
    virtual void afterNew() {}                              // New has cleared the header
    virtual bool tabOffered(int tab) const { return true; } // for a stored document
    virtual bool checkFirst() { return true; }              // Save: before the date checks
    virtual bool checkAfterDefaults() { return true; }      // Save: after the empty boxes got their defaults
    virtual void onTabEntered(int tab) {}
    virtual bool stockOnClose() const { return false; }
    virtual void postings(qint64 id) {}                // inside the closing transaction
    virtual bool checkBeforeClosing() { return true; } // after the guards, before the question
    virtual bool checkBeforePrint() { return true; }
    // The kind's report files by currency and letterhead; empty: the kind prints by printHook.
    virtual QString reportFile() const;
    virtual void printHook(bool preview) {}
    // Button 13: the kind's copy command when it has one, else closing the document.
    virtual void button13();
    virtual void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    db::Database& database() const { return *m_db; }
    const DocumentStore& store() const { return m_store; }
    void setText(const QString& objectName, const QString& value);
    void setTabAvailable(int tab, bool available);
    void showLineButton(LineButton button, bool visible);
    QWidget* lineButton(LineButton button) const;
    void selectTab(int tab);
    // SalvaRiepilogo: the summary tab (unless `computed`: it was just chosen), then the stored fields.
    // False over five rates, the rows and totals then stored as zeros.
    bool saveSummary(bool computed = false);
    // ChiudiDocumento: guards, question, then closing flag, stock, summary and postings in one transaction.
    void closeDocument();
    // The copy command: question, then the copy dialog by class name with this editor as its source.
    void copyDocument();
    bool numbersFlag(const QString& field) const; // a flag of `Numerazioni`

private:
    void buildControls();
    QWidget* buildToolbar();
    void buildLinesTab(QWidget* page);
    void showCurrencyPicture();           // the picture of the currency selected
    void showClosingPicture(bool closed); // the closing button's picture of an open or closed document
    void open();
    void loadYear(int year);
    void showLastOfYear(int year, bool clearFirst = true);
    void showYear(int year);                     // the year list shows the year, without the year change
    bool writes(const HeaderField& field) const; // Save writes the field now
    void showCurrent();
    void focusHome();                             // the kind's focus box, when it has one
    void clearHeader();
    void setState(State state);
    void applyTabs();
    void onTab(int tab);
    void enableLineButtons(bool enabled);
    void applyLineButtons();
    void pointLines();
    bool headerDiffers() const;
    void onLineButton(LineButton button);

    void newDocument();
    void save();
    void remove();
    void find();
    void move(bool forward);
    void cancelNew();
    bool askToDropNew(); // Annulla's question; Yes ends the new entry's own state
    void partyByNumber();
    void deleteLine();
    void deleteAllLines();
    void addByCode();
    void addExemptionLines();
    void previewOrPrint(bool preview);
    bool customLayouts() const; // `moduli` is set and the kind obeys it: nothing is printed

    const DocumentKind& m_kind;
    db::DatabasePtr m_db;
    DocumentStore m_store;
    LineRules m_rules;
    State m_state = State::Empty;
    bool m_currencyEnabled = false;
    bool m_quiet = false;

    ui::ToolBar* m_toolBar = nullptr;
    QComboBox* m_combo1 = nullptr;
    QTabWidget* m_tabbe = nullptr;
    QList<QWidget*> m_pages;
    QLineEdit* m_text2 = nullptr;
    QLineEdit* m_text3 = nullptr;
    std::unique_ptr<HeaderBinding> m_header;
    ui::LinesGrid* m_grid = nullptr;
    QWidget* m_panel2 = nullptr;
    QHash<int, QToolButton*> m_lineButtons;
    std::unique_ptr<SummaryTab> m_summary; // kinds with a summary
    QLabel* m_currencyPicture = nullptr;

    db::Recordset* m_data1 = nullptr; // headers of the year on show
    db::Recordset* m_data2 = nullptr; // lines of the document on show
    report::ReportControl* m_cri = nullptr;
};

} // namespace docframe
