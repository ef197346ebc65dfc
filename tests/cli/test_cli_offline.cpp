/*
 * Runs the command-line tool's offline commands (convert, diff, listing, show, document, check and
 * find) through RunCli on files in a temporary folder of each test, and compares exit codes,
 * standard output and standard error with exact text or parsed JSON. The fixture makes systems
 * with NewSystem and writes and reads them with Save and Load. Helper functions fill a system with
 * the fields each group of tests needs. Two parameterised suites check that an unreadable input
 * gives kExitFile with one error line and writes nothing, and that a failed write leaves neither
 * its output nor temporary files.
 */
#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "model/CheckSystems.h"
#include "model/DataFile.h"
#include "model/System.h"
#include "model/SystemDiff.h"
#include "model/SystemFields.h"
#include "moduletypes/ModuleTypes.h"
#include "support/FileSizeLimit.h"
#include "support/ShellRecorder.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The commands take relative names from the current folder, which other
// tests may have left in a folder since removed: each test works in its own.
class CliOffline : public ::testing::Test {
protected:
    // m_dir is built before the constructor's body runs, so its folder exists when it becomes the
    // current one.
    CliOffline() { std::filesystem::current_path(m_dir.Path()); }
    ~CliOffline() override {
        // The destructor's body runs before m_dir is destroyed, so the folder is no longer current
        // when it is removed.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
    }

    CTempDir m_dir;
    CShellRecorder m_shell;

    std::unique_ptr<CSystem> NewSystem() {
        // Each system gets the recording shell and the test's folder.
        return std::make_unique<CSystem>(m_shell, CSystem::CScratch{}, m_dir.Str());
    }
    std::unique_ptr<CSystem> Load(const std::string& strName) {
        auto pSystem = NewSystem();
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failed read still returns the system.
        EXPECT_TRUE(pSystem->ReadSystemFile(m_dir.File(strName)));
        return pSystem;
    }
    std::string Save(CSystem& system, const std::string& strName) {
        EXPECT_TRUE(system.SaveSystemFile(m_dir.File(strName)));
        // The full path is returned so it can go straight into the command's arguments.
        return m_dir.File(strName);
    }
    std::string File(const std::string& strName) const { return m_dir.File(strName); }
};

// Everything the old format holds: Blue loop equations over the channels it
// can name, labels, flags, module types, ten timers, sleep mode, pairs.
void OldFormatSystem(CSystem& system) {
    // Terms on both sides with NOTs on a term, on a group and on the whole equation exercise every
    // inversion the old format keeps.
    CChannelRecord& horn = system.Channel(2, 5, 0);
    horn.m_anTermA[0] = 12;
    horn.m_anTermA[1] = 325;
    horn.m_abTermNotA[1] = 1;
    horn.m_anTermB[2] = 809;
    horn.m_bGroupNotB = horn.m_bEquationNot = 1;
    horn.m_bOutput = horn.m_bPowerUpOn = 1;
    system.Channel(0, 3, 2).m_anTermA[0] = 487;
    system.Channel(0, 3, 2).m_bMomentaryLatch = 1;
    // SetCurChannelLabel acts on the current selection, so the three calls before it choose the
    // channel that is labelled.
    system.SetCurLoop(0);
    system.SetCurModule(2);
    system.SetCurChannel(5);
    system.SetCurChannelLabel("HORN");
    system.SetModuleLabel(2, 0, "FRONT");
    system.SetModuleLabel(0, 5, "RUNNING");
    system.SetModuleType(2, 0, 3);
    system.SetTimerReload(7, 30.0f);
    system.SetSleepEnabled(true);
    system.SetSleepWakeUp(33);
    system.SetHiSpeedInput(1, 4);
    system.SetHiSpeedOutput(1, 150);
    system.SetSysLabel(0, "COACH 7");
}

