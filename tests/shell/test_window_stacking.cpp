#include "support/ManagedDisplay.h"
#include "support/RequireTool.h"

#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

using WindowIds = CManagedDisplay::WindowIds;

std::ptrdiff_t StackPosition(const WindowIds& anStack, unsigned long long nId) {
    for (std::size_t i = 0; i < anStack.size(); ++i)
        if (anStack[i] == nId)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

} // namespace

// The serial viewer, a loop status viewer, the Recorder and the indicator
// are watched while the technician works in the main window: a click on it must not
// bury them, and they go away with it when it is minimised.
TEST(WindowStacking, ViewersAndWaitIndicatorStayAboveTheMainWindowAndMinimiseWithIt) {
    for (const char* szTool : {"Xvfb", "openbox", "xprop", "xdotool"})
        REQUIRE_TOOL(szTool);
    CManagedDisplay display;
    const QString strError = display.Start();
    ASSERT_TRUE(strError.isEmpty()) << strError.toStdString();
    QProcess probe;
    probe.setProcessEnvironment(display.ProbeEnvironment());
    probe.start(STACKING_PROBE_PATH, {});
    ASSERT_TRUE(probe.waitForReadyRead(30000)) << "the probe printed no window ids";
    QRegularExpressionMatch ids =
        QRegularExpression("main=(\\d+) viewer=(\\d+) wait=(\\d+) loop=(\\d+) recorder=(\\d+)")
            .match(probe.readLine());
    ASSERT_TRUE(ids.hasMatch());
    const unsigned long long nMain = ids.captured(1).toULongLong();
    const WindowIds anChildren{ids.captured(2).toULongLong(), ids.captured(3).toULongLong(),
                               ids.captured(4).toULongLong(), ids.captured(5).toULongLong()};
    ASSERT_TRUE(WaitForDisplay([&] {
        WindowIds anStack = display.Stacking();
        if (StackPosition(anStack, nMain) < 0)
            return false;
        for (unsigned long long nChild : anChildren)
            if (StackPosition(anStack, nChild) < 0)
                return false;
        return true;
    })) << "openbox did not manage all five windows";

    for (unsigned long long nChild : anChildren)
        EXPECT_EQ(CManagedDisplay::Ids(
                      display.Run("xprop", {"-id", QString::number(nChild), "WM_TRANSIENT_FOR"})),
                  WindowIds{nMain})
            << "window " << nChild;

    const QString strMain = QString::number(nMain);
    display.Run("xdotool", {"mousemove", "--window", strMain, "400", "300", "click", "1"});
    display.Run("xdotool", {"windowactivate", "--sync", strMain});
    QThread::msleep(300);
    WindowIds anStack = display.Stacking();
    for (unsigned long long nChild : anChildren)
        EXPECT_GT(StackPosition(anStack, nChild), StackPosition(anStack, nMain))
            << "window " << nChild;

    display.Run("xdotool", {"windowminimize", "--sync", strMain});
    for (unsigned long long nChild : anChildren)
        EXPECT_TRUE(WaitForDisplay([&] {
            return display.Run("xprop", {"-id", QString::number(nChild), "WM_STATE"})
                .contains("Iconic");
        })) << "window "
            << nChild << " stayed on screen";

    probe.kill();
    probe.waitForFinished(10000);
}
