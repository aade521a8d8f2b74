#pragma once

#include "platform/ui/RecordForm.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace db {
class Recordset;
}

// The settings window "Configurazione": the rows of `configura` (external editor and its path,
// tips at start-up, defaults for new names, Lire per Euro) and `Numerazioni` (the seven document
// counters, the printing and stock switches; the five default markups are shown and changed only
// through the markup window `xricarico`).
//
// The rows are loaded each time the user comes to the window from another one, and when the markup
// window closes; not when one of its own messages closes: a refused save keeps what the user typed.
// "&Salva modifiche" stores both rows in one transaction after the rate and path checks; "&Uscita"
// closes without storing.
//
// The markup window, open over this one, writes the new percentage into `Text4` of its list and
// stores the default markup through `Data2`.
class Confi : public QDialog {
    Q_OBJECT
public:
    enum class Tab { Editor = 0, Varie = 1, Opzioni = 2 };

    explicit Confi(QWidget* parent = nullptr);

    db::Recordset* Data1; // configura
    db::Recordset* Data2; // Numerazioni

    QTabWidget* tabbe;
    // "&Editor"
    std::array<QRadioButton*, 4> opt1;
    QLineEdit* Text2;                 // other editor's name
    QLineEdit* Text1;                 // editor path
    std::array<QPushButton*, 2> sino; // 0 "&Uscita", 1 "&Salva modifiche"
    // "&Varie"
    std::array<QLabel*, 7> Label2;
    std::array<QLineEdit*, 7> Text3; // FT, BO, RF, NC, PR, OR, OC
    QPushButton* azzera;
    std::array<QCheckBox*, 3> Check2; // 0 ci, 1 scarico, 2 moduli (cannot be changed)
    QCheckBox* Check1;                // tips at start-up
    std::array<QPushButton*, 5> ricarico;
    std::array<QLineEdit*, 5> Text4; // default markups, shown only
    // "&Opzioni"
    std::array<QLabel*, 5> Label3;
    std::array<QLineEdit*, 5> Text7; // citta, cap, pr, nazione, euro

    // Copies the two rows into the controls (configura re-read from the database).
    void CaricaConfigurazione();
    // "&Salva modifiche": true when both rows were stored.
    bool save();
    // "A&zzeramento contatori": after the question, all seven counter fields show "0" (not stored).
    void resetCounters();
    // "Listino 1" ... "Listino 5": opens the markup window of the products for list index + 1.
    void openMarkup(int index);
    void showTab(Tab tab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* buildEditorTab();
    QWidget* buildVarieTab();
    QWidget* buildOpzioniTab();
    void bindFields();
    void chooseEditor(int index);
    int chosenEditor() const;

    ui::RecordForm m_configura;   // Data1's fields but the editor choice and the tips box
    ui::RecordForm m_numerazioni; // Data2's counters, switches and markups
    bool m_centred = false;
};