// The file carries its own name, as Open would give it, so reading it as
// Open does changes nothing.
TEST_F(CliOffline, ConvertToOldFormatAndBackKeepsEveryFieldItHolds) {
    auto pSystem = NewSystem();
    OldFormatSystem(*pSystem);
    // The title is set before saving, so the system read back after the round trip carries the
    // same name.
    pSystem->SetFileTitle("BUS");
    std::string strDvx = Save(*pSystem, "BUS.DVX");
    CCliResult toOld = RunCli({"convert", strDvx, File("BUS.ZLV")});
    ASSERT_EQ(toOld.nExit, kExitOk) << toOld.strErr;
    CCliResult back = RunCli({"convert", File("BUS.ZLV"), File("BACK.DVX")});
    ASSERT_EQ(back.nExit, kExitOk) << back.strErr;
    // Joining the two error texts checks with one assertion that neither conversion reported
    // anything left out.
    EXPECT_EQ(toOld.strErr + back.strErr, "");
    auto pBack = Load("BACK.DVX");
    // Comparing with the Files scope and then running diff checks the round trip both inside the
    // program and through the tool.
    EXPECT_EQ(CSystemDiff::Compare(*pSystem, *pBack, CSystemDiff::EScope::Files),
              std::vector<CSystemDifference>{});
    EXPECT_EQ(RunCli({"diff", strDvx, File("BACK.DVX")}).nExit, kExitOk);
}

TEST_F(CliOffline, ConvertNeedsTwoFormats) {
    auto pSystem = NewSystem();
    std::string strDvx = Save(*pSystem, "A.DVX");
    ASSERT_TRUE(pSystem->ExportTextFile(File("A.json")));
    for (auto [strIn, strOut] :
         {std::pair{strDvx, File("B.DVX")}, std::pair{File("A.json"), File("B.JSON")}}) {
        CCliResult result = RunCli({"convert", strIn, strOut});
        EXPECT_EQ(result.nExit, kExitUsage);
        EXPECT_EQ(result.strErr, "corvel-cli: convert needs two files of different formats (.DVX "
                                 "or .DAT, .ZLV, .json); usage: corvel-cli convert IN OUT\n");
        // A usage error must not create the output.
        EXPECT_FALSE(std::filesystem::exists(strOut));
    }
}

std::vector<unsigned char> Bytes(const std::string& strPath) {
    std::vector<unsigned char> data;
    // The path is added to the message, so a failed read names the file.
    EXPECT_EQ(CDataFile::Read(strPath, data), CDataFile::EReadResult::Ok) << strPath;
    return data;
}

TEST_F(CliOffline, ConvertToTextAndBackGivesTheSameBytes) {
    auto pFull = NewSystem();
    Apply(*pFull, *Distinct());
    MakeLabelsTypeable(*pFull);
    pFull->Channel(3, 3, 1).m_anTermB[2] = 2345;
    // A negative zero checks that the sign of a zero survives the text form.
    pFull->SetTimerCurrent(99, -0.0f);
    std::vector<std::unique_ptr<CSystem>> apSystems;
    apSystems.push_back(NewSystem());
    apSystems.push_back(std::move(pFull));
    // The empty system and the full one both have to come back as the same bytes.
    for (const auto& pSystem : apSystems) {
        const std::string strDvx = Save(*pSystem, "A.DVX");
        CCliResult toText = RunCli({"convert", strDvx, File("A.json")});
        ASSERT_EQ(toText.nExit, kExitOk) << toText.strErr;
        CCliResult back = RunCli({"convert", File("A.json"), File("B.DVX")});
        ASSERT_EQ(back.nExit, kExitOk) << back.strErr;
        EXPECT_EQ(toText.strErr + back.strErr, "");
        EXPECT_EQ(Bytes(strDvx), Bytes(File("B.DVX")));
        // diff also compares across formats, here a system file with its own text form.
        CCliResult diff = RunCli({"diff", strDvx, File("A.json")});
        EXPECT_EQ(diff.nExit, kExitOk);
        EXPECT_EQ(diff.strOut, "0 differences\n");
    }
}

TEST_F(CliOffline, TextAndOldFormatConvertBothWays) {
    auto pSystem = NewSystem();
    OldFormatSystem(*pSystem);
    ASSERT_TRUE(pSystem->ExportOldFile(File("A.ZLV")));
    ASSERT_EQ(RunCli({"convert", File("A.ZLV"), File("A.json")}).nExit, kExitOk);
    ASSERT_EQ(RunCli({"convert", File("A.json"), File("B.ZLV")}).nExit, kExitOk);
    // Going through text and back to the old format reproduces the old file byte for byte.
    EXPECT_EQ(Bytes(File("A.ZLV")), Bytes(File("B.ZLV")));
    EXPECT_EQ(RunCli({"diff", File("A.ZLV"), File("A.json")}).nExit, kExitOk);
}

