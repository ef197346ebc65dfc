#pragma once

#include "cli/CliUnitProgrammer.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <string>

// Told on the main thread what a port's worker is doing.
class CCliPortEvents {
public:
    virtual ~CCliPortEvents() = default;
    virtual void OnPhase(int nPort, const std::string& strPhase) = 0;
    virtual void OnFrames(int nPort, int nDone, int nTotal, std::chrono::milliseconds timeLeft) = 0;
    virtual void OnUnitEnded(int nPort, const CCliUnitRow& row) = 0;
};

// One port of a program run, on a thread of its own with its own event
// loop: the units on other ports never wait for it, and everything it
// tells reaches the main thread as queued calls, one at a time. With
// waiting on, after each unit it waits for the unit to be unplugged (the
// link query unanswered for a while) and for the next one to answer, so no
// unit is programmed twice.
class CCliPortWorker : public QThread {
public:
    // How long the link query must go unanswered before the unit counts as
    // gone, and how often the query is asked.
    static constexpr std::chrono::milliseconds kGoneAfter{2000};
    static constexpr std::chrono::milliseconds kAskEvery{1000};

    // pMain lives on the main thread; events are called there.
    CCliPortWorker(int nPort, CCliUnitJob job, bool bWait, const std::atomic<bool>& bStop,
                   QObject* pMain, CCliPortEvents& events);

protected:
    void run() override;

private:
    class CListener;

    // False when told to stop first.
    bool WaitForNextUnit();
    bool WaitUntilGone();
    bool WaitUntilAnswered();
    // Sleeps until the next query is due, looking at the stop flag often;
    // false when told to stop.
    bool SleepUntil(std::chrono::steady_clock::time_point until) const;
    void Post(std::function<void(CCliPortEvents&)> fnCall);
    void PostPhase(const std::string& strPhase);

    int m_nPort;
    CCliUnitJob m_job;
    bool m_bWait;
    const std::atomic<bool>& m_bStop;
    QObject* m_pMain;
    CCliPortEvents& m_events;
};
