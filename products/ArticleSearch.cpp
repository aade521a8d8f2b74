#include "products/ArticleSearch.h"

#include "platform/db/Recordset.h"
#include "platform/db/TextRules.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalByName.h"

#include <QPlainTextEdit>

namespace products {

namespace {

constexpr int DescriptionWidth = 250;

} // namespace

QString typedPattern(const QString& typed) {
    return db::likeLiteral(typed).replace(u'\'', u'?');
}

void findByCode(db::Recordset& articles) {
    const QString typed = ui::inputCode();
    if (typed.isEmpty()) return;
    if (!articles.findFirst(QStringLiteral("[codice] like ?"), {db::likeLiteral(typed) + u'*'}))
        ui::Messages::refuse(QStringLiteral("Articolo con questo Codice non presente in archivio !"));
}

QString askDescription() {
    return ui::inputText(QStringLiteral("Ricerca per descrizione"), QStringLiteral("Immettere descrizione da ricercare"),
                         50);
}

void findByDescription(db::Recordset& articles, const QString& pattern) {
    if (!articles.findFirst(QStringLiteral("[descrizione] like ?"), {pattern}))
        ui::Messages::refuse(QStringLiteral("Articolo non presente in archivio !"));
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
        QSignalBlocker quiet(field);
        field->setPlainText(text.left(DescriptionWidth));
        field->moveCursor(QTextCursor::End);
    });
    return field;
}

void paintField(QWidget* field, const QColor& colour) {
    QPalette look = field->palette();
    look.setColor(QPalette::Base, colour);
    look.setColor(QPalette::Disabled, QPalette::Base, colour);
    look.setColor(QPalette::Disabled, QPalette::Text, QColor(0x50, 0x50, 0x50));
    field->setPalette(look);
}

} // namespace products