TEST_F(CliOffline, ConvertToOldFormatSaysWhatItLeavesOut) {
    auto pSystem = NewSystem();
    OldFormatSystem(*pSystem);
    // Three fields the old format cannot hold are added, one of each kind counted in the message.
    pSystem->Channel(0, 0, 1).m_anTermA[0] = 5;
    pSystem->Channel(2, 5, 0).m_abTermPrB[0] = 1;
    pSystem->SetTimerReload(12, 4.0f);
    CCliResult result = RunCli({"convert", Save(*pSystem, "A.DVX"), File("A.ZLV")});
    EXPECT_EQ(result.nExit, kExitOk);
    EXPECT_EQ(result.strErr,
              "corvel-cli: not kept in the old format: 1 Yellow equation, 1 timer, 1 Pr flag\n");
    // Leaving fields out is a warning only: the exit code is ok and the file is written.
    EXPECT_TRUE(std::filesystem::exists(File("A.ZLV")));
}

// Open names the system after its file: label 5 the file title, the path
// that title followed by ".DVX", wherever the file was.
TEST_F(CliOffline, ConvertReadsASystemFileAsOpenDoes) {
    std::filesystem::create_directories(File("fleet"));
    auto pSystem = NewSystem();
    OldFormatSystem(*pSystem);
    // The stored path names another folder, which the conversion must replace.
    pSystem->SetFilePath("C:\\OLD\\COACH.DVX");
    const std::string strDvx = Save(*pSystem, "fleet/Coach 7.b.DVX");
    ASSERT_EQ(RunCli({"convert", strDvx, File("A.ZLV")}).nExit, kExitOk);
    // The expected file uses the title Open would give: the saved name "fleet/Coach 7.b.DVX" loses
    // its folder and its last extension, leaving "Coach 7.b".
    pSystem->SetFileTitle("Coach 7.b");
    ASSERT_TRUE(pSystem->ExportOldFile(File("EXPECTED.ZLV")));
    EXPECT_EQ(Bytes(File("A.ZLV")), Bytes(File("EXPECTED.ZLV")));
    auto pBack = NewSystem();
    ASSERT_TRUE(pBack->ImportOldFile(File("A.ZLV")));
    // The path read back is that title with ".DVX", without any folder.
    EXPECT_EQ(pBack->GetFilePath(), "Coach 7.b.DVX");
    EXPECT_EQ(pBack->GetSysLabel(CSystem::SysLabelFileName), "Coach 7.b");
}

TEST_F(CliOffline, DiffListsTheDifferencesAndExitsOne) {
    auto pLeft = NewSystem();
    auto pRight = NewSystem();
    pRight->SetModuleLabel(0, 1, "REAR");
    pRight->SetTimerReload(22, 2.5f);
    CCliResult result = RunCli({"diff", Save(*pLeft, "A.DVX"), Save(*pRight, "B.DVX")});
    // Differences give kExitDifferences, with one line for each difference followed by the count.
    EXPECT_EQ(result.nExit, kExitDifferences);
    EXPECT_EQ(result.strOut, "YELLOW LOOP module A label: Yellow_Modul_A | REAR\n"
                             "Timer C3 (FAST 3) reload: 10.0 s | 2.5 s\n"
                             "2 differences\n");
    EXPECT_EQ(result.strErr, "");
}

TEST_F(CliOffline, DiffOfTheSameSystemExitsZero) {
    auto pSystem = NewSystem();
    OldFormatSystem(*pSystem);
    // Saving one system twice gives two files with no differences and exit ok.
    CCliResult result = RunCli({"diff", Save(*pSystem, "A.DVX"), Save(*pSystem, "B.DVX")});
    EXPECT_EQ(result.nExit, kExitOk);
    EXPECT_EQ(result.strOut, "0 differences\n");
}

