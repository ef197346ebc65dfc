#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Polls until the condition holds or half a minute has passed: the window
// manager acts on its own time, and a busy machine slows it down.
bool WaitForDisplay(const std::function<bool()>& isDone);

// An X display of its own with openbox managing it, for as long as the
// test runs; the X tools of the test, and the probes it starts, are run
// against it.
class CManagedDisplay {
public:
    using WindowIds = std::vector<unsigned long long>;

    ~CManagedDisplay();

    // Why the display could not be brought up, or "" once openbox manages it.
    QString Start();

    // The environment for a probe: the X platform on this display, without
    // the sanitizer's leak check (the leaks are the toolkit's, and checking
    // them takes long).
    QProcessEnvironment ProbeEnvironment() const;
    QString Run(const QString& strProgram, const QStringList& astrArgs) const;
    // The managed windows from the bottom of the stack to the top.
    WindowIds Stacking() const;
    static WindowIds Ids(const QString& strText);

private:
    QProcess m_server;
    QProcess m_windowManager;
    QProcessEnvironment m_environment;
};

// A test that runs a probe program on a managed display of its own; the
// probe goes before the display does.
class ManagedDisplayTest : public ::testing::Test {
protected:
    void SetUp() override;

    CManagedDisplay m_display;
    QProcess m_probe;
};
