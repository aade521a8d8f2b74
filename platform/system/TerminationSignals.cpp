/*
 * Carries a signal out of its handler and into the event loop through a socket pair shared by the
 * whole file. The handler writes one byte; the notifier then wakes readPipe, which emits the Qt
 * signal from ordinary code.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sys {

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// [0] is read by the notifier, [1] is written by the handler.
int g_pipe[2] = {-1, -1};

void onSignal(int number) {
    // write may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // Without the pair no handler is installed, so the signals keep the effect they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
    // A full pipe must never block the handler: the signals already waiting say enough.
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    // Default handling returns before the descriptors close, so no later signal writes to a closed
    // or reused one.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
    delete m_notifier;
    for (int& fd : g_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::readPipe() {
    unsigned char byte = 0;
    int last = 0;
    // Drains all waiting bytes into one emission: SIGHUP (1) followed by SIGTERM (15) reports only
    // 15.
    while (g_pipe[0] >= 0 && ::read(g_pipe[0], &byte, 1) == 1)
        last = byte;
    if (last == 0) return;
    m_requested = true;
    emit endRequested(last);
}

} // namespace sys
