// The yardstick of the program's start-up: a Qt Widgets program that shows text as the program's first
// screen does, with nothing of the program behind it: a main window maximised like the program's, with
// six menus and a text in its status bar, and over it a dialog with a bold heading, a text and a button.
// Asked by AMBREVO_REPORT_START, it reports as the program does: "shown <CPU ms> <largest resident
// KiB>" once both are painted and idle.
#include "platform/system/StartReport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Finestra"));
    for (const char* title : {"File", "Archivi", "Documenti", "Magazzino", "Contabilità", "Aiuto"})
        window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("Voce"));
    window.statusBar()->showMessage(QStringLiteral("Pronto"));
    // As the program does: without a window manager to maximise it, the window still covers the
    // screen's free area, so both paint the same surface.
    if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();

    QDialog dialog(&window);
    dialog.setWindowTitle(QStringLiteral("Finestra di dialogo"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(QStringLiteral("Un titolo in grassetto"), &dialog);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Un testo di qualche parola, su una riga."), &dialog));
    auto* button = new QPushButton(QStringLiteral("Chiudi"), &dialog);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(button);
    dialog.show();

    QTimer poll;
    poll.setInterval(1);
    const auto exposed = [](QWidget& w) { return w.windowHandle() && w.windowHandle()->isExposed(); };
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!exposed(window) || !exposed(dialog)) return;
        poll.stop();
        // A zero timer runs once the events already waiting, the painting among them, are done.
        QTimer::singleShot(0, &app, [] { sys::reportStartAndExit(); });
    });
    poll.start();
    return app.exec();
}
