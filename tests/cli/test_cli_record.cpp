/*
 * Tests the record and why commands from option parsing to full runs. The parser tests call
 * CCliRecord's ParseDuration and ParseLoops directly, and the error tests go through RunCli,
 * checking the exit code and a single stderr line. The end-to-end tests start a dvxsim process on
 * a link in a temp folder and run the real binary against it. In the timer test the recording is
 * read back with CVcdReader, explained with why, and checked sample by sample against sigrok-cli's
 * CSV of the same file. FirstOnSamples turns that CSV into the first millisecond at which each
 * channel is on.
 */
#include "cli/CliOptions.h"
#include "cli/CliRecord.h"
#include "cli/CliRun.h"
#include "diagnostics/VcdReader.h"
#include "dvxsim/DvxSimProcess.h"
#include "model/CheckSystems.h"
#include "model/System.h"
#include "support/RequireTool.h"
#include "support/ShellRecorder.h"
#include "support/TempDir.h"

#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

using namespace CheckSystems;
using ::testing::HasSubstr;

// A bare number or an s suffix is seconds, m multiplies by 60 and h by 3600, so 10m gives 600 and
// 8h gives 28800. Zero, fractions, negatives, unknown units, empty text and 2000h all give no
// value.
TEST(CliRecordOptions, DurationsAndLoops) {
    const struct {
        const char* szText;
        std::optional<long> nSeconds;
    } durations[] = {{"90", 90},
                     {"90s", 90},
                     {"10m", 600},
                     {"8h", 28800},
                     {"0", std::nullopt},
                     {"1.5m", std::nullopt},
                     {"m", std::nullopt},
                     {"-5s", std::nullopt},
                     {"2d", std::nullopt},
                     {"", std::nullopt},
                     {"2000h", std::nullopt}};
    for (const auto& c : durations) {
        SCOPED_TRACE(c.szText);
        EXPECT_EQ(CCliRecord::ParseDuration(c.szText), c.nSeconds);
    }
    using L = std::array<bool, 6>;
    // ParseLoops returns a six-entry mask indexed by loop number. A loop of 6, an empty item, a
    // trailing comma or a repeated loop makes the whole list fail rather than being skipped.
    EXPECT_EQ(CCliRecord::ParseLoops("0,1,2"), (L{true, true, true, false, false, false}));
    EXPECT_EQ(CCliRecord::ParseLoops("5"), (L{false, false, false, false, false, true}));
    for (const char* szBad : {"", "6", "0,,1", "0,0", "a", "0,1,"})
        EXPECT_EQ(CCliRecord::ParseLoops(szBad), std::nullopt) << szBad;
}

