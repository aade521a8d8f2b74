/*
 * Shows one party's documents of one kind in a read-only grid and hands the chosen one to its
 * editor. The constructor builds the widgets from a CardDocumentList; select turns a party and an
 * optional date into SQL and has the reader open it on the record set that feeds the grid.
 * showChosen then works on the current row of that same record set.
 */
#include "contacts/CardDocumentPage.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DocumentWindow.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/WaitCursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace contacts {

CardDocumentPage::CardDocumentPage(db::DatabasePtr database, CardDocumentList list, QWidget* parent)
    : QWidget(parent), m_db(std::move(database)), m_list(std::move(list)) {
    m_data = new db::Recordset(m_db, this);
    m_data->setObjectName(m_list.dataControl);
    m_reader = new ui::ListReadAside(m_data);

    auto* title = new QLabel(m_list.title, this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);

    auto* frame = new QGroupBox(m_list.listCaption, this);
    grid = new QTableView(frame);
    // mid(4) drops the four letters of "Data", so "Data5" names the grid "DBGrid5"; a control name
    // with a prefix of another length would break the pairing.
    grid->setObjectName(QStringLiteral("DBGrid") + m_list.dataControl.mid(4));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::bindGrid(grid, new ui::RecordsetModel(m_data, m_list.columns, this));
    // Wide enough for every column without scrolling sideways.
    int width = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // For the customer invoices the visible columns add 90 + 70 + 60 + 60 + 3 * 100 = 580 pixels;
    // hidden ones take no room.
    for (const ui::GridColumn& c : m_list.columns)
        if (!c.hidden) width += c.width;
    grid->setMinimumWidth(width);
    (new QVBoxLayout(frame))->addWidget(grid);

    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch();
    if (!m_list.editor.isEmpty()) {
        vedi = new QPushButton(QStringLiteral("Vedi"), this);
        vedi->setObjectName(m_list.vediName);
        connect(vedi, &QPushButton::clicked, this, &CardDocumentPage::showChosen);
        top->addWidget(vedi);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);
}

void CardDocumentPage::select(qint64 partyId, const QDate& from) {
    const DocumentSelection s = documentSelection(m_list, partyId, from);
    m_reader->open(s.sql, s.params);
}

void CardDocumentPage::showChosen() {
    // Public, so it can be called without the button; the editor is therefore tested here too.
    if (m_list.editor.isEmpty() || !m_data->hasCurrent()) return;
    ui::BusyPointer hourglass(window());
    qint64 id = 0;
    try {
        id = m_data->field(m_list.idField).toLongLong();
    } catch (const db::DbError&) {
        // 3167: the row was deleted since the list was read; id 0 matches no document.
    }
    // Asks the table itself, because the list was read earlier and may still hold a row that has
    // since gone.
    const bool stored =
        m_db->scalar(
                QStringLiteral("Select count(*) from [%1] where [%2]=?").arg(m_list.table, m_list.idField),
                {id})
            .toInt() > 0;
    if (!stored) {
        ui::Messages::refuse(QStringLiteral("Documento non presente in archivio !"));
        m_reader->refresh();
        return;
    }
    ui::showDocumentIn(m_list.editor, id);
}

} // namespace contacts