// Scripts read the layout too: one row a line, the lists closed on lines of
// their own, empty lists as [].
TEST_F(CliOffline, DiffJsonKeepsItsLayout) {
    auto pLeft = NewSystem();
    auto pRight = NewSystem();
    // Both sides get a fixed revision label, so the left value in the output is known.
    for (CSystem* pSystem : {pLeft.get(), pRight.get()})
        pSystem->StoreSysLabel(CSystem::SysLabelRevisionDate, "Jan.  01, 2001");
    // The tab has to come out as the two characters \t in the JSON.
    pRight->SetModuleLabel(0, 1, "Tab\there");
    pRight->StoreSysLabel(CSystem::SysLabelRevisionDate, "Feb.  02, 2002");
    CCliResult result = RunCli({"diff", Save(*pLeft, "A.DVX"), Save(*pRight, "B.DVX"), "--json"});
    EXPECT_EQ(result.strOut,
              "{\n"
              "  \"differences\": [\n"
              "    {\"item\": \"YELLOW LOOP module A label\", \"left\": \"Yellow_Modul_A\", "
              "\"right\": \"Tab\\there\"}\n"
              "  ],\n"
              "  \"information\": [\n"
              "    {\"item\": \"System label 2 (Revision Date)\", \"left\": \"Jan.  01, 2001\", "
              "\"right\": \"Feb.  02, 2002\"}\n"
              "  ]\n"
              "}\n");
    // A file compared with itself gives both lists empty, each on one line.
    CCliResult same = RunCli({"diff", File("A.DVX"), File("A.DVX"), "--json"});
    EXPECT_EQ(same.strOut, "{\n  \"differences\": [],\n  \"information\": []\n}\n");
}

TEST_F(CliOffline, DiffJsonParses) {
    auto pLeft = NewSystem();
    auto pRight = NewSystem();
    // A label with quotes and a byte above 127; the parsed JSON must give it back as UTF-8 text.
    pRight->SetSysLabel(1, "Ann \"Q\" M\xFC"
                           "ller");
    pRight->StoreSysLabel(CSystem::SysLabelRevisionDate, "Jan.  01, 2001");
    CCliResult result = RunCli({"diff", Save(*pLeft, "A.DVX"), Save(*pRight, "B.DVX"), "--json"});
    EXPECT_EQ(result.nExit, kExitDifferences);
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(result.strOut), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << result.strOut;
    QJsonArray differences = doc.object()["differences"].toArray();
    // The revision label's change lands in information, not in differences, so differences has one
    // row.
    ASSERT_EQ(differences.size(), 1);
    QJsonObject row = differences[0].toObject();
    EXPECT_EQ(row["item"].toString(), "System label 1 (Author)");
    EXPECT_EQ(row["left"].toString(), "SysLabel_1");
    EXPECT_EQ(row["right"].toString(), QString::fromUtf8("Ann \"Q\" M\xC3\xBCller"));
    QJsonArray information = doc.object()["information"].toArray();
    ASSERT_EQ(information.size(), 1);
    EXPECT_EQ(information[0].toObject()["item"].toString(), "System label 2 (Revision Date)");
}

TEST_F(CliOffline, ListingIsTheEquationListing) {
    auto pSystem = NewSystem();
    OldFormatSystem(*pSystem);
    std::string strDvx = Save(*pSystem, "A.DVX");
    CCliResult printed = RunCli({"listing", strDvx});
    EXPECT_EQ(printed.nExit, kExitOk);
    // The tool prints exactly the text EquationListing returns.
    EXPECT_EQ(printed.strOut, pSystem->EquationListing());
    // Each listing line ends with a carriage return and a line feed.
    EXPECT_NE(printed.strOut.find("C6\tHORN\tQ=![(Blue_Chl_B3)*(!Virtual_Chl_A6)+!(TmrRun_Chl_A10)]"
                                  "\r\n"),
              std::string::npos);
    CCliResult written = RunCli({"listing", strDvx, "-o", File("L.VTS")});
    EXPECT_EQ(written.nExit, kExitOk);
    std::vector<unsigned char> data;
    ASSERT_EQ(CDataFile::Read(File("L.VTS"), data), CDataFile::EReadResult::Ok);
    // With -o the file holds the same bytes as standard output.
    EXPECT_EQ(std::string(data.begin(), data.end()), printed.strOut);
}

TEST_F(CliOffline, ShowSummarisesTheFile) {
    auto pSystem = NewSystem();
    OldFormatSystem(*pSystem);
    CCliResult result = RunCli({"show", Save(*pSystem, "A.DVX")});
    EXPECT_EQ(result.nExit, kExitOk);
    EXPECT_NE(result.strOut.find("Vehicle Model: COACH 7\n"), std::string::npos);
    EXPECT_NE(result.strOut.find("Equations: 2 (Blue 1, Yellow 0, Virtual 1, TmrEnbl 0, "
                                 "TmrDone 0, TmrRun 0)\n"),
              std::string::npos);
    // Pair index 1 is the second entry of the list; the other three are unset and print none.
    EXPECT_NE(result.strOut.find("High speed pairs: none -> none, A5 -> P1, none -> none, "
                                 "none -> none\n"),
              std::string::npos);
}

