/*
 * Answers questions about the document on show by reading the editor's widgets and the database at
 * each call, so the answers follow what the user has typed. The editor must have made the header
 * binding, the id box and the year list before the methods that read them are called; grid and
 * linesSet give null while there is no lines tab. New lines go through appendLines to the store,
 * and the grid is read again only if they were accepted.
 */
#include "documents/frame/ShownDocument.h"

#include "documents/frame/HeaderBinding.h"
#include "documents/frame/LinesTab.h"
#include "platform/db/Recordset.h"
#include "platform/ui/LinesGrid.h"
#include "platform/ui/LongWrite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace docframe {

ShownDocument::ShownDocument(const DocumentKind& kind)
    : m_kind(kind), m_db(db::Database::open(QStringLiteral("ambrevo4.mdb"))), m_store(*m_db, kind) {}

// Defined here because the unique pointers need HeaderBinding and LinesTab as complete types to
// delete them.
ShownDocument::~ShownDocument() = default;

bool ShownDocument::isClosedDocument() const {
    // The state is tested first, so the store is not asked about a document that is new or absent.
    return m_state == State::Browsing && m_store.isClosed(documentId());
}

QWidget* ShownDocument::control(const QString& objectName) const {
    return m_header->control(objectName);
}

QString ShownDocument::text(const QString& objectName) const {
    return HeaderBinding::text(control(objectName));
}

void ShownDocument::setText(const QString& objectName, const QString& value) {
    HeaderBinding::setText(control(objectName), value);
}

ui::LinesGrid* ShownDocument::grid() const {
    return m_lines ? m_lines->grid() : nullptr;
}

db::Recordset* ShownDocument::linesSet() const {
    return m_lines ? m_lines->records() : nullptr;
}

qint64 ShownDocument::documentId() const {
    // An empty box, or one that holds no number, gives 0.
    return m_text2->text().toLongLong();
}

qint64 ShownDocument::partyId() const {
    return text(m_kind.partyIdControl).toLongLong();
}

bool ShownDocument::inLire() const {
    return m_header->inLire();
}

bool ShownDocument::vatExempt() const {
    // A kind without this check box counts as not exempt.
    auto* check = qobject_cast<QCheckBox*>(control(m_kind.exemptControl));
    return check && check->isChecked();
}

QString ShownDocument::priceList() const {
    return m_kind.priceListControl.isEmpty() ? QString() : text(m_kind.priceListControl);
}

QString ShownDocument::linesRefusal() const {
    if (m_state != State::Browsing) return QStringLiteral("Salvare il documento prima di inserire righe !");
    return m_store.linesRefusal(documentId());
}

QString ShownDocument::appendLines(const QList<NewLine>& lines) {
    return appendLines(lines, CopiedLines{});
}

QString ShownDocument::appendLines(const QList<NewLine>& lines, const CopiedLines& copied) {
    // A pending row that cannot be stored is dropped, so that it does not stand in the way of the
    // new lines.
    if (!grid()->commitPending()) grid()->discardPending();
    if (m_state != State::Browsing) return QStringLiteral("Salvare il documento prima di inserire righe !");
    // An empty table name marks lines not copied from another document, which are written directly
    // on the window's connection.
    const QString refused =
        copied.table.isEmpty() ? m_store.appendLines(documentId(), lines) : appendLinesAside(lines, copied);
    if (refused.isEmpty()) refreshLines();
    return refused;
}

// The lines of another document (an import, hundreds of lines with the totals each one moves) are
// copied off the window's thread, in one transaction on a connection of their own: the windows stay
// drawn meanwhile, and the lines show once they are all stored.
QString ShownDocument::appendLinesAside(const QList<NewLine>& lines, const CopiedLines& copied) {
    // Read before the write starts, because the id comes from a widget, which belongs to the
    // window's thread.
    const qint64 id = documentId();
    QString refused;
    const std::optional<db::DbError> failed =
        ui::runLongWrite(*m_db, QString(), [&](db::Database& aside, const ui::LongWriteStep&) {
            // A store of its own is made on the second connection, since m_store is tied to the
            // window's.
            refused = DocumentStore(aside, m_kind).appendLines(id, lines, copied);
        });
    // A database failure takes precedence over a refusal; the caller gets either as text, empty
    // when the lines were stored.
    return failed ? failed->text() : refused;
}

void ShownDocument::refreshLines() {
    grid()->requery();
}

QString ShownDocument::copyKind() const {
    return m_kind.copyCommand ? m_kind.copyCommand->copyKind : m_kind.importKind;
}

int ShownDocument::yearShown() const {
    return m_combo1->currentText().toInt();
}

bool ShownDocument::numbersFlag(const QString& field) const {
    return m_db->scalar(QStringLiteral("Select [%1] from [Numerazioni]").arg(field)).toLongLong() != 0;
}

} // namespace docframe
