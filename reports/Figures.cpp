/*
 * Makes the boxes that show figures and turns their text back into numbers, so that a window can
 * calculate from what it displays.
 */
#include "reports/Figures.h"

#include "platform/money/Money.h"

#include <QLineEdit>

namespace reports {

QLineEdit* figureBox(const QString& name, QWidget* parent, Qt::Alignment alignment) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(alignment);
    box->setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
    return box;
}

double shownNumber(const QString& text) {
    return money::parseNumber(text).value_or(0.0);
}

} // namespace reports
