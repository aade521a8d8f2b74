#pragma once

#include "platform/ui/RecordForm.h"
#include "tables/LookupTableConfig.h"

#include <QList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class RecordsetModel;
class ToolBar;
} // namespace ui

namespace tables {

// The window of a lookup table: a toolbar (New, Modify, Delete, Preview, Print, Exit), an edit frame
// with the table's fields and Save/Cancel, and a read-only grid over the whole table. Each of the
// eleven tables is a subclass that hands over its configuration.
//
// States: Browsing (frame disabled, grid enabled), Adding and Modifying (frame enabled, grid
// disabled; only Exit acts on the toolbar). setMode() alone enables and disables the controls; every
// command reads the mode. The hidden mode marker `Text2` reads "", "new" or "old".
class LookupTableWindow : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Browsing, Adding, Modifying };

    // The toolbar buttons `bottone(i)` by index.
    enum class Button { Delete = 0, Print = 1, Exit = 2, Preview = 3, New = 4, Modify = 5 };

    const LookupTableConfig& config() const { return m_config; }
    Mode mode() const { return m_mode; }
    db::Recordset* recordset() const { return m_data1; }

protected:
    explicit LookupTableWindow(LookupTableConfig config, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    QLineEdit* field(int index) const { return m_text1.at(index); }

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildFrame();
    void buildGrid();
    void load();

    void onToolBar(int index);
    void newEntry();
    void modify();
    void save();
    void cancel();
    void deleteEntry();
    void previewReport();
    void printReport();

    bool browsingWithRows() const;
    bool isDuplicate(const QString& typed);
    void setMode(Mode mode);
    void backToBrowsing();
    void paintFields(const QColor& colour);

    LookupTableConfig m_config;
    Mode m_mode = Mode::Browsing;
    QString m_keyBeforeModify; // the checked field's value in the row being modified

    ui::ToolBar* m_toolBar = nullptr;
    QGroupBox* m_frame = nullptr;
    QList<QLabel*> m_label1;
    QList<QLineEdit*> m_text1;
    ui::RecordForm m_form;            // m_text1 bound to the table's columns
    QList<QToolButton*> m_command3d1; // 0 Cancel, 1 Save
    QLineEdit* m_text2 = nullptr;
    QTableView* m_grid = nullptr;

    db::Recordset* m_data1 = nullptr;
    db::Recordset* m_data2 = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    report::ReportControl* m_cri = nullptr;
};

} // namespace tables
