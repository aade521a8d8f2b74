/*
 * Turns what the user types into a like pattern and applies it to the recordset the calling window
 * hands in, either moving to the first match or having the rows read again through
 * ui::ListReadAside. Typed text reaches the SQL as a bound parameter, and the star that makes a
 * search match a beginning or any part is added outside typedPattern. The remaining functions
 * build and paint widgets for the entry dialogs.
 */
#include "products/ArticleSearch.h"

#include "platform/db/Recordset.h"
#include "platform/db/TextRules.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalByName.h"
#include "platform/ui/WaitCursor.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace products {

namespace {

constexpr int DescriptionWidth = 250;

} // namespace

QString typedPattern(const QString& typed) {
    // likeLiteral runs first so that the ? put in for an apostrophe stays a wildcard: dell'olio
    // becomes dell?olio.
    return db::likeLiteral(typed).replace(u'\'', u'?');
}

void findByCode(db::Recordset& articles) {
    const QString typed = ui::inputCode();
    if (typed.isEmpty()) return;
    // The star stands only at the end, so 12 finds 12 and 120 but not 312.
    if (!articles.findFirst(QStringLiteral("[codice] like ?"), {db::likeLiteral(typed) + u'*'}))
        ui::Messages::refuse(QStringLiteral("Articolo con questo Codice non presente in archivio !"));
}

QString askDescription() {
    return ui::inputText(QStringLiteral("Ricerca per descrizione"),
                         QStringLiteral("Immettere descrizione da ricercare"), 50);
}

void findByDescription(db::Recordset& articles, const QString& pattern) {
    if (!articles.findFirst(QStringLiteral("[descrizione] like ?"), {pattern}))
        ui::Messages::refuse(QStringLiteral("Articolo non presente in archivio !"));
}

void filterByDescription(db::Recordset& articles, const QString& pattern, std::function<void()> then) {
    ui::ListReadAside::of(&articles)->open(
        QStringLiteral("Select * from articoli where [descrizione] like ? order by [codice]"),
        {u'*' + pattern + u'*'}, std::move(then));
}

QPlainTextEdit* createDescriptionField(QWidget* parent) {
    auto* field = new QPlainTextEdit(parent);
    field->setObjectName(QStringLiteral("Text1_1"));
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field->setTabChangesFocus(true);
    field->setFixedHeight(70);
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field] {
        // The field holds what an article's description can store.
        const QString text = field->toPlainText();
        if (text.size() <= DescriptionWidth) return;
        // Without the blocker, setPlainText would emit textChanged and run this handler a second
        // time.
        QSignalBlocker quiet(field);
        // A text grown to 260 characters loses its last 10. setPlainText puts the cursor at the
        // start, hence the move to the end.
        field->setPlainText(text.left(DescriptionWidth));
        field->moveCursor(QTextCursor::End);
    });
    return field;
}

EntryParts layOutEntryDialog(QDialog* dialog, QWidget* frame) {
    EntryParts parts;
    parts.bottone = ui::createDialogButtons(dialog, QStringLiteral("Conferma la memorizzazione (Alt-O)"),
                                            QStringLiteral("Annulla e esce (Alt-X)"));
    // Only cancel is connected here; what bottone[0] does is left to the caller.
    QObject::connect(parts.bottone[1], &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(parts.bottone[0]);
    buttons->addWidget(parts.bottone[1]);
    parts.Text2 = new QLineEdit(dialog);
    parts.Text2->setObjectName(QStringLiteral("Text2"));
    parts.Text2->hide();
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(frame);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    return parts;
}

void paintField(QWidget* field, const QColor& colour) {
    QPalette look = field->palette();
    look.setColor(QPalette::Base, colour);
    look.setColor(QPalette::Disabled, QPalette::Base, colour);
    // Only the disabled group's text colour is set; enabled text keeps the colour it had.
    look.setColor(QPalette::Disabled, QPalette::Text, QColor(0x50, 0x50, 0x50));
    field->setPalette(look);
}

} // namespace products