TEST_F(CliOffline, DocumentWritesAWorkbookAndCreatesNoLibrary) {
    auto pSystem = NewSystem();
    OldFormatSystem(*pSystem);
    CCliResult result = RunCli({"document", Save(*pSystem, "A.DVX"), "-o", File("A.xlsx")});
    EXPECT_EQ(result.nExit, kExitOk) << result.strErr;
    std::vector<unsigned char> data;
    ASSERT_EQ(CDataFile::Read(File("A.xlsx"), data), CDataFile::EReadResult::Ok);
    // "PK" is how a zip file starts, and an xlsx workbook is a zip file.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 2), "PK") << "a zip container";
    EXPECT_FALSE(std::filesystem::exists(File("ModuleTypes.dat")));
    // A missing input gives kExitFile and no workbook.
    EXPECT_EQ(RunCli({"document", File("NONE.DVX"), "-o", File("B.xlsx")}).nExit, kExitFile);
    EXPECT_FALSE(std::filesystem::exists(File("B.xlsx")));
}

// Two channels that flip each other, a term that never changes and a label
// used twice.
void FaultySystem(CSystem& system) {
    using namespace CheckSystems;
    // A1 follows A2 and A2 follows NOT A1, one NOT around the circle, so the pair flips on every
    // scan.
    Equation(system, kVirtualA1, {{kVirtualA2}});
    Equation(system, kVirtualA2, {{kVirtualA1, true}});
    Label(system, kVirtualA1, "Door logic");
    // Blue A1 reads Virtual A3, which has no equation, and then shares its label with Blue A2.
    Equation(system, kBlueA1, {{kVirtualA3}});
    Label(system, kBlueA1, "DOOR");
    Label(system, kBlueA2, "DOOR");
}

TEST_F(CliOffline, CheckPrintsTheFindingsAndTheirCounts) {
    auto pSystem = NewSystem();
    FaultySystem(*pSystem);
    CCliResult result = RunCli({"check", Save(*pSystem, "A.DVX")});
    // One finding of each severity, listed errors, warnings and then notes, with the counts last;
    // any error or warning gives kExitFindings.
    EXPECT_EQ(result.nExit, kExitFindings);
    EXPECT_EQ(result.strOut,
              "error oscillating-loop Virtual A1 (Door logic), Virtual A2: These channels switch "
              "each other in a circle through an odd number of NOTs, so they flip on every scan.\n"
              "warning never-driven Blue A1 (DOOR), Virtual A3: Virtual A3 has no equation, so its "
              "term in Blue A1 never changes.\n"
              "note duplicate-label Blue A1 (DOOR), Blue A2 (DOOR): These channels of the BLUE "
              "LOOP all carry the label \"DOOR\".\n"
              "1 error, 1 warning, 1 note\n");
    EXPECT_EQ(result.strErr, "");
}

