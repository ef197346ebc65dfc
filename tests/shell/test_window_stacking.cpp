/*
 * Runs a probe program that opens a main window and four watched windows under a managed X display
 * and prints their window ids. The test waits until the window manager stacks all five, then uses
 * xprop to check that each watched window is transient for the main window. Using xdotool, it
 * clicks and activates the main window and expects each watched window to stay above it. It then
 * minimises the main window and waits for each watched window to become iconic.
 */
#include "support/ManagedDisplay.h"
#include "support/RequireTool.h"

#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

using WindowIds = CManagedDisplay::WindowIds;

// Linear search of the stacking list; -1 when absent. The test reads a higher position as higher
// in the stack.
std::ptrdiff_t StackPosition(const WindowIds& anStack, unsigned long long nId) {
    for (std::size_t i = 0; i < anStack.size(); ++i)
        if (anStack[i] == nId)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

} // namespace

// The serial viewer, a loop status viewer, the Recorder and the indicator
// are watched while the technician works in the main window: a click on it
// must not bury them, and they go away with it when it is minimised.
class WindowStacking : public ManagedDisplayTest {};

TEST_F(WindowStacking, ViewersAndWaitIndicatorStayAboveTheMainWindowAndMinimiseWithIt) {
    REQUIRE_TOOL("xdotool");
    m_probe.start(STACKING_PROBE_PATH, {});
    // Waits up to 30 seconds for the probe's first line.
    ASSERT_TRUE(m_probe.waitForReadyRead(30000)) << "the probe printed no window ids";
    // One line carries all five ids, parsed by the names the probe prints.
    QRegularExpressionMatch ids =
        QRegularExpression("main=(\\d+) viewer=(\\d+) wait=(\\d+) loop=(\\d+) recorder=(\\d+)")
            .match(m_probe.readLine());
    ASSERT_TRUE(ids.hasMatch());
    const unsigned long long nMain = ids.captured(1).toULongLong();
    const WindowIds anChildren{ids.captured(2).toULongLong(), ids.captured(3).toULongLong(),
                               ids.captured(4).toULongLong(), ids.captured(5).toULongLong()};
    // Polls until every id is in the stacking list, since the window manager maps windows
    // asynchronously.
    ASSERT_TRUE(WaitForDisplay([&] {
        WindowIds anStack = m_display.Stacking();
        if (StackPosition(anStack, nMain) < 0)
            return false;
        for (unsigned long long nChild : anChildren)
            if (StackPosition(anStack, nChild) < 0)
                return false;
        return true;
    })) << "openbox did not manage all five windows";

    for (unsigned long long nChild : anChildren)
        EXPECT_EQ(CManagedDisplay::Ids(
                      m_display.Run("xprop", {"-id", QString::number(nChild), "WM_TRANSIENT_FOR"})),
                  WindowIds{nMain})
            << "window " << nChild;

    const QString strMain = QString::number(nMain);
    // A real click on the main window, then a synced activation; the 300 ms pause gives the window
    // manager time to restack before the stack is read.
    m_display.Run("xdotool", {"mousemove", "--window", strMain, "400", "300", "click", "1"});
    m_display.Run("xdotool", {"windowactivate", "--sync", strMain});
    QThread::msleep(300);
    WindowIds anStack = m_display.Stacking();
    for (unsigned long long nChild : anChildren)
        EXPECT_GT(StackPosition(anStack, nChild), StackPosition(anStack, nMain))
            << "window " << nChild;

    // Minimising the main window must move each watched window to the Iconic state, polled per
    // window.
    m_display.Run("xdotool", {"windowminimize", "--sync", strMain});
    for (unsigned long long nChild : anChildren)
        EXPECT_TRUE(WaitForDisplay([&] {
            return m_display.Run("xprop", {"-id", QString::number(nChild), "WM_STATE"})
                .contains("Iconic");
        })) << "window "
            << nChild << " stayed on screen";

    // The probe is killed and reaped so no window outlives the test.
    m_probe.kill();
    m_probe.waitForFinished(10000);
}
