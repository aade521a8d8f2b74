#pragma once

#include <QObject>

class QSocketNotifier;

namespace sys {

// Turns the signals with which the system ends a program (SIGTERM at logout or shutdown, SIGHUP when
// its terminal goes, SIGINT from Ctrl+C) into a Qt signal delivered by the event loop.
//
// The handler itself only writes the signal's number into a pipe, the one thing that is safe inside
// a signal handler; a socket notifier on the other end emits `endRequested` from the event loop, where
// the program can close its windows and databases as its own closing does. One instance per process.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // True once the event loop has delivered one of the signals.
    bool requested() const { return m_requested; }

signals:
    void endRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
};

} // namespace sys