TEST_F(CliOffline, CheckExitsZeroWithoutErrorsAndWarnings) {
    struct Case {
        const char* szName;
        std::function<void(CSystem&)> fnBuild;
        const char* szOut;
    };
    // A null szOut skips the output check for that case.
    const Case cases[] = {
        {"no findings", [](CSystem&) {}, "0 errors, 0 warnings, 0 notes\n"},
        {"a note only",
         [](CSystem& s) {
             CheckSystems::Label(s, CheckSystems::kBlueA1, "DOOR");
             CheckSystems::Label(s, CheckSystems::kBlueA2, "DOOR");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        auto pSystem = NewSystem();
        c.fnBuild(*pSystem);
        CCliResult result = RunCli({"check", Save(*pSystem, "A.DVX")});
        EXPECT_EQ(result.nExit, kExitOk) << c.szName;
        if (c.szOut) {
            EXPECT_EQ(result.strOut, c.szOut) << c.szName;
        }
    }
}

TEST_F(CliOffline, CheckReadsTheModuleTypesOfTheCurrentFolder) {
    auto pSystem = NewSystem();
    CheckSystems::Equation(*pSystem, CheckSystems::kBlueA2, {{CheckSystems::kBlueA3}});
    pSystem->SetModuleType(0, 0, 1);
    std::string strPath = Save(*pSystem, "A.DVX");
    // Without a module types file in the folder, the module type setting finds nothing, and the
    // check neither fails nor creates that file.
    EXPECT_EQ(RunCli({"check", strPath}).nExit, kExitOk);
    EXPECT_FALSE(std::filesystem::exists(File("ModuleTypes.dat")));
    {
        CModuleTypes types(m_dir.Str(), m_shell);
        types.AddType();
        types.SetOutputChannel(1, true);
        types.SetStrictChecking(true);
        // The types object lives only in the inner block; once it has saved the file, the second
        // run reads it from the current folder.
        ASSERT_TRUE(types.Save());
    }
    CCliResult result = RunCli({"check", strPath});
    EXPECT_EQ(result.nExit, kExitFindings);
    // rfind from position 0 returns 0 only when the output starts with that text.
    EXPECT_EQ(result.strOut.rfind("warning not-an-output Blue A2: ", 0), 0u) << result.strOut;
}

TEST_F(CliOffline, CheckJsonParses) {
    auto pSystem = NewSystem();
    FaultySystem(*pSystem);
    // The pair and the timer equation add two more findings to FaultySystem's three, which makes
    // five.
    pSystem->SetHiSpeedInput(2, CheckSystems::kBlueA1);
    CheckSystems::Equation(*pSystem, CheckSystems::kYellowA1, {{CheckSystems::kTmrDoneA1 + 10}});
    CCliResult result = RunCli({"check", Save(*pSystem, "A.DVX"), "--json"});
    EXPECT_EQ(result.nExit, kExitFindings);
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(result.strOut), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << result.strOut;
    QJsonArray findings = doc.object()["findings"].toArray();
    ASSERT_EQ(findings.size(), 5);
    QStringList astrIds;
    for (const auto& finding : findings)
        astrIds << finding.toObject()["id"].toString();
    EXPECT_EQ(astrIds.join(' ').toStdString(),
              "high-speed-equation oscillating-loop never-driven timer-never-runs duplicate-label")
        << "errors, warnings, notes";
    QJsonObject pair = findings[0].toObject();
    EXPECT_EQ(pair["severity"].toString(), "error");
    EXPECT_EQ(pair["id"].toString(), "high-speed-equation");
    // The pair at index 2 is reported as 3.
    EXPECT_EQ(pair["pair"].toInt(), 3);
    // Fields that do not apply to a finding are null, not missing.
    EXPECT_TRUE(pair["timer"].isNull());
    QJsonObject timer = findings[3].toObject();
    EXPECT_EQ(timer["timer"].toString(), "B1");
    EXPECT_TRUE(timer["text"].toString().startsWith("Timer B1 never runs: ")) << result.strOut;
    QJsonObject circle = findings[1].toObject();
    QJsonArray channels = circle["channels"].toArray();
    ASSERT_EQ(channels.size(), 2);
    EXPECT_EQ(channels[0].toObject()["loop"].toString(), "Virtual");
    EXPECT_EQ(channels[0].toObject()["designation"].toString(), "A1");
    EXPECT_EQ(channels[0].toObject()["label"].toString(), "Door logic");
    EXPECT_TRUE(channels[1].toObject()["label"].isNull());
    EXPECT_TRUE(circle["pair"].isNull());
    QJsonObject counts = doc.object()["counts"].toObject();
    EXPECT_EQ(counts["error"].toInt(), 2);
    EXPECT_EQ(counts["warning"].toInt(), 2);
    EXPECT_EQ(counts["note"].toInt(), 1);
}

// A door switch, a dome lamp over it and a label in accented capitals.
void LampSystem(CSystem& system) {
    // Blue A2's equation uses Blue A3, so A2 turns up both by its label and by what it uses.
    CheckSystems::Label(system, CheckSystems::kBlueA3, "DOOR SW");
    CheckSystems::Label(system, CheckSystems::kBlueA2, "DOME LAMP");
    CheckSystems::Label(system, CheckSystems::kYellowA1, "\xC9T\xC9");
    CheckSystems::Equation(system, CheckSystems::kBlueA2, {{CheckSystems::kBlueA3}});
}

TEST_F(CliOffline, FindPrintsTheResultsBestFirstAndExitsOneForNothing) {
    auto pSystem = NewSystem();
    LampSystem(*pSystem);
    const std::string strPath = Save(*pSystem, "A.DVX");
    struct Case {
        const char* szText;
        int nExit;
        const char* szOut;
    };
    const Case cases[] = {
        {"dome", kExitOk, "channel Blue A2 \"DOME LAMP\" Q=(DOOR SW): label \"DOME LAMP\"\n"},
        {"uses DOOR SW", kExitOk,
         "equation Blue A2 \"DOME LAMP\" Q=(DOOR SW): uses Blue A3 \"DOOR SW\"\n"},
        {"\xC3\xA9t\xC3\xA9", kExitOk,
         "channel Yellow A1 \"\xC3\x89T\xC3\x89\": label \"\xC3\x89T\xC3\x89\"\n"},
        {"timer p10", kExitOk, "timer Timer P10 (SLOW 4): timer \"Timer P10\"\n"},
        {"Blue_Chl_A1", kExitNothingFound, ""},
        {"", kExitNothingFound, ""},
    };
    for (const Case& c : cases) {
        CCliResult result = RunCli({"find", strPath, c.szText});
        EXPECT_EQ(result.nExit, c.nExit) << c.szText;
        EXPECT_EQ(result.strOut, c.szOut) << c.szText;
        EXPECT_EQ(result.strErr, "") << c.szText;
    }
}

TEST_F(CliOffline, FindJsonParses) {
    auto pSystem = NewSystem();
    LampSystem(*pSystem);
    // The words match in any order and case: "a3 blue" finds "Blue A3".
    CCliResult result = RunCli({"find", Save(*pSystem, "A.DVX"), "a3 blue", "--json"});
    EXPECT_EQ(result.nExit, kExitOk);
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(result.strOut), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << result.strOut;
    QJsonArray results = doc.object()["results"].toArray();
    ASSERT_EQ(results.size(), 1);
    QJsonObject door = results[0].toObject();
    EXPECT_EQ(door["kind"].toString(), "channel");
    EXPECT_EQ(door["designation"].toString(), "Blue A3");
    EXPECT_EQ(door["label"].toString(), "DOOR SW");
    // The channel has no equation, so that field is null.
    EXPECT_TRUE(door["equation"].isNull());
    EXPECT_EQ(door["why"].toString(), "designation \"Blue A3\"");
}

struct CUnreadableCase {
    const char* szName;
    const char* szFile;
    // A null content means the test writes no file at all.
    const char* szContent; // nullptr: the file does not exist
};

// A text nested a hundred thousand levels deep once overflowed the stack.
const std::string kDeepText =
    "{\"format\": \"Corvel system\", \"version\": 1, \"reserved\": " + std::string(100000, '[') +
    std::string(100000, ']') + "}";

// Each of the three formats is tried missing and with content that cannot be read; the text format
// also gets an extra field and the deep nesting.
const CUnreadableCase kUnreadable[] = {
    {"MissingSystem", "NONE.DVX", nullptr},
    {"DamagedSystem", "CUT.DVX", "\x01\x00\x00"},
    {"MissingOld", "NONE.ZLV", nullptr},
    {"DamagedOld", "CUT.ZLV", "\x01"},
    {"MissingText", "NONE.json", nullptr},
    {"BrokenText", "CUT.json", "{\"format\": \"Corvel system\", \"version\": 1, \"x\": 1}"},
    {"DeepText", "DEEP.json", kDeepText.c_str()},
};

class CliUnreadable : public CliOffline, public ::testing::WithParamInterface<CUnreadableCase> {};

TEST_P(CliUnreadable, ExitsThreeWithOneLineAndWritesNothing) {
    std::string strPath = File(GetParam().szFile);
    if (GetParam().szContent) {
        std::string strContent = GetParam().szContent;
        CDataFile::Write(strPath, std::vector<unsigned char>(strContent.begin(), strContent.end()));
    }
    // The output has a different format from the input, so convert gets a valid pair and fails
    // only on reading.
    std::string strOut = File(strPath.ends_with(".ZLV") ? "OUT.DVX" : "OUT.ZLV");
    for (auto astrArgs :
         {std::vector<std::string>{"show", strPath}, std::vector<std::string>{"check", strPath},
          std::vector<std::string>{"find", strPath, "a1"},
          std::vector<std::string>{"convert", strPath, strOut}}) {
        CCliResult result = RunCli(astrArgs);
        EXPECT_EQ(result.nExit, kExitFile);
        EXPECT_EQ(result.ErrLines(), 1) << result.strErr;
        // The single error line has to name the input file.
        EXPECT_NE(result.strErr.find(GetParam().szFile), std::string::npos) << result.strErr;
    }
    // A failed read leaves the input as it was: present when it was written, absent when it never
    // existed.
    EXPECT_EQ(std::filesystem::exists(strPath), GetParam().szContent != nullptr);
    EXPECT_FALSE(std::filesystem::exists(File("OUT.DVX")));
    EXPECT_FALSE(std::filesystem::exists(File("OUT.ZLV")));
}

// Each instance is named after szName, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(Files, CliUnreadable, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.szName); });

struct CUnwritableCase {
    const char* szName;
    const char* szCommand;
    const char* szInput;
    std::vector<std::string> astrArgs; // after the input file
    const char* szOutput;
};

// Each output format is written once; for convert the input is always in another format.
const CUnwritableCase kUnwritable[] = {
    {"ConvertSystem", "convert", "IN.json", {"OUT.DVX"}, "OUT.DVX"},
    {"ConvertOld", "convert", "IN.DVX", {"OUT.ZLV"}, "OUT.ZLV"},
    {"ConvertText", "convert", "IN.DVX", {"OUT.json"}, "OUT.json"},
    {"Listing", "listing", "IN.DVX", {"-o", "OUT.VTS"}, "OUT.VTS"},
    {"Document", "document", "IN.DVX", {"-o", "OUT.xlsx"}, "OUT.xlsx"},
};

class CliUnwritable : public CliOffline, public ::testing::WithParamInterface<CUnwritableCase> {
protected:
    CCliResult Run() {
        // The command and the input come first, and then the case's arguments.
        std::vector<std::string> astrArgs{GetParam().szCommand, GetParam().szInput};
        astrArgs.insert(astrArgs.end(), GetParam().astrArgs.begin(), GetParam().astrArgs.end());
        return RunCli(astrArgs);
    }
};

// Writing into a folder clears the temporary files that runs killed while
// writing there left behind; a full disk is one line with the system's
// reason, and leaves neither the file nor a temporary one.
TEST_P(CliUnwritable, ClearsWhatDeadRunsLeftAndSaysWhyAWriteFailed) {
    auto pSystem = NewSystem();
    OldFormatSystem(*pSystem);
    Save(*pSystem, "IN.DVX");
    ASSERT_TRUE(pSystem->ExportTextFile(File("IN.json")));
    // A temporary file of the output is left behind, as a run killed while writing would leave it.
    const std::string strOrphan = CDataFile::TemporaryPath(File(GetParam().szOutput), 999999999, 1);
    CDataFile::Write(strOrphan, std::vector<unsigned char>(10, 'x'));
    {
        // While limit lives, writes are held to a small size so the output cannot be written;
        // leaving the block lifts the limit, which the last Run needs.
        CFileSizeLimit limit(16);
        CCliResult result = Run();
        EXPECT_EQ(result.nExit, kExitFile);
        EXPECT_EQ(result.ErrLines(), 1) << result.strErr;
        EXPECT_NE(result.strErr.find(std::string(GetParam().szOutput) + ": "), std::string::npos)
            << result.strErr;
    }
    // The leftover temporary file is cleared even though the write failed.
    EXPECT_FALSE(std::filesystem::exists(strOrphan));
    EXPECT_FALSE(std::filesystem::exists(File(GetParam().szOutput)));
    std::vector<std::string> astrLeft;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        astrLeft.push_back(entry.path().filename().string());
    std::sort(astrLeft.begin(), astrLeft.end());
    // Only the two inputs are left, so the failed write left no temporary file of its own.
    EXPECT_EQ(astrLeft, (std::vector<std::string>{"IN.DVX", "IN.json"}));
    // With the limit lifted, the same command succeeds.
    EXPECT_EQ(Run().nExit, kExitOk);
}

INSTANTIATE_TEST_SUITE_P(Files, CliUnwritable, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.szName); });

} // namespace
