#pragma once

#include "documents/frame/DocumentKind.h"

#include <QIcon>
#include <QPixmap>

class QLabel;
class QWidget;

// The document editors' own pictures, drawn so that each command and state is told apart at a glance.
namespace docframe::pictures {

// The closing button: a sheet with an open green padlock (open document) or a shut red one (closed).
QIcon documentState(bool closed);
// The currency of the document shown: a coin with the Lira or the Euro sign.
QPixmap currency(bool lire);
// The box of the currency picture `Image1`: empty until a document is shown or a currency chosen.
QLabel* currencyLabel(QWidget* parent);
// The line buttons drawn here (the imports, deleting every line); a null icon for the others.
QIcon lineButton(LineButton button);
// The pickers' sort buttons: by code (digits) or by description (letters) over a downward arrow.
QIcon sortBy(bool description);

} // namespace docframe::pictures
