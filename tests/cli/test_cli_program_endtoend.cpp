#include "cli/CliOptions.h"
#include "cli/CliProgramReport.h"
#include "cli/CsvFields.h"
#include "dvxsim/DvxSimProcess.h"
#include "link/SimLog.h"
#include "model/System.h"
#include "support/FileBytes.h"
#include "support/ShellRecorder.h"
#include "support/TempDir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

constexpr int kDeadlineMs = 60000;

// corvel-cli program run as a program against several dvxsim instances,
// each on a link of its own in the test's folder.
class CliProgramEndToEnd : public ::testing::Test {
protected:
    CTempDir m_dir;
    CShellRecorder m_shell;
    std::vector<std::unique_ptr<CDvxSimProcess>> m_apSims;
    QProcess m_program;
    std::string m_strErr;

    ~CliProgramEndToEnd() override {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }
    std::string Link(std::size_t nSim) const {
        return m_dir.File("dvx-com" + std::to_string(nSim + 1));
    }
    std::string Log(std::size_t nSim) const {
        return m_dir.File("dvxsim" + std::to_string(nSim + 1) + ".log");
    }
    bool StartSim(std::size_t nSim, std::vector<std::string> astrArgs = {}) {
        if (m_apSims.size() <= nSim)
            m_apSims.resize(nSim + 1);
        astrArgs.insert(astrArgs.end(), {"--log", Log(nSim)});
        m_apSims[nSim].reset();
        m_apSims[nSim] = std::make_unique<CDvxSimProcess>(Link(nSim), astrArgs, false);
        return m_apSims[nSim]->IsStarted();
    }
    // The frames a controller received that match strStart.
    int FramesLogged(std::size_t nSim, const std::string& strStart = ":") const {
        int nLines = 0;
        int nFrames = 0;
        for (const CSimLogEntry& entry : ReadSimLog(Log(nSim), 0, nLines))
            nFrames += entry.bFromPc && entry.strText.rfind(strStart, 0) == 0 ? 1 : 0;
        return nFrames;
    }
    // The small system the single-port tests send, with a label at Blue C4.
    std::string SaveSystem() {
        CSystem system(m_shell, CSystem::CScratch{}, m_dir.Str());
        CChannelRecord& record = system.Channel(2, 3, 0);
        record.m_anTermA[0] = 200;
        record.m_bOutput = 1;
        system.SetCurLoop(0);
        system.SetCurModule(2);
        system.SetCurChannel(3);
        system.SetCurChannelLabel("HEADLAMP");
        system.SetSysLabel(0, "COACH 7");
        system.SetTimerReloadFromCount(12, 42);
        EXPECT_TRUE(system.SaveSystemFile(m_dir.File("BUS.DVX")));
        return m_dir.File("BUS.DVX");
    }
    void StartProgram(std::vector<std::string> astrArgs, std::size_t nPorts) {
        for (std::size_t i = 0; i < nPorts; ++i)
            astrArgs.insert(astrArgs.end(), {"--device", Link(i)});
        QStringList astrList{"program"};
        for (const std::string& strArg : astrArgs)
            astrList << QString::fromStdString(strArg);
        m_program.start(CORVEL_CLI_PATH, astrList);
        ASSERT_TRUE(m_program.waitForStarted());
    }
    // Waits for the progress lines to tell strText.
    bool WaitForProgress(const std::string& strText) {
        return QTest::qWaitFor(
            [&] {
                m_strErr += m_program.readAllStandardError().toStdString();
                return m_strErr.find(strText) != std::string::npos;
            },
            kDeadlineMs);
    }
    int Finish() {
        if (!m_program.waitForFinished(kDeadlineMs))
            return -1;
        return m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1;
    }
    std::vector<std::string> Lines(const std::string& strText) const {
        std::vector<std::string> astrLines;
        std::istringstream lines(strText);
        for (std::string strLine; std::getline(lines, strLine);)
            astrLines.push_back(strLine);
        return astrLines;
    }
    // The report's rows by port, each split into its fields.
    std::map<std::string, std::vector<std::string>> CsvRows(const std::string& strPath) const {
        std::map<std::string, std::vector<std::string>> aRows;
        std::vector<std::string> astrLines = Lines(FileBytes(strPath));
        EXPECT_FALSE(astrLines.empty());
        EXPECT_EQ(astrLines.empty() ? "" : astrLines[0], CCliProgramReport::kCsvHeader);
        for (std::size_t i = 1; i < astrLines.size(); ++i) {
            std::vector<std::string> astrFields = CsvFields(astrLines[i]);
            EXPECT_EQ(astrFields.size(), 10u) << astrLines[i];
            aRows[astrFields[1]] = astrFields;
        }
        return aRows;
    }
};

