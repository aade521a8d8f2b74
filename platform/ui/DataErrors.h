#pragma once

#include <QApplication>

namespace db {
class DbError;
}

namespace ui {

// Says an error of the data layer that reached a window's event (rows being shown, a grid
// scrolling, a tab changing, a timer) with its own text, which names the file ("Il file
// "ambrevo4.mdb" è danneggiato: ..."). The box shows once the current event is over, never in
// the middle of painting; the same text waiting to be shown, or showing, is not shown again.
void reportDataError(const db::DbError& error);

// The program's application object. An error of the data layer that no window caught, thrown while
// an event was handled, is said by reportDataError instead of ending the program: the window
// stays as it was and nothing further is written, as every write is a transaction.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
