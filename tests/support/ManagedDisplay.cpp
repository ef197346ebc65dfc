/*
 * Brings up a private Xvfb server with openbox managing it, runs X tools against that display, and
 * shuts both down when the object goes. Start must come first, because it fills the environment
 * that Run, Stacking and ProbeEnvironment all take DISPLAY from. The fixture's SetUp checks for
 * the three tools, starts the display and then gives the probe process that environment.
 */
#include "support/ManagedDisplay.h"

#include "support/RequireTool.h"

#include <QRegularExpression>
#include <QThread>

#include <chrono>

bool WaitForDisplay(const std::function<bool()>& isDone) {
    // The condition is tested before the deadline, so a condition that already holds returns true
    // at once; after that it is polled every 50 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!isDone()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QThread::msleep(50);
    }
    return true;
}

CManagedDisplay::~CManagedDisplay() {
    // The window manager is stopped before the server; each gets terminate, then kill if it has
    // not ended within 3 seconds, then one more wait so it has ended before its QProcess is
    // destroyed.
    for (QProcess* pProcess : {&m_windowManager, &m_server}) {
        pProcess->terminate();
        if (!pProcess->waitForFinished(3000))
            pProcess->kill();
        pProcess->waitForFinished(3000);
    }
}

QString CManagedDisplay::Start() {
    // With -displayfd 1, Xvfb picks a free display number itself and writes it to its standard
    // output, so tests running side by side get different displays.
    m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!m_server.waitForReadyRead(30000))
        return "Xvfb did not start";
    m_environment = QProcessEnvironment::systemEnvironment();
    // The first line Xvfb writes is the display number, for example "5\n", which becomes
    // DISPLAY=":5".
    m_environment.insert("DISPLAY", ":" + QString(m_server.readLine()).trimmed());
    m_windowManager.setProcessEnvironment(m_environment);
    m_windowManager.start("openbox", {});
    // openbox sets _NET_SUPPORTING_WM_CHECK on the root window once it manages the display, so
    // polling xprop for it waits until the window manager is ready.
    if (!WaitForDisplay(
            [this] { return Run("xprop", {"-root"}).contains("_NET_SUPPORTING_WM_CHECK"); }))
        return "openbox did not start on " + m_environment.value("DISPLAY");
    return {};
}

QProcessEnvironment CManagedDisplay::ProbeEnvironment() const {
    QProcessEnvironment environment = m_environment;
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    return environment;
}

QString CManagedDisplay::Run(const QString& strProgram, const QStringList& astrArgs) const {
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(strProgram, astrArgs);
    // The result of the wait is not checked: a tool still running after 10 seconds yields only
    // what it has printed so far.
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

CManagedDisplay::WindowIds CManagedDisplay::Stacking() const {
    return Ids(Run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}));
}

CManagedDisplay::WindowIds CManagedDisplay::Ids(const QString& strText) {
    WindowIds anIds;
    // Each hexadecimal token in the text, in the order it appears; "window id # 0x400007,
    // 0x600003" gives {0x400007, 0x600003}.
    QRegularExpression id("0x[0-9a-fA-F]+");
    for (auto match = id.globalMatch(strText); match.hasNext();)
        anIds.push_back(match.next().captured().toULongLong(nullptr, 16));
    return anIds;
}

void ManagedDisplayTest::SetUp() {
    for (const char* szTool : {"Xvfb", "openbox", "xprop"})
        REQUIRE_TOOL(szTool);
    const QString strError = m_display.Start();
    // If the display did not come up, the test stops here, before the probe gets an environment.
    ASSERT_TRUE(strError.isEmpty()) << strError.toStdString();
    m_probe.setProcessEnvironment(m_display.ProbeEnvironment());
}