enum ERowField { kStart, kPort, kFile, kSha, kFrames, kSeconds, kResult, kDiffs, kFirst, kDetail };

// Four units at once: two take the system, one refuses a label frame and one
// is killed part way. Each ends on its own, and the report has a whole row
// for each.
TEST_F(CliProgramEndToEnd, FourPortsEachEndOnTheirOwn) {
    const int kKilledAfter = 40;
    ASSERT_TRUE(StartSim(0));
    ASSERT_TRUE(StartSim(1));
    ASSERT_TRUE(StartSim(2, {"--refuse", ":L017*"}));
    ASSERT_TRUE(StartSim(3, {"--stop-after", std::to_string(kKilledAfter)}));
    const std::string strReport = m_dir.File("line.csv");
    StartProgram({SaveSystem(), "--report", strReport, "--timeout", "30"}, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FramesLogged(3) >= kKilledAfter; }, kDeadlineMs));
    m_apSims[3]->Kill();
    EXPECT_EQ(Finish(), kExitController) << m_program.readAllStandardError().toStdString();

    auto aRows = CsvRows(strReport);
    ASSERT_EQ(aRows.size(), 4u);
    for (std::size_t nGood : {0u, 1u}) {
        const auto& row = aRows[Link(nGood)];
        EXPECT_EQ(row[kResult], "ok") << row[kDetail];
        EXPECT_EQ(row[kDiffs], "0");
        EXPECT_EQ(row[kFile], "BUS.DVX");
        EXPECT_EQ(row[kSha].size(), 64u);
        EXPECT_EQ(std::stoi(row[kFrames]), FramesLogged(nGood)) << "every frame reached it";
        EXPECT_EQ(FramesLogged(nGood, ":CA"), 1);
    }
    EXPECT_EQ(aRows[Link(2)][kResult], "not-acknowledged");
    EXPECT_EQ(aRows[Link(2)][kDetail],
              "the DVX CPU did not acknowledge 1 step of the transfer; BLUE LOOP channel labels "
              "from C4 on, module labels and system labels were not sent");
    EXPECT_EQ(aRows[Link(3)][kResult], "line-lost");
    EXPECT_EQ(aRows[Link(3)][kDetail], "the serial device " + Link(3) + " was disconnected");
    EXPECT_EQ(aRows[Link(0)][kSha], aRows[Link(3)][kSha]);

    const std::vector<std::string> astrOut = Lines(m_program.readAllStandardOutput().toStdString());
    ASSERT_EQ(astrOut.size(), 4u);
    for (std::size_t nSim = 0; nSim < 4; ++nSim) {
        const std::string strStart = Link(nSim) + ": " + aRows[Link(nSim)][kResult] + ", ";
        EXPECT_EQ(std::count_if(
                      astrOut.begin(), astrOut.end(),
                      [&](const std::string& strLine) { return strLine.rfind(strStart, 0) == 0; }),
                  1)
            << strStart;
    }
}

