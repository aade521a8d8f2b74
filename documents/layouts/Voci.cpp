/*
 * Lists the catalog of one document in a grid and copies the accepted entry into the caller's
 * layout. The accept button and a double click both lead to acceptVoice(), which takes the
 * catalog's current row, searches the layout for the same voice, and then either refuses it or
 * appends a row with default settings. The layout record set is shared with the caller, so its
 * rows and its current row change there too while the dialog stays open.
 */
#include "documents/layouts/Voci.h"

#include "documents/layouts/LayoutDocuments.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace layouts {

// The document is kept as a reference and the layout as a plain pointer, so both must outlive the
// dialog.
Voci::Voci(const LayoutDocument& document, db::Recordset* layout, std::function<void(int)> countChanged,
           QWidget* parent)
    : QDialog(parent), m_document(document), m_layout(layout), m_countChanged(std::move(countChanged)) {
    setObjectName(QStringLiteral("Voci"));
    setWindowTitle(QStringLiteral("Voci nella tabella"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* column = new QVBoxLayout(this);
    m_ordinati = new ui::ToolBar(this);
    m_ordinati->setObjectName(QStringLiteral("SSPanel1"));
    m_ordinati->addButton(int(Button::Accept), ui::icon(QStringLiteral("ok")),
                          QStringLiteral("Accetta il dato (Alt-O)"));
    m_ordinati->addButton(int(Button::Exit), ui::icon(QStringLiteral("exit")),
                          QStringLiteral("Uscita  (Alt-U)"));
    m_ordinati->addStretch();
    // The toolbar reports the index given to addButton(), here the enum value itself; an index
    // other than Accept closes the dialog.
    connect(m_ordinati, &ui::ToolBar::clicked, this, [this](int index) {
        if (Button(index) == Button::Accept)
            acceptVoice();
        else
            close();
    });
    column->addWidget(m_ordinati);

    m_label1 = new QLabel(m_document.name, this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setTextFormat(Qt::PlainText);
    column->addWidget(m_label1);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(m_grid);

    m_data1 = new db::Recordset(m_layout->databasePtr(), m_document.catalog, {}, this);
    m_model = new ui::RecordsetModel(
        m_data1,
        {{.field = QStringLiteral("voce"), .title = QStringLiteral("Voce")},
         {.field = QStringLiteral("corrispondenza"),
          .title = QStringLiteral("corrispondenza"),
          .hidden = true},
         {.field = QStringLiteral("lerighe"), .title = QStringLiteral("lerighe"), .hidden = true}},
        this);
    ui::bindGrid(m_grid, m_model);
    // A double click first makes its row the current one, then accepts it.
    connect(m_grid, &QTableView::doubleClicked, this, &Voci::acceptVoice);
    m_grid->setFocus(); // the arrow keys choose the voice to accept
    resize(242, 397);
}

int Voci::exec() {
    ui::centreOnScreen(this);
    return QDialog::exec();
}

void Voci::acceptVoice() {
    if (m_data1->recordCount() == 0 || !m_data1->hasCurrent()) return;
    const QString voce = m_data1->text(QStringLiteral("voce"));
    // Read again first, so that the duplicate search runs on the rows as they are stored now.
    m_layout->refresh();
    // The text columns compare without regard to letter case; the voice goes in as a value.
    if (m_layout->findFirst(QStringLiteral("[voce] = ?"), {voce})) {
        ui::Messages::refuse(QStringLiteral("Voce già inserita nel Modulo !"));
        return;
    }
    {
        // The block ends the edit's lifetime before the refresh below; the fields are stored by
        // commit().
        db::RowEdit row(*m_layout, db::RowEdit::Kind::AddNew);
        row->setField(QStringLiteral("voce"), voce);
        row->setField(QStringLiteral("corrispondenza"), m_data1->field(QStringLiteral("corrispondenza")));
        // All four edges at 0 give a box without width or height, which the editor's user still
        // has to place.
        for (const char* coordinate : {"ascissaxs", "ascissaxd", "ordinatays", "ordinatayd"})
            row->setField(QString::fromLatin1(coordinate), 0.0);
        row->setField(QStringLiteral("font"), QStringLiteral("Times New Roman"));
        row->setField(QStringLiteral("misura"), QStringLiteral("10"));
        row->setField(QStringLiteral("righe"), m_data1->field(QStringLiteral("lerighe")));
        row.commit();
    }
    // The count is taken after this second refresh, so it includes the row just added. An empty
    // callback is allowed.
    m_layout->refresh();
    if (m_countChanged) m_countChanged(m_layout->recordCount());
}

} // namespace layouts
