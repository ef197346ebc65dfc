/*
 * Turns SIGINT and SIGTERM into a stop call on the event loop's thread: the handler only writes a
 * byte to a pipe, and the notifier on the pipe's read end runs OnSignal.
 */
#include "cli/CliStopSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe of the living object; a handler may use nothing
// else.
volatile sig_atomic_t g_fdStopPipe = -1;

void OnStopSignal(int) {
    // write can change errno, which the interrupted code may still read.
    const int nSaved = errno;
    const char c = 1;
    if (g_fdStopPipe >= 0) [[maybe_unused]]
        const ssize_t nWritten = write(g_fdStopPipe, &c, 1);
    errno = nSaved;
}

} // namespace

CCliStopSignals::CCliStopSignals(std::function<void()> fnStop) : m_fnStop(std::move(fnStop)) {
    if (pipe2(m_afdPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_pNotifier = std::make_unique<QSocketNotifier>(m_afdPipe[0], QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [this] { OnSignal(); });
    // Set before the handlers are installed, so the first signal already finds the pipe.
    g_fdStopPipe = m_afdPipe[1];
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &m_oldInt);
    sigaction(SIGTERM, &action, &m_oldTerm);
}

CCliStopSignals::~CCliStopSignals() {
    if (m_afdPipe[0] < 0)
        return;
    sigaction(SIGINT, &m_oldInt, nullptr);
    sigaction(SIGTERM, &m_oldTerm, nullptr);
    // Cleared once the old handlers are back and before the pipe closes.
    g_fdStopPipe = -1;
    m_pNotifier.reset();
    close(m_afdPipe[0]);
    close(m_afdPipe[1]);
}

void CCliStopSignals::OnSignal() {
    char acBuffer[16];
    // The read end is non-blocking, so the loop ends once the pipe is empty, and a burst of
    // signals gives one stop call.
    while (read(m_afdPipe[0], acBuffer, sizeof acBuffer) > 0) {
    }
    m_fnStop();
}
