#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, kill, Ctrl+C) into a Qt signal on the main
// thread. The handler only writes the signal's number into a pipe; a socket notifier on the pipe's
// other end reads it in the event loop, where the program ends as it chooses. One instance at a time;
// destroying it restores the handlers it replaced.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

signals:
    void received(int signal);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};
