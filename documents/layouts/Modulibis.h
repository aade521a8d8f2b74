#pragma once

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace db {
class Recordset;
}
namespace ui {
class RecordsetModel;
class ToolBar;
} // namespace ui

namespace layouts {

struct LayoutDocument;

// The print-layout editor "MODULI stampa documenti": one of the four documents' layouts in a
// read-only grid; a voice's box, font and size edited in the frame below and stored at once; the
// printer offsets stored, and the voices never placed removed, whenever the user changes document
// or leaves with Uscita. Voices come from the document's catalog through the voice picker, and the
// preview draws the stored boxes on a sheet.
//
// States: Browsing (grid and commands usable, frame disabled) and Editing (frame enabled, grid
// disabled; every other command answers "Completare prima l'operazione corrente !").
class Modulibis : public QDialog {
    Q_OBJECT
public:
    // The toolbar buttons `ordinati(i)` by index.
    enum class Button { DdT = 10, Fattura = 11, FatturaImmediata = 0, Ricevuta = 12, Exit = 21 };
    enum class Mode { Browsing, Editing };

    explicit Modulibis(QWidget* parent = nullptr);

    // Runs the editor; a layouts file without one of its tables has been reported and the window
    // does not open.
    int exec() override;

    Mode mode() const { return m_mode; }
    const LayoutDocument& document() const { return *m_document; }
    db::Recordset* recordset() const { return m_data1; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildFrame();
    bool load();
    void setMode(Mode mode);

    void onToolBar(int index);
    bool refusedWhileEditing();
    bool offsetsValid();
    bool saveLayout();
    void showDocument(const LayoutDocument& document);
    void changeDocument(const LayoutDocument& document);
    void exitEditor();
    void addEuroTotal();
    void pickVoices();
    void deleteAll();
    void preview();
    void deleteSelected();
    void startEdit();
    void chooseFont();
    void confirmEdit();
    void cancelEdit();
    void showCount();
    bool reportDbError(const std::exception& error);

    Mode m_mode = Mode::Browsing;
    const LayoutDocument* m_document = nullptr;
    bool m_loaded = false;

    ui::ToolBar* m_ordinati = nullptr;
    QToolButton* m_mio = nullptr;
    QLabel* m_label3 = nullptr;
    QLineEdit* m_text3 = nullptr;
    QList<QLineEdit*> m_text1;    // 0 document, 1 offset from the top, 2 from the left
    QList<QPushButton*> m_scelta; // 0 voices, 1 delete all, 2 preview, 3 delete voice
    QTableView* m_grid = nullptr;
    QGroupBox* m_frame = nullptr;
    QList<QLineEdit*> m_text2;     // 0-3 box, 4 font, 5 size, 6 voice
    QList<QPushButton*> m_bottone; // 0 confirm, 1 font, 2 cancel

    db::Recordset* m_data1 = nullptr;
    db::Recordset* m_data2 = nullptr;
    ui::RecordsetModel* m_model = nullptr;
};

} // namespace layouts
