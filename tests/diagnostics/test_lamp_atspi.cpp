#include "support/RequireTool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const kPython = "/usr/bin/python3";

// An X display of its own for as long as the test runs: the xcb platform
// is the one with a bridge to the accessibility bus.
class CVirtualDisplay {
public:
    ~CVirtualDisplay() {
        m_server.terminate();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
        m_server.waitForFinished(3000);
    }

    // The display's name (":N"), or "" when Xvfb did not start.
    QString Start() {
        m_server.start("Xvfb",
                       {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!m_server.waitForReadyRead(30000))
            return {};
        return ":" + QString(m_server.readLine()).trimmed();
    }

private:
    QProcess m_server;
};

bool HasPyatspi() {
    QProcess python;
    python.start(kPython, {"-c", "import pyatspi"});
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

} // namespace

// As a screen reader hears it: an input switched from dvxsim's console is
// told as a state change of its lamp in the loop status controller, read
// through AT-SPI on a session bus of the test's own, within 2 s of the
// switch. The script waits for the event; startup has generous bounds.
TEST(LampAtSpi, AnInputSwitchedInTheControllerIsToldAsItsLampsStateChange) {
    for (const char* szTool : {"Xvfb", "dbus-run-session"})
        REQUIRE_TOOL(szTool);
    if (!HasPyatspi()) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "python3-pyatspi is not installed";
        GTEST_SKIP() << "python3-pyatspi is not installed (bash scripts/install-deps.sh)";
    }
    CVirtualDisplay display;
    const QString strDisplay = display.Start();
    ASSERT_FALSE(strDisplay.isEmpty()) << "Xvfb did not start";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString strRuntime = folder.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(strRuntime));
    QFile::setPermissions(strRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", strDisplay);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    environment.insert("XDG_RUNTIME_DIR", strRuntime);
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.remove("AT_SPI_BUS_ADDRESS");
    // The probe's leaks are the toolkit's, and checking them takes long.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    QProcess script;
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("dbus-run-session",
                 {"--", kPython, LAMP_ATSPI_SCRIPT, LAMP_PROBE_PATH, DVXSIM_PATH, folder.path()});
    ASSERT_TRUE(script.waitForFinished(180000)) << "the script did not end";
    const std::string strOutput = script.readAll().toStdString();
    EXPECT_EQ(script.exitCode(), 0) << strOutput;
    EXPECT_NE(strOutput.find("ok"), std::string::npos) << strOutput;
}
