#pragma once

#include "documents/frame/EditorDesign.h"
#include "documents/frame/EditorHooks.h"
#include "documents/frame/LinesTab.h"
#include "documents/frame/ShownDocument.h"
#include "platform/ui/DocumentWindow.h"

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace report {
class ReportControl;
}
namespace ui {
class ToolBar;
} // namespace ui

namespace docframe {

class SummaryTab;

// The window of a document editor: the toolbar's commands with the year list, the tabs and the flow
// between the parts: the header (HeaderBinding), the lines (LinesTab), the VAT summary (SummaryTab),
// numbering, saving, deleting, finding, browsing, printing and closing. A kind is a DocumentKind plus
// the few hooks it overrides (EditorHooks).
//
// With no document the tabs are disabled; a new document offers only the header tab, the year list
// disabled and Annulla shown; a closed document is shown and printed, never changed.
class DocumentEditor : public QWidget, public ShownDocument, public EditorHooks, public ui::DocumentWindow {
    Q_OBJECT
public:
    // The toolbar's commands, by their button indices.
    using enum Command;

    ~DocumentEditor() override;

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

    QTabWidget* tabs() const { return m_tabbe; }
    bool tabAvailable(int tab) const;

protected:
    DocumentEditor(const DocumentKind& kind, QWidget* parent = nullptr);
    // Builds the window and opens it on the current year; the constructor of each editor calls it last.
    void initialise();

    // The kind's report files by currency and letterhead; empty: the kind prints by printHook.
    virtual QString reportFile() const;
    // Button 13: the kind's copy command when it has one, else closing the document.
    virtual void button13();
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void setTabAvailable(int tab, bool available);
    void showLineButton(LineButton button, bool visible);
    QWidget* lineButton(LineButton button) const;
    void selectTab(int tab);
    // ChiudiDocumento: guards, question, then closing flag, stock, summary and postings in one transaction.
    void closeDocument();
    // The copy command: question, then the copy dialog by class name with this editor as its source.
    void copyDocument();

private:
    void buildControls();
    QWidget* buildToolbar();
    void showCurrencyPicture();           // the picture of the currency selected
    void showClosingPicture(bool closed); // the closing button's picture of an open or closed document
    void open();
    void loadYear(int year);
    void showLastOfYear(int year, bool clearFirst = true);
    void showYear(int year);                     // the year list shows the year, without the year change
    bool writes(const HeaderField& field) const; // Save writes the field now
    void showCurrent();
    void focusHome(); // the kind's focus box, when it has one
    void clearHeader();
    void setState(State state);
    void applyTabs();
    void onTab(int tab);
    // SalvaRiepilogo: the summary tab (unless `computed`: it was just chosen), then the stored fields.
    // False over five rates, the rows and totals then stored as zeros.
    bool saveSummary(bool computed = false);
    bool headerDiffers() const;

    void newDocument();
    void save();
    void remove();
    void find();
    void move(bool forward);
    void cancelNew();
    bool askToDropNew(); // Annulla's question; Yes ends the new entry's own state
    void partyByNumber();
    void previewOrPrint(bool preview);
    bool customLayouts() const; // `moduli` is set and the kind obeys it: nothing is printed

    bool m_currencyEnabled = false;
    ui::ToolBar* m_toolBar = nullptr;
    QTabWidget* m_tabbe = nullptr;
    QLineEdit* m_text3 = nullptr;
    std::unique_ptr<SummaryTab> m_summary; // kinds with a summary
    QLabel* m_currencyPicture = nullptr;
    report::ReportControl* m_cri = nullptr;
    // The lines tab's cell a print or preview started from, while the totals it showed are in front:
    // coming back to the lines puts the cursor there again.
    LineCell m_linesReturn;
};

} // namespace docframe
