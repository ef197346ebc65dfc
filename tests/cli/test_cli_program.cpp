/*
 * Tests the program command without a real controller. Each fixture test saves a system file into
 * a temporary folder and runs the tool in this process through RunCli. It then checks the exit
 * code, standard error, the per-port result lines and the report file. Reports are checked in both
 * formats: CSV rows split with CsvFields and JSON lines parsed with Qt. Two plain tests drive
 * CCliProgramReport's row formatting and CCliProgramBoard's progress lines directly, with string
 * streams standing in for a terminal.
 */
#include "cli/CliOptions.h"
#include "cli/CliProgramBoard.h"
#include "cli/CliProgramReport.h"
#include "cli/CliRun.h"
#include "cli/CsvFields.h"
#include "model/CheckSystems.h"
#include "model/System.h"
#include "support/FileBytes.h"
#include "support/ScopedEnvironment.h"
#include "support/ShellRecorder.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// program without a controller: what it refuses before any line opens, and
// the report and progress lines it writes.
class CliProgram : public ::testing::Test {
protected:
    // Holds every file a test writes; its path also becomes the working folder in SetUp.
    CTempDir m_dir;
    // Passed to each CSystem that Save builds.
    CShellRecorder m_shell;

    // The commands run in this process and read the current folder.
    void SetUp() override { std::filesystem::current_path(m_dir.Path()); }
    void TearDown() override {
        // Moves the working folder off m_dir once the test ends.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
    }
    // Builds a scratch system, lets fnBuild fill it and saves it as strName in m_dir. It returns
    // the full path. A failed save is recorded as a test failure, but the path is still returned.
    std::string Save(const std::function<void(CSystem&)>& fnBuild, const std::string& strName) {
        CSystem system(m_shell, CSystem::CScratch{}, m_dir.Str());
        fnBuild(system);
        EXPECT_TRUE(system.SaveSystemFile(m_dir.File(strName)));
        return m_dir.File(strName);
    }
};

// Channels that switch each other through a NOT: an error of the check.
void Oscillating(CSystem& system) {
    using namespace CheckSystems;
    // A1 follows A2 while A2 is the NOT of A1, so the pair can never settle.
    Equation(system, kVirtualA1, {{kVirtualA2}});
    Equation(system, kVirtualA2, {{kVirtualA1, true}});
}

TEST_F(CliProgram, OneDeviceNamedTwiceIsAUsageError) {
    const std::string strFile = Save([](CSystem&) {}, "BUS.DVX");
    const std::string strLink = m_dir.File("dvx-link");
    // A symbolic link to /dev/null tests that two paths naming one device count as the same
    // device.
    std::filesystem::create_symlink("/dev/null", strLink);
    // For this scope the variable points port 3 at /dev/null, so "--port 3" and "--device
    // /dev/null" clash.
    CScopedEnvironment com3("CORVEL_COM3", "/dev/null");
    const struct {
        const char* szName;
        std::vector<std::string> astrPorts;
        std::string strErr;
    } aCases[] = {
        {"the same path",
         {"--device", "/dev/null", "--device", "/dev/null"},
         "corvel-cli: the device /dev/null is given twice\n"},
        {"a port and its device",
         {"--port", "3", "--device", "/dev/null"},
         "corvel-cli: the device /dev/null is given twice\n"},
        {"a link to it",
         {"--device", "/dev/null", "--device", strLink},
         "corvel-cli: the device " + strLink + " is given twice\n"},
    };
    // The error names the second spelling given, as the link case shows with strLink.
    for (const auto& c : aCases) {
        std::vector<std::string> astrArgs = {"program", strFile};
        astrArgs.insert(astrArgs.end(), c.astrPorts.begin(), c.astrPorts.end());
        CCliResult result = RunCli(astrArgs);
        // Duplicates are a usage error, found before any port is opened.
        EXPECT_EQ(result.nExit, kExitUsage) << c.szName;
        EXPECT_EQ(result.strErr, c.strErr) << c.szName;
        EXPECT_EQ(result.strOut, "") << c.szName;
    }
}