// A unit that gives back something else than it was sent differs, and the
// run exits 1 naming the first difference; without the read-back nothing is
// read from the unit. The controller here loses the last letter of its
// first system label when it is read.
TEST_F(CliProgramEndToEnd, AReadBackThatDiffersAndNoReadBackAtAll) {
    ASSERT_TRUE(StartSim(0, {"--drop-char", ":V00"}));
    const std::string strSystem = SaveSystem();
    const std::string strReport = m_dir.File("line.csv");
    StartProgram({strSystem, "--report", strReport}, 1);
    EXPECT_EQ(Finish(), kExitDifferences) << m_program.readAllStandardError().toStdString();
    auto aRows = CsvRows(strReport);
    ASSERT_EQ(aRows.size(), 1u);
    EXPECT_EQ(aRows[Link(0)][kResult], "verify-differs");
    EXPECT_EQ(aRows[Link(0)][kDiffs], "1");
    EXPECT_EQ(aRows[Link(0)][kFirst], "System label 0 (Vehicle Model): COACH 7 | COACH");
    const int nReads = FramesLogged(0, ":V");
    EXPECT_GT(nReads, 0);

    StartProgram({strSystem, "--no-verify", "--report", strReport}, 1);
    EXPECT_EQ(Finish(), kExitOk) << m_program.readAllStandardError().toStdString();
    EXPECT_EQ(CsvRows(strReport)[Link(0)][kResult], "ok");
    EXPECT_EQ(FramesLogged(0, ":V"), nReads) << "nothing read back";
}

// Ctrl+C in the middle of a unit ends it as interrupted and the run with it;
// the report keeps its header and the unit's row.
TEST_F(CliProgramEndToEnd, AnInterruptEndsTheUnitAsInterrupted) {
    ASSERT_TRUE(StartSim(0, {"--baud", "9600"}));
    const std::string strReport = m_dir.File("line.csv");
    StartProgram({SaveSystem(), "--report", strReport}, 1);
    ASSERT_TRUE(WaitForProgress(Link(0) + ": transfer\n"));
    ::kill(static_cast<pid_t>(m_program.processId()), SIGINT);
    EXPECT_EQ(Finish(), kExitController);
    auto aRows = CsvRows(strReport);
    ASSERT_EQ(aRows.size(), 1u);
    EXPECT_EQ(aRows[Link(0)][kResult], "interrupted");
    EXPECT_EQ(aRows[Link(0)][kDetail], "stopped before the DVX CPU on " + Link(0) + " was done");
    EXPECT_LT(FramesLogged(0, ":T"), 2 * CSystem::kTimers) << "the transfer was cut short";
}

// With waiting on, a port programs a unit, waits while it stays plugged in,
// and programs the next one once the first is gone and another answers.
// SIGTERM ends the wait; every unit was ok.
TEST_F(CliProgramEndToEnd, WaitingProgramsEachUnitOnce) {
    ASSERT_TRUE(StartSim(0));
    const std::string strReport = m_dir.File("line.jsonl");
    StartProgram({SaveSystem(), "--report", strReport, "--wait"}, 1);
    auto rowCount = [&] { return Lines(FileBytes(strReport)).size(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowCount() == 1; }, kDeadlineMs));
    const int nQueries = FramesLogged(0, ":I");
    // Longer than the silence that tells a unit is gone, and some queries.
    QTest::qWait(4000);
    EXPECT_EQ(rowCount(), 1u);
    EXPECT_EQ(FramesLogged(0, ":CA"), 1);
    EXPECT_GE(FramesLogged(0, ":I") - nQueries, 3) << "the unit was asked whether it is there";

    m_apSims[0].reset();
    ASSERT_TRUE(WaitForProgress(Link(0) + ": waiting for the next unit\n")) << m_strErr;
    std::filesystem::remove(Log(0));
    ASSERT_TRUE(StartSim(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowCount() == 2; }, kDeadlineMs));
    EXPECT_EQ(FramesLogged(0, ":CA"), 1);
    ::kill(static_cast<pid_t>(m_program.processId()), SIGTERM);
    EXPECT_EQ(Finish(), kExitOk) << m_program.readAllStandardError().toStdString();
    const std::vector<std::string> astrRows = Lines(FileBytes(strReport));
    ASSERT_EQ(astrRows.size(), 2u);
    for (const std::string& strRow : astrRows) {
        const QJsonObject row = QJsonDocument::fromJson(QByteArray::fromStdString(strRow)).object();
        EXPECT_EQ(row["result"].toString(), "ok") << strRow;
        EXPECT_EQ(row["port"].toString().toStdString(), Link(0));
    }
}

} // namespace
