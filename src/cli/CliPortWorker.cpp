/*
 * Runs the programming of one port on its own thread. run programs a unit with a fresh
 * CCliUnitProgrammer and posts the resulting row to the main thread. With waiting on, it repeats
 * after WaitUntilGone and then WaitUntilAnswered. Every report crosses threads through Post, a
 * queued call onto the main-thread object, so CCliPortEvents methods run only there. The shared
 * stop flag is handed to the programmer and checked between sleeps of at most 100 ms.
 */
#include "cli/CliPortWorker.h"

#include "cli/CliUnitProbe.h"

namespace {

// The longest single sleep, so a stop is noticed within about 100 ms.
constexpr std::chrono::milliseconds kStopLook{100};
// Frame figures reach the main thread no more often than a terminal line
// is redrawn.
constexpr std::chrono::milliseconds kFramesEvery{200};

} // namespace

// Passes the programmer's news on to the main thread, the frame figures
// thinned out.
class CCliPortWorker::CListener : public CCliUnitListener {
public:
    explicit CListener(CCliPortWorker& worker) : m_worker(worker) {}

    void OnPhase(const char* szPhase) override {
        m_worker.PostPhase(szPhase);
        // Clearing the time lets the first frame count of a new phase through at once.
        m_last = {};
    }
    void OnFrames(int nDone, int nTotal, std::chrono::milliseconds timeLeft) override {
        const auto now = std::chrono::steady_clock::now();
        // The final count (nDone equal to nTotal) always passes, so the display ends on the full
        // figure. Counts in between are posted at most five times a second.
        if (nDone < nTotal && now - m_last < kFramesEvery)
            return;
        m_last = now;
        // The number is copied into a local so the queued call carries the value rather than
        // reaching back through the listener.
        const int nPort = m_worker.m_nPort;
        m_worker.Post(
            [=](CCliPortEvents& events) { events.OnFrames(nPort, nDone, nTotal, timeLeft); });
    }

private:
    CCliPortWorker& m_worker;
    std::chrono::steady_clock::time_point m_last;
};

CCliPortWorker::CCliPortWorker(int nPort, CCliUnitJob job, bool bWait,
                               const std::atomic<bool>& bStop, QObject* pMain,
                               CCliPortEvents& events)
    : m_nPort(nPort), m_job(std::move(job)), m_bWait(bWait), m_bStop(bStop), m_pMain(pMain),
      m_events(events) {}

void CCliPortWorker::Post(std::function<void(CCliPortEvents&)> fnCall) {
    QMetaObject::invokeMethod(
        m_pMain, [this, fnCall = std::move(fnCall)] { fnCall(m_events); }, Qt::QueuedConnection);
}

void CCliPortWorker::PostPhase(const std::string& strPhase) {
    const int nPort = m_nPort;
    Post([=](CCliPortEvents& events) { events.OnPhase(nPort, strPhase); });
}

void CCliPortWorker::run() {
    CListener listener(*this);
    do {
        const CCliUnitRow row = CCliUnitProgrammer(m_job, m_bStop, listener).Program();
        const int nPort = m_nPort;
        Post([=](CCliPortEvents& events) { events.OnUnitEnded(nPort, row); });
    } while (m_bWait && WaitForNextUnit());
}

bool CCliPortWorker::WaitForNextUnit() { return WaitUntilGone() && WaitUntilAnswered(); }

bool CCliPortWorker::WaitUntilGone() {
    PostPhase("unplug the unit");
    CCliUnitProbe probe(QString::fromLocal8Bit(m_job.request.strDevice.c_str()));
    auto lastAnswer = std::chrono::steady_clock::now();
    for (;;) {
        const auto asked = std::chrono::steady_clock::now();
        if (probe.Answers(kAskEvery))
            lastAnswer = std::chrono::steady_clock::now();
        else if (std::chrono::steady_clock::now() - lastAnswer >= kGoneAfter)
            return true;
        // Sleeps until one full interval after the query began, so a quick answer does not make
        // the queries more frequent.
        if (!SleepUntil(asked + kAskEvery))
            return false;
    }
}

bool CCliPortWorker::WaitUntilAnswered() {
    PostPhase("waiting for the next unit");
    CCliUnitProbe probe(QString::fromLocal8Bit(m_job.request.strDevice.c_str()));
    for (;;) {
        const auto asked = std::chrono::steady_clock::now();
        if (probe.Answers(kAskEvery))
            return !m_bStop;
        if (!SleepUntil(asked + kAskEvery))
            return false;
    }
}

bool CCliPortWorker::SleepUntil(std::chrono::steady_clock::time_point until) const {
    while (!m_bStop) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until)
            return true;
        QThread::msleep(static_cast<unsigned long>(
            std::min(kStopLook, std::chrono::duration_cast<std::chrono::milliseconds>(until - now))
                .count()));
    }
    return false;
}