// A system with errors goes into no unit unless forced; forced, it is
// programmed as any other (here onto a device that is not there).
TEST_F(CliProgram, ASystemWithErrorsIsRefusedUnlessForced) {
    const std::string strFile = Save(Oscillating, "BAD.DVX");
    const std::string strReport = m_dir.File("line.csv");
    const std::vector<std::string> astrArgs = {
        "program", strFile, "--device", m_dir.File("no-port"), "--report", strReport};
    // Without --force the check runs first and its findings stop the run.
    CCliResult refused = RunCli(astrArgs);
    EXPECT_EQ(refused.nExit, kExitFindings);
    EXPECT_EQ(refused.strOut.rfind("error oscillating-loop Virtual A1, Virtual A2: ", 0), 0u)
        << refused.strOut;
    EXPECT_EQ(refused.ErrLines(), 1);
    EXPECT_EQ(refused.strErr, "corvel-cli: the check finds 1 error in the system; nothing was "
                              "programmed (--force programs it anyway)\n");
    // The refusal comes before the report is created, so no report file is left behind.
    EXPECT_FALSE(std::filesystem::exists(strReport));

    std::vector<std::string> astrForced = astrArgs;
    astrForced.push_back("--force");
    // Even with --quiet the per-port result line still reaches standard output, as the check below
    // shows.
    astrForced.push_back("--quiet");
    CCliResult forced = RunCli(astrForced);
    // The device path does not exist, so the forced run fails to open it and exits with
    // kExitController.
    EXPECT_EQ(forced.nExit, kExitController) << forced.strErr;
    EXPECT_EQ(forced.strOut.rfind(m_dir.File("no-port") + ": cannot-open, 0 frames in ", 0), 0u)
        << forced.strOut;
    // The report must hold the header and exactly one row, one per unit tried.
    std::istringstream rows(FileBytes(strReport));
    std::string strHeader, strRow, strMore;
    std::getline(rows, strHeader);
    std::getline(rows, strRow);
    EXPECT_EQ(strHeader, CCliProgramReport::kCsvHeader);
    EXPECT_FALSE(std::getline(rows, strMore));
    const std::vector<std::string> astrFields = CsvFields(strRow);
    // There are ten fields. Index 1 is the port, 2 the file's bare name without its folder, 6 the
    // result and 9 the detail.
    ASSERT_EQ(astrFields.size(), 10u) << strRow;
    EXPECT_EQ(astrFields[1], m_dir.File("no-port"));
    EXPECT_EQ(astrFields[2], "BAD.DVX");
    EXPECT_EQ(astrFields[6], "cannot-open");
    EXPECT_EQ(astrFields[9].rfind("could not open the comm port " + m_dir.File("no-port"), 0), 0u)
        << astrFields[9];
}

// A report that cannot be written stops the run before any unit is touched.
TEST_F(CliProgram, AReportThatCannotBeWrittenProgramsNothing) {
    const std::string strFile = Save([](CSystem&) {}, "BUS.DVX");
    // The folder does not exist, so the report cannot be opened. The run exits with kExitFile and
    // writes nothing to standard output, because the report is opened before any port.
    const std::string strReport = m_dir.File("no-folder/line.csv");
    CCliResult result =
        RunCli({"program", strFile, "--device", m_dir.File("none"), "--report", strReport});
    EXPECT_EQ(result.nExit, kExitFile);
    EXPECT_EQ(result.strErr.rfind("corvel-cli: could not write " + strReport, 0), 0u)
        << result.strErr;
    EXPECT_EQ(result.ErrLines(), 1);
    EXPECT_EQ(result.strOut, "");
}

// The hash is of the system's text form, the bytes convert writes for .json.
TEST_F(CliProgram, TheReportHashesTheTextForm) {
    const std::string strFile =
        Save([](CSystem& s) { CheckSystems::Label(s, CheckSystems::kBlueA1, "DOOR"); }, "BUS.DVX");
    // convert writes the text form to BUS.json; the sha256 in the report must match the hash of
    // those bytes.
    ASSERT_EQ(RunCli({"convert", strFile, m_dir.File("BUS.json")}).nExit, kExitOk);
    CCliResult result = RunCli({"program", strFile, "--device", m_dir.File("none"), "--report",
                                m_dir.File("line.jsonl"), "--quiet"});
    EXPECT_EQ(result.nExit, kExitController);
    // Parsing the whole file as one object works only because the run tried exactly one unit and
    // so wrote one line.
    const QJsonObject row =
        QJsonDocument::fromJson(QByteArray::fromStdString(FileBytes(m_dir.File("line.jsonl"))))
            .object();
    const QByteArray abText = QByteArray::fromStdString(FileBytes(m_dir.File("BUS.json")));
    EXPECT_EQ(row["sha256"].toString().toStdString(),
              QCryptographicHash::hash(abText, QCryptographicHash::Sha256).toHex().toStdString());
    EXPECT_EQ(row["result"].toString(), "cannot-open");
    EXPECT_EQ(row["file"].toString(), "BUS.DVX");
}

