#pragma once

#include "platform/ui/RecordForm.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class ToolBar;
}

// The firm's own data, "Anagrafica Azienda": the single row of that table in 29 boxes `Text1` on
// three pages, stored on request ("Salva (Alt-L)"), previewed and printed with the report
// `k4ana.rpt`. Closing the window closes the preview window, whoever opened it.
class anagraficaditta : public QWidget {
    Q_OBJECT
public:
    enum class Page { Anagrafici = 0, Fiscali = 1, Banche = 2 };
    enum class Button { Salva = 0, Anteprima = 2, Stampa = 3, Uscita = 4 };
    static constexpr int boxCount = 29;

    explicit anagraficaditta(QWidget* parent = nullptr);

    // The field of the table each box shows, by the box's index.
    static QString fieldOf(int index);

    db::Recordset* Data1;
    ui::ToolBar* SSPanel2; // the toolbar: buttons `ordinati`
    QTabWidget* Tabbe;
    std::array<QLineEdit*, boxCount> Text1;
    report::ReportControl* cri;

    // Toolbar steps; save() is true when the row was stored.
    bool save();
    void preview();
    void print();
    void runButton(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildAnagraficiPage();
    QWidget* buildFiscaliPage();
    QWidget* buildBanchePage();
    QWidget* buildBankFrame(const QString& caption, int name, int account, int abi, int cab);
    QLabel* caption(const QString& text);
    void load();
    void showPage(Page page, int focusBox);

    ui::RecordForm m_form; // Text1 bound to the row's fields
    bool m_cascaded = false;
};
