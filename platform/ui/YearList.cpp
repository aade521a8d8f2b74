#include "platform/ui/YearList.h"

#include <QComboBox>
#include <QDate>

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

QComboBox* createYearCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("Combo1"));
    combo->addItems(yearList());
    combo->setCurrentText(QString::number(QDate::currentDate().year()));
    return combo;
}

} // namespace ui