TEST(CliProgramReport, RowsKeepEveryFieldWhole) {
    CCliUnitRow row;
    row.strStart = "2024-03-05T14:07:31Z";
    row.strPort = "/dev/ttyUSB0";
    // A comma and quotes in the name force CSV quoting; CsvFields must still return the name as a
    // single field.
    row.strFile = "BUS, \"new\".DVX";
    row.strSha256 = std::string(64, 'a');
    row.nFrames = 2311;
    // 63.24 seconds is written with one decimal, so "63.2" appears in CSV and 63.2 appears in
    // JSON.
    row.dSeconds = 63.24;
    row.result = ECliUnitResult::VerifyDiffers;
    row.nDifferences = 5;
    // The two differences are joined with "; " into one CSV field but stay a two-element array in
    // JSON.
    row.astrFirstDifferences = {"BLUE LOOP C4 label: HEADLAMP | HORN", "Timer A3: 1 | 2"};
    // An empty detail is still written as the tenth field.
    row.strDetail = "";
    const std::vector<std::string> astrFields = CsvFields(CCliProgramReport::CsvRow(row));
    EXPECT_EQ(astrFields, (std::vector<std::string>{
                              "2024-03-05T14:07:31Z", "/dev/ttyUSB0", "BUS, \"new\".DVX",
                              std::string(64, 'a'), "2311", "63.2", "verify-differs", "5",
                              "BLUE LOOP C4 label: HEADLAMP | HORN; Timer A3: 1 | 2", ""}));
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(CCliProgramReport::JsonLine(row)))
            .object();
    EXPECT_EQ(json.keys().size(), 10);
    EXPECT_EQ(json["file"].toString(), "BUS, \"new\".DVX");
    EXPECT_DOUBLE_EQ(json["seconds"].toDouble(), 63.2);
    EXPECT_EQ(json["first_differences"].toArray().size(), 2);
    // JsonLine's text contains no newline, so a row can never spill across lines of the .jsonl
    // file.
    EXPECT_EQ(CCliProgramReport::JsonLine(row).find('\n'), std::string::npos);
}

// Off a terminal a port gets a line at each phase; on one the lines stay in
// place and are drawn again.
TEST(CliProgramBoard, LinesFollowThePhases) {
    std::ostringstream plain;
    // The arguments are the stream, whether it is a terminal, and quiet.
    CCliProgramBoard log(plain, false, false);
    log.AddPort("COM1");
    log.AddPort("COM2");
    log.SetPhase(1, "transfer");
    // Off a terminal, frame counts write nothing; only phase changes add a line, as the next check
    // shows.
    log.SetFrames(1, 10, 2000, std::chrono::seconds(65));
    log.SetPhase(0, "verify");
    EXPECT_EQ(plain.str(), "COM2: transfer\nCOM1: verify\n");
    log.SetFrames(1, 12, 2037, std::chrono::seconds(65));
    log.SetFrames(0, 5, 10, std::chrono::seconds(1));
    log.SetResult(0, "ok");
    // 12 of 2037 frames with 65 seconds given reads as "about 1:05 left", in minutes and seconds.
    EXPECT_EQ(log.LineText(1), "COM2: transfer, 12 of 2037 frames, about 1:05 left");
    EXPECT_EQ(log.LineText(0), "COM1: done; last unit ok");

    std::ostringstream terminal;
    CCliProgramBoard board(terminal, true, false);
    board.AddPort("COM1");
    board.SetPhase(0, "transfer");
    board.SetPhase(0, "verify");
    // Each redraw moves the cursor up one line (ESC[1A), returns to column start, writes the text
    // and erases the rest of the line with ESC[K.
    EXPECT_EQ(terminal.str(), "\rCOM1: transfer\x1b[K\n\x1b[1A\rCOM1: verify\x1b[K\n");

    std::ostringstream narrow;
    // With a width of 10, the text is cut to 9 characters, "COM1: tra", one column short of the
    // width.
    CCliProgramBoard cut(narrow, true, false, 10);
    cut.AddPort("COM1");
    cut.SetPhase(0, "transfer");
    EXPECT_EQ(narrow.str(), "\rCOM1: tra\x1b[K\n") << "a line never wraps";

    std::ostringstream quiet;
    // Quiet writes nothing, even on a terminal.
    CCliProgramBoard none(quiet, true, true);
    none.AddPort("COM1");
    none.SetPhase(0, "transfer");
    none.SetResult(0, "ok");
    EXPECT_EQ(quiet.str(), "");
}

} // namespace
