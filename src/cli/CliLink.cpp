/*
 * Runs one serial session for a command-line command. The constructor wires the link host's
 * callbacks: each outbound frame and each receive event restarts the activity clock, a lost device
 * sets a flag, and each kind of line error is reported once. Open sets up and opens the port,
 * starts a 100 ms watchdog and sends the opening queries. The watchdog closes both the protocol
 * object and the port when a stop is requested, or when nothing has happened for the time-out
 * while not idle. Problem and ReportProblem later turn the flags it leaves into one result, in a
 * fixed order of precedence.
 */
#include "cli/CliLink.h"

#include "cli/CliOptions.h"
#include "cli/CliSequences.h"
#include "cli/CliShell.h"

namespace {

// The watchdog polls every 100 ms, so a time-out or a stop is acted on at most about 100 ms late.
constexpr int kWatchdogMs = 100;

std::string Utf8(const QString& strText) { return strText.toUtf8().toStdString(); }

} // namespace

// m_host takes m_port and m_comm, which are declared before it and so are already built.
CCliLink::CCliLink(CSystem& system, CCliShell& shell, const CCliRequest& request,
                   ProgressFn fnProgress, std::unique_ptr<CLineErrorSource> pErrorSource)
    : m_shell(shell), m_request(request), m_comm(system, shell), m_host(m_port, m_comm) {
    if (pErrorSource)
        m_port.SetLineErrorSource(std::move(pErrorSource));
    // Every frame sent counts as activity, so a long transfer that keeps sending never times out.
    m_host.m_fnOutbound = [this](const std::string&) {
        ++m_nFramesSent;
        OnActivity();
    };
    m_host.m_fnFrameProgress = std::move(fnProgress);
    m_host.m_fnCommEvent = [this](short nEvent) {
        if (nEvent == CSerialControl::EventReceive)
            OnActivity();
        if (nEvent == CSerialControl::EventDeviceLost)
            m_bLost = true;
        // Error events are handled apart from receive and lost events, so one event can both
        // restart the clock and be reported.
        if (CSerialControl::IsErrorEvent(nEvent))
            OnLineError(nEvent);
    };
    QObject::connect(&m_watchdog, &QTimer::timeout, [this] { OnWatchdog(); });
}

QString CCliLink::DeviceName() const {
    if (!m_request.strDevice.empty())
        return QString::fromLocal8Bit(m_request.strDevice.c_str());
    return CSerialControl::DeviceName(static_cast<short>(m_request.nPort));
}

bool CCliLink::Open() {
    if (!m_request.strDevice.empty())
        m_port.SetDeviceName(DeviceName());
    else
        m_port.SetCommPort(static_cast<short>(m_request.nPort));
    // m_comm is marked open before the port opens and set back to closed on failure, so IsOpen
    // never reports a half-open link.
    m_comm.SetPortOpen(true);
    m_port.SetSettings(CControllerProtocol::kLineSettings);
    m_port.SetInputLen(0);
    if (!m_port.SetPortOpen(true)) {
        m_comm.SetPortOpen(false);
        m_bCannotOpen = true;
        // A port in use prints the port's own error text alone; any other failure adds the device
        // name.
        if (m_port.IsInUse())
            m_shell.Error(Utf8(m_port.ErrorString()));
        else
            m_shell.Error("could not open the comm port " + Utf8(DeviceName()) + ": " +
                          Utf8(m_port.ErrorString()));
        return false;
    }
    m_port.SetInputMode(0);
    m_activity.start();
    m_watchdog.start(kWatchdogMs);
    CliSequences::OpeningQueries(m_comm);
    // Open succeeds only when the opening queries left no cut, time-out or lost device; otherwise
    // that line is already printed.
    return !ReportProblem();
}

// A line error does not stop the command: what it damaged shows in the
// answers. Each kind is named once, however often the line raises it.
void CCliLink::OnLineError(short nEvent) {
    // insert reports false for a kind already seen, so repeats are dropped silently.
    if (!m_anLineErrors.insert(nEvent).second)
        return;
    m_shell.Error(std::string(CSerialControl::EventText(nEvent)) + " on " + Utf8(DeviceName()));
}

void CCliLink::SetIdle(bool bIdle) {
    m_bIdle = bIdle;
    // The clock restarts both when idling starts and when it ends, so the time-out counts from the
    // end of idling.
    m_activity.start();
}

void CCliLink::OnWatchdog() {
    // A requested stop cuts the line even while idle.
    if (m_pbStop && m_pbStop->load())
        Cut();
    if (m_bTimedOut || !m_port.GetPortOpen())
        return;
    if (m_bIdle)
        return;
    // Example: nTimeoutSeconds 5 gives a 5000 ms limit; the 1000LL keeps the product in 64 bits.
    if (m_activity.elapsed() < m_request.nTimeoutSeconds * 1000LL)
        return;
    m_bTimedOut = true;
    // Whether an answer line had begun is recorded before the line is closed, so the report can
    // tell an incomplete answer from silence.
    m_bPartialLine = m_comm.HasPartialLine();
    CloseLine();
}

void CCliLink::CloseLine() {
    m_comm.SetPortOpen(false);
    m_port.SetPortOpen(false);
}

void CCliLink::Cut() {
    // A cut after a time-out does nothing, so the time-out's report stands.
    if (m_bTimedOut || m_bCut)
        return;
    m_bCut = true;
    CloseLine();
}

CCliLink::EProblem CCliLink::Problem() {
    m_port.PollLineErrors();
    // Precedence: cannot open, then cut, then time-out (partial or silent), then lost.
    if (m_bCannotOpen)
        return EProblem::CannotOpen;
    if (m_bCut)
        return EProblem::Cut;
    if (m_bTimedOut)
        return m_bPartialLine ? EProblem::PartialLine : EProblem::TimedOut;
    if (m_bLost || !m_port.GetPortOpen())
        return EProblem::Lost;
    return EProblem::None;
}

bool CCliLink::ReportProblem() {
    m_port.PollLineErrors();
    if (m_bCut) {
        m_shell.Error("stopped before the DVX CPU on " + Utf8(DeviceName()) + " was done");
        return true;
    }
    if (m_bTimedOut && m_bPartialLine) {
        m_shell.Error("the DVX CPU on " + Utf8(DeviceName()) + " answered an incomplete line");
        return true;
    }
    if (m_bTimedOut) {
        m_shell.Error("the DVX CPU on " + Utf8(DeviceName()) + " sent nothing for " +
                      std::to_string(m_request.nTimeoutSeconds) + " s; gave up");
        return true;
    }
    // A lost device whose port is now in use elsewhere prints the port's own text instead of
    // "disconnected".
    if (m_bLost && m_port.IsInUse()) {
        m_shell.Error(Utf8(m_port.ErrorString()));
        return true;
    }
    // A port that closed without a lost event is also reported as disconnected.
    if (m_bLost || !m_port.GetPortOpen()) {
        m_shell.Error("the serial device " + Utf8(DeviceName()) + " was disconnected");
        return true;
    }
    return false;
}
