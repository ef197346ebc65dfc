#pragma once

#include <QSocketNotifier>

#include <csignal>
#include <functional>
#include <memory>

// SIGINT and SIGTERM, while an object of this class lives, call a function
// on the thread that made it instead of ending the process: the handler only
// writes to a pipe the thread's event loop watches. The previous handlers
// come back when it goes. A signal belongs to the whole process, so only one
// may live at a time.
class CCliStopSignals {
public:
    explicit CCliStopSignals(std::function<void()> fnStop);
    ~CCliStopSignals();
    CCliStopSignals(const CCliStopSignals&) = delete;
    CCliStopSignals& operator=(const CCliStopSignals&) = delete;

private:
    void OnSignal();

    std::function<void()> m_fnStop;
    int m_afdPipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};