// Each bad command line must exit with the usage code and print exactly one stderr line holding
// the message. show also rejects --at and --duration, which only the other subcommands take.
TEST(CliRecordOptions, UsageErrors) {
    const struct {
        std::vector<std::string> astrArgs;
        const char* szError;
    } cases[] = {
        {{"record", "OUT.vcd"}, "usage: corvel-cli record (--port N | --device PATH)"},
        {{"record", "OUT.vcd", "--device", "/dev/null", "--duration", "soon"},
         "--duration needs a time such as 90, 90s, 10m or 8h"},
        {{"record", "OUT.vcd", "--device", "/dev/null", "--loops", "7"},
         "--loops needs loop numbers from 0 to 5"},
        {{"why", "A.DVX", "R.vcd", "Blue A1"}, "usage: corvel-cli why SYSTEM REC.vcd --at TIME"},
        {{"show", "A.DVX", "--at", "3"}, "usage: corvel-cli show FILE"},
        {{"show", "A.DVX", "--duration", "3"}, "usage: corvel-cli show FILE"},
        {{"why", "A.DVX", "R.vcd", "Purple A1", "--at", "1"}, "\"Purple A1\" is not a channel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szError);
        CCliResult result = RunCli(c.astrArgs);
        EXPECT_EQ(result.nExit, kExitUsage);
        EXPECT_THAT(result.strErr, HasSubstr(c.szError));
        EXPECT_EQ(result.ErrLines(), 1);
    }
}

// A file that exists but is not a Value Change Dump is a file error, not a usage error. It gives
// exit kExitFile, one line prefixed with the program name that names the path and the reason, and
// nothing on stdout.
TEST(CliRecordOptions, ABadRecordingIsOneLineAndExitThree) {
    CTempDir dir;
    CShellRecorder shell;
    CSystem system(shell, CSystem::CScratch{}, dir.Str());
    ASSERT_TRUE(system.SaveSystemFile(dir.File("BUS.DVX")));
    std::ofstream(dir.File("notes.vcd")) << "this is no recording\n";
    CCliResult result =
        RunCli({"why", dir.File("BUS.DVX"), dir.File("notes.vcd"), "--at", "1", "Blue A1"});
    EXPECT_EQ(result.nExit, kExitFile);
    EXPECT_EQ(result.strErr, "corvel-cli: " + dir.File("notes.vcd") +
                                 " is not a recording Corvel can read: it is not a Value Change "
                                 "Dump\n");
    EXPECT_EQ(result.strOut, "");
}

namespace {

// The first sample at which a channel is on in sigrok-cli's CSV of the
// file (one row a millisecond), -1 when never.
std::vector<int> FirstOnSamples(const std::string& strCsv, int nColumns) {
    std::vector<int> anFirst(nColumns, -1);
    std::istringstream lines(strCsv);
    std::string strLine;
    // Starting at -1 makes the first data row sample 0, matching a recording that starts at 0 ms.
    int nSample = -1;
    while (std::getline(lines, strLine)) {
        // Header and comment lines starting with ';' are skipped, as is any row with characters
        // other than 0, 1 and comma. Only the value rows are counted.
        if (strLine.empty() || strLine[0] == ';' ||
            strLine.find_first_not_of("01,") != std::string::npos)
            continue;
        ++nSample;
        // Each value is one character followed by a comma, so column n sits at index 2n. In the
        // row "0,1", column 1 is the '1' at index 2.
        for (int n = 0; n < nColumns; ++n)
            if (anFirst[n] < 0 && strLine[static_cast<std::size_t>(2 * n)] == '1')
                anFirst[n] = nSample;
    }
    return anFirst;
}

} // namespace

// Blue A2 follows Blue A1 through a 0.5 s timer. Recording the loops the
// system needs while the vehicle switches A1 on shows A2 following half a
// second later, and the instant between is explained by the running timer.
TEST(CliRecordEndToEnd, RecordsATimerChainAndExplainsAnInstant) {
    REQUIRE_TOOL("sigrok-cli");
    CTempDir dir;
    CShellRecorder shell;
    CSystem system(shell, CSystem::CScratch{}, dir.Str());
    // Blue A2 follows timer A1's done bit, and Blue A1 enables that timer. The reload set on timer
    // 0 is what why later reports as 0.5 s.
    Equation(system, kBlueA2, {{kTmrDoneA1}});
    Equation(system, kTmrEnblA1, {{kBlueA1}});
    system.SetTimerReloadFromCount(0, 5);
    const std::string strSystem = dir.File("CHAIN.DVX");
    ASSERT_TRUE(system.SaveSystemFile(strSystem));

    const std::string strLink = dir.File("dvx-com1");
    CDvxSimProcess sim(strLink, {}, false);
    ASSERT_TRUE(sim.IsStarted());
    // The system is transferred first so the simulator runs the same equations the recording is
    // later explained against.
    ASSERT_EQ(RunCliProgram({"transfer", strSystem, "--device", strLink, "--quiet"}).nExit,
              kExitOk);

    const std::string strRecording = dir.File("REC.vcd");
    QProcess record;
    record.start(CORVEL_CLI_PATH, {"record", "--device", QString::fromStdString(strLink),
                                   "--system", QString::fromStdString(strSystem), "--duration",
                                   "3s", QString::fromStdString(strRecording)});
    ASSERT_TRUE(record.waitForStarted());
    // Once a Blue line has come, the vehicle switches A1 on.
    auto hasLines = [&] {
        std::ifstream file(strRecording);
        std::stringstream text;
        text << file.rdbuf();
        return text.str().find("\n#") != std::string::npos;
    };
    for (int n = 0; n < 100 && !hasLines(); ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_THAT(sim.Console("set 0 A 1 1"), ::testing::StartsWith("ok "));
    ASSERT_TRUE(record.waitForFinished(20000));
    const std::string strSummary = record.readAllStandardOutput().toStdString();
    ASSERT_EQ(record.exitCode(), kExitOk) << record.readAllStandardError().toStdString();
    // With --system, record picks only the loops the system uses: Blue and Timer Done appear in
    // the summary and Yellow does not.
    EXPECT_THAT(strSummary, HasSubstr("BLUE LOOP: "));
    EXPECT_THAT(strSummary, HasSubstr("TIMER DONE LOOP: "));
    EXPECT_THAT(strSummary, ::testing::Not(HasSubstr("YELLOW LOOP")));

    CRecording rec;
    CVcdReader reader;
    ASSERT_TRUE(reader.ReadFile(strRecording, rec)) << reader.Error();
    const int nA1 = rec.LaneOf("Blue A1"), nA2 = rec.LaneOf("Blue A2");
    std::optional<std::uint32_t> nA1On;
    // Only the first On change of A1 is kept, since later changes would move the reference
    // instant.
    for (const CRecordedChange& change : rec.Changes(nA1))
        if (!nA1On && change.eState == ERecordedState::On)
            nA1On = change.nTimeMs;
    ASSERT_TRUE(nA1On);
    // A2 must still be off when A1 comes on, and its next change must be to On about 500 ms later,
    // within 150 ms.
    EXPECT_EQ(rec.StateAt(nA2, *nA1On), ERecordedState::Off);
    const auto nA2On = rec.NextChange(nA2, *nA1On);
    ASSERT_TRUE(nA2On);
    EXPECT_EQ(rec.StateAt(nA2, *nA2On), ERecordedState::On);
    EXPECT_NEAR(static_cast<double>(*nA2On - *nA1On), 500.0, 150.0);

    // The sum is halved in integer milliseconds and then divided by 1000.0. A1 at 1200 ms and A2
    // at 1700 ms give 1450, which std::to_string writes as "1.450000" seconds.
    const std::string strBetween = std::to_string((*nA1On + *nA2On) / 2 / 1000.0);
    CCliResult why = RunCliProgram({"why", strSystem, strRecording, "--at", strBetween, "Blue A2"});
    EXPECT_EQ(why.nExit, kExitOk) << why.strErr;
    EXPECT_EQ(why.strErr, "");
    EXPECT_THAT(why.strOut,
                ::testing::MatchesRegex("At [0-9:.]+, Blue A2 was off because Timer A1 was running "
                                        "\\(enabled, 0.5 s reload\\)\n"));

    QProcess sigrok;
    // sigrok-cli names the channels with an underscore in place of the space. With one CSV row a
    // millisecond, each first On sample must equal the change time in ms that CVcdReader found.
    sigrok.start("sigrok-cli", {"-I", "vcd", "-i", QString::fromStdString(strRecording), "-C",
                                "Blue_A1,Blue_A2", "-O", "csv"});
    ASSERT_TRUE(sigrok.waitForFinished(60000));
    const std::vector<int> anFirst =
        FirstOnSamples(sigrok.readAllStandardOutput().toStdString(), 2);
    EXPECT_EQ(anFirst[0], static_cast<int>(*nA1On));
    EXPECT_EQ(anFirst[1], static_cast<int>(*nA2On));
}

// Without a duration the recording runs until it is interrupted, and still
// ends whole with its summary.
TEST(CliRecordEndToEnd, SigtermEndsTheRecordingWhole) {
    CTempDir dir;
    const std::string strLink = dir.File("dvx-com1");
    CDvxSimProcess sim(strLink, {}, false);
    ASSERT_TRUE(sim.IsStarted());
    const std::string strRecording = dir.File("REC.vcd");
    QProcess record;
    // --loops 0,4 selects the loops the summary reports as BLUE LOOP and TIMER DONE LOOP.
    record.start(CORVEL_CLI_PATH, {"record", "--device", QString::fromStdString(strLink), "--loops",
                                   "0,4", "--timeout", "1", QString::fromStdString(strRecording)});
    ASSERT_TRUE(record.waitForStarted());
    // Longer than the time-out: a quiet line does not end a recording.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // terminate sends SIGTERM. The run must still exit normally with kExitOk and a summary, not
    // die from the signal.
    record.terminate();
    ASSERT_TRUE(record.waitForFinished(20000));
    EXPECT_EQ(record.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(record.exitCode(), kExitOk) << record.readAllStandardError().toStdString();
    const std::string strSummary = record.readAllStandardOutput().toStdString();
    // The elapsed time is under ten seconds, and the summary has one line for each selected loop.
    EXPECT_THAT(strSummary, ::testing::MatchesRegex("Recorded 0:00:0[0-9].[0-9]{3} from "
                                                    "[0-9:.]+ to .*REC.vcd: [0-9,]+ status lines, "
                                                    "[0-9,]+ changes\nBLUE LOOP: [0-9,]+ lines, "
                                                    "[0-9,]+ changes, a line every [0-9]+ ms\n"
                                                    "TIMER DONE LOOP: .*\n"));
    CRecording rec;
    CVcdReader reader;
    ASSERT_TRUE(reader.ReadFile(strRecording, rec)) << reader.Error();
    // A readable header with a positive reporting interval for the first loop shows the file was
    // closed whole.
    EXPECT_EQ(rec.Header().strNote, "");
    EXPECT_GT(rec.Header().anReportIntervalMs[0], 0u);
}
