#include "platform/ui/YearList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>

namespace ui {

QStringList yearList() {
    QStringList years;
    const int last = QDate::currentDate().year() + 1;
    for (int y = 1998; y <= last; ++y)
        years << QString::number(y);
    return years;
}

const QStringList& monthNames() {
    static const QStringList names = {
        QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
        QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
        QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
    return names;
}

namespace {

// Watches the closed box and its open list: a character typed into either is dropped (the box would
// choose the first item that starts with it, the open list would make it current for Return).
class TypedCharactersDiscarded : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        return !key->text().isEmpty() && key->text().at(0).isPrint();
    }
};

} // namespace

void discardTypedCharacters(QComboBox* list) {
    auto* filter = new TypedCharactersDiscarded(list);
    list->installEventFilter(filter);
    list->view()->installEventFilter(filter);
}

QComboBox* createYearCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("Combo1"));
    discardTypedCharacters(combo);
    combo->addItems(yearList());
    combo->setCurrentText(QString::number(QDate::currentDate().year()));
    return combo;
}

} // namespace ui
