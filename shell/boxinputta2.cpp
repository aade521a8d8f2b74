/*
 * Runs a modal prompt for an article code and hands the answer back through the shared
 * Modulo1::testoinput; the texts and the key filter are fixed at construction, so ask() takes no
 * arguments.
 */
#include "shell/boxinputta2.h"

#include "platform/system/Modulo1.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Windows.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace {

// A small bar-code picture for the lower left of the box.
QPixmap barCodePicture() {
    // Bars and gaps take turns, a bar first: 2 black pixels at x = 4, a gap of 1, then the next
    // bar at x = 7.
    static const int widths[] = {2, 1, 1, 3, 1, 2, 2, 1, 3, 1, 1, 2, 1, 1, 2, 3, 1, 2, 1, 1, 2, 1};
    QPixmap picture(64, 32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int x = 4;
    bool bar = true;
    for (int w : widths) {
        if (bar) painter.fillRect(x, 3, w, 26, Qt::black);
        x += w;
        bar = !bar;
    }
    return picture;
}

} // namespace

boxinputta2::boxinputta2(QWidget* parent) : InputBox(parent) {
    setWindowTitle(QStringLiteral("Ricerca per Codice e/o con lettore BarCode"));
    Label->setText(QStringLiteral("Immettere da tastiera o da lettore codici a barre il Codice Articolo"));
    testo->setAlignment(Qt::AlignCenter);
    ui::setKeyFilter(testo, ui::KeyFilter::BarCode, 18);
    Image1->setPixmap(barCodePicture());
    // Routes the field's events through eventFilter(), which waits for the field to lose the
    // focus.
    testo->installEventFilter(this);
}

QString boxinputta2::ask() {
    ui::Windows::exec<boxinputta2>();
    return Modulo1::testoinput;
}

bool boxinputta2::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the field empties the clipboard, so a code read earlier is not pasted by mistake.
    if (watched == testo && event->type() == QEvent::FocusOut) QGuiApplication::clipboard()->clear();
    // The focus loss is handed on to the base class, not consumed here.
    return InputBox::eventFilter(watched, event);
}
