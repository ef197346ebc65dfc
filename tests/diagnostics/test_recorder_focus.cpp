#include "support/ManagedDisplay.h"
#include "support/RequireTool.h"

#include <QProcess>

#include <gtest/gtest.h>

// The shell's boxes belong to the main window, and the window manager
// gives the keyboard to it when a box closes; the Recorder takes it back,
// so its Alt letters (Stop is Alt+S) work at once after Record's file
// dialog or a box it showed.
TEST(RecorderFocus, TheRecorderIsActiveAgainOnceItsBoxCloses) {
    for (const char* szTool : {"Xvfb", "openbox", "xprop"})
        REQUIRE_TOOL(szTool);
    CManagedDisplay display;
    const QString strError = display.Start();
    ASSERT_TRUE(strError.isEmpty()) << strError.toStdString();
    QProcess probe;
    probe.setProcessEnvironment(display.ProbeEnvironment());
    probe.start(RECORDER_FOCUS_PROBE_PATH, {});
    ASSERT_TRUE(probe.waitForFinished(60000)) << "the probe did not finish";
    EXPECT_EQ(QString(probe.readAllStandardOutput()).trimmed(), "active=recorder")
        << probe.readAllStandardError().toStdString();
}
