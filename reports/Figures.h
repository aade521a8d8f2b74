#pragma once

#include <QString>
#include <qnamespace.h>

class QLineEdit;
class QWidget;

namespace reports {

// A figure box of the statistics: grey, read-only, right-aligned unless told otherwise.
QLineEdit* figureBox(const QString& name, QWidget* parent, Qt::Alignment alignment = Qt::AlignRight);

// The number a figure box shows, read back the Italian way ("1.250.000", "12,50"); 0 when the
// text is not a number.
double shownNumber(const QString& text);

} // namespace reports
