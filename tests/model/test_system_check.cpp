/*
 * Tests the system checker. Each fault case builds a small system, runs CSystemCheck on it and
 * compares the findings, one text line each, with the expected line. It then repairs the system
 * and expects no findings at all. The fixture's sys and types are shared by every step, so each
 * loop pass starts with ResetToDefaults and strict checking off. Further tests pin the order of
 * findings, the counts text, the wording of the constant-group and timer texts, and that each
 * finding's advice equals the "What to do" cell of the manual's table.
 */
#include "model/ChannelNames.h"
#include "model/CheckSystems.h"
#include "model/SystemCheck.h"
#include "moduletypes/ModuleTypesFixture.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

using namespace CheckSystems;

namespace {

class SystemCheckTest : public TypeLibraryTest {
protected:
    // A new CSystemCheck is built and run on every call, so the findings always follow the current
    // state of sys and types.
    std::vector<CSystemFinding> Check() { return CSystemCheck(sys, types).Run(); }

    // "warning never-driven Blue A1, Virtual A1 -> Virtual A1", one line per
    // finding, ending in the channel the editor opens on.
    std::vector<std::string> Lines() {
        // A line holds the severity, the identifier, the finding's channels and, after the arrow,
        // the channel nOpen names, so one string comparison checks all four.
        std::vector<std::string> astrLines;
        for (const CSystemFinding& finding : Check())
            astrLines.push_back(std::string(CSystemFinding::SeverityName(finding.severity)) + " " +
                                finding.strId + " " + finding.ChannelsText() + " -> " +
                                ChannelNames::Channel(finding.nOpen));
        return astrLines;
    }
};

// One row of the fault table. fnSound runs on top of fnFault without a reset, so it only has to
// undo what the fault set up. The x and NOT x row, for example, just overwrites the second term of
// group A.
struct CFaultCase {
    const char* szName;
    // The system with the fault, and with what puts it right.
    std::function<void(CSystem&, CModuleTypes&)> fnFault;
    std::function<void(CSystem&, CModuleTypes&)> fnSound;
    const char* szLine;
};

// Group A holds Blue A2, and group B holds Blue A1 itself and NOT Blue A3. The loop from A1 back
// to A1 has no NOT, so on its own it raises no finding.
void SealIn(CSystem& s) { Equation(s, kBlueA1, {{kBlueA2}}, {{kBlueA1}, {kBlueA3, true}}); }

// Each row yields exactly one finding, and the rows cover thirteen identifiers. The timer rows
// show that FAST timer A3 counts up to 25.4 s and that a current value below zero on SLOW timer
// P10 also fails.
const CFaultCase kFaults[] = {
    {"a Virtual source without equation",
     [](CSystem& s, CModuleTypes&) { Equation(s, kBlueA1, {{kVirtualA1}}); },
     [](CSystem& s, CModuleTypes&) { Equation(s, kVirtualA1, {{kBlueA2}}); },
     "warning never-driven Blue A1, Virtual A1 -> Virtual A1"},
    {"a Timer Enable source without equation",
     [](CSystem& s, CModuleTypes&) {
         // A term written as {channel, true} is taken under NOT. The fault is that TmrEnbl A1 is
         // read but has no equation.
         Equation(s, kYellowA1, {{kBlueA2}, {kTmrEnblA1, true}});
     },
     [](CSystem& s, CModuleTypes&) { Equation(s, kTmrEnblA1, {{kBlueA3}}); },
     "warning never-driven Yellow A1, TmrEnbl A1 -> TmrEnbl A1"},
    {"a timer whose enable has no equation",
     [](CSystem& s, CModuleTypes&) { Equation(s, kBlueA1, {{kTmrDoneA1 + 12}}); },
     [](CSystem& s, CModuleTypes&) { Equation(s, kTmrEnblA1 + 12, {{kBlueA2}}); },
     "warning timer-never-runs Blue A1, TmrEnbl B3 -> TmrEnbl B3"},
    {"an output that nothing switches",
     [](CSystem& s, CModuleTypes&) { Record(s, kYellowA1).m_bOutput = 1; },
     [](CSystem& s, CModuleTypes&) { Equation(s, kYellowA1, {{kBlueA2}}); },
     "warning output-without-equation Yellow A1 -> Yellow A1"},
    {"the output of a high speed pair, which the pair switches",
     [](CSystem& s, CModuleTypes&) {
         // Blue C4 is an output without an equation. The finding stays while high speed pair index
         // 2 switches Blue A3, and it goes once the pair's output is Blue C4.
         Record(s, kBlueC4).m_bOutput = 1;
         s.SetHiSpeedOutput(2, kBlueA3);
     },
     [](CSystem& s, CModuleTypes&) { s.SetHiSpeedOutput(2, kBlueC4); },
     "warning output-without-equation Blue C4 -> Blue C4"},
    {"an equation without output",
     [](CSystem& s, CModuleTypes&) { Equation(s, kBlueC4, {{kBlueA2}}).m_bOutput = 0; },
     [](CSystem& s, CModuleTypes&) { Record(s, kBlueC4).m_bMomentaryLatch = 1; },
     "warning drives-nothing Blue C4 -> Blue C4"},
    {"x and NOT x in one group",
     [](CSystem& s, CModuleTypes&) {
         // Blue A2 appears with and without NOT in group A, which makes that group constant. The
         // fix replaces the NOT term with Blue A3.
         Equation(s, kBlueA1, {{kBlueA2}, {kBlueA2, true}});
     },
     [](CSystem& s, CModuleTypes&) { Record(s, kBlueA1).m_anTermA[1] = kBlueA3; },
     "warning group-constant Blue A1 -> Blue A1"},
    {"one term twice",
     [](CSystem& s, CModuleTypes&) {
         // Blue A3 sits twice in group B. This is reported only as a note, the lowest severity.
         Equation(s, kBlueA1, {{kBlueA2}}, {{kBlueA3}, {kBlueA3}});
     },
     [](CSystem& s, CModuleTypes&) { Record(s, kBlueA1).m_anTermB[1] = kBlueA2; },
     "note repeated-term Blue A1 -> Blue A1"},
    {"two channels flipping each other",
     [](CSystem& s, CModuleTypes&) {
         // A1 follows A2, and A2 follows NOT A1. With one NOT around the loop the two keep
         // flipping. The label appears in the channels text, and the finding opens on Virtual A1.
         Equation(s, kVirtualA1, {{kVirtualA2}});
         Equation(s, kVirtualA2, {{kVirtualA1, true}});
         Label(s, kVirtualA1, "Door logic");
     },
     [](CSystem& s, CModuleTypes&) { Record(s, kVirtualA2).m_abTermNotA[0] = 0; },
     "error oscillating-loop Virtual A1 (Door logic), Virtual A2 -> Virtual A1"},
    {"a seal-in with a NOT in the wrong place",
     [](CSystem& s, CModuleTypes&) {
         // The NOT flag goes on group B's first term, Blue A1 itself, so A1 comes to depend on NOT
         // A1. The fix writes the seal-in again over it.
         SealIn(s);
         Record(s, kBlueA1).m_abTermNotB[0] = 1;
     },
     [](CSystem& s, CModuleTypes&) { SealIn(s); }, "error oscillating-loop Blue A1 -> Blue A1"},
    {"an equation on a channel its type does not allow",
     [](CSystem& s, CModuleTypes& t) {
         // not-an-output is reported only with strict checking on, so turning it off again is the
         // whole fix.
         t.SetStrictChecking(true);
         s.SetModuleType(0, 0, 1);
         Equation(s, kBlueA2, {{kBlueA3}});
     },
     [](CSystem&, CModuleTypes& t) { t.SetStrictChecking(false); },
     "warning not-an-output Blue A2 -> Blue A2"},
    {"a latch on an output channel",
     [](CSystem& s, CModuleTypes&) {
         // With module type 1, a latch on Blue A1 gives a note; changing the type to 2 removes the
         // note.
         s.SetModuleType(0, 0, 1);
         Equation(s, kBlueA1, {{kBlueA3}}).m_bMomentaryLatch = 1;
     },
     [](CSystem& s, CModuleTypes&) { s.SetModuleType(0, 0, 2); },
     "note latch-not-allowed Blue A1 -> Blue A1"},
    {"an equation on a high speed channel",
     [](CSystem& s, CModuleTypes&) {
         // Blue C4 is pair index 1's output and also has its own equation, which is an error.
         // Moving the output to Blue A3, which has no equation, clears it.
         Equation(s, kBlueC4, {{kBlueA3}});
         s.SetHiSpeedInput(1, kBlueA2);
         s.SetHiSpeedOutput(1, kBlueC4);
     },
     [](CSystem& s, CModuleTypes&) { s.SetHiSpeedOutput(1, kBlueA3); },
     "error high-speed-equation Blue C4 -> Blue C4"},
    {"one label on two channels of a loop",
     [](CSystem& s, CModuleTypes&) {
         Label(s, kBlueA1, "DOOR");
         Label(s, kBlueC4, "DOOR");
     },
     [](CSystem& s, CModuleTypes&) { Label(s, kBlueC4, "DOOR REAR"); },
     "note duplicate-label Blue A1 (DOOR), Blue C4 (DOOR) -> Blue A1"},
    {"on at power up without an equation",
     [](CSystem& s, CModuleTypes&) { Record(s, kBlueA1).m_bPowerUpOn = 1; },
     [](CSystem& s, CModuleTypes&) { Equation(s, kBlueA1, {{kBlueA2}}); },
     "warning flags-not-sent Blue A1 -> Blue A1"},
    {"on at power up on a Virtual channel without an equation",
     [](CSystem& s, CModuleTypes&) { Record(s, kVirtualA1).m_bPowerUpOn = 1; },
     [](CSystem& s, CModuleTypes&) { Record(s, kVirtualA1).m_bMomentaryLatch = 1; },
     "warning flags-not-sent Virtual A1 -> Virtual A1"},
    {"a FAST reload the controller cannot count",
     [](CSystem& s, CModuleTypes&) { s.SetTimerReload(2, 25.6f); },
     [](CSystem& s, CModuleTypes&) { s.SetTimerReload(2, 25.4f); },
     "error timer-not-countable TmrEnbl A3 -> TmrEnbl A3"},
    {"a SLOW current value below zero",
     [](CSystem& s, CModuleTypes&) { s.SetTimerCurrent(159, -10.0f); },
     [](CSystem& s, CModuleTypes&) { s.SetTimerCurrent(159, 0.0f); },
     "error timer-not-countable TmrEnbl P10 -> TmrEnbl P10"},
};

} // namespace

// Each row must produce exactly its one line and then none once fnSound has run. The case name in
// the failure message tells which row failed.
TEST_F(SystemCheckTest, EachFaultIsFoundAndGoesWhenPutRight) {
    AddType("LAMPS", {1}, {});
    AddType("SWITCHES", {1}, {1});
    for (const CFaultCase& c : kFaults) {
        sys.ResetToDefaults();
        types.SetStrictChecking(false);
        c.fnFault(sys, types);
        EXPECT_EQ(Lines(), std::vector<std::string>{c.szLine}) << c.szName;
        c.fnSound(sys, types);
        EXPECT_EQ(Lines(), std::vector<std::string>{}) << c.szName << ", put right";
    }
}

// The seal-in loop has no NOT, and the two other loops each have two: Virtual A1 with A2, and
// Virtual A3 through timer A1's enable and running channels. An even number of inversions settles,
// so none of these is an oscillating loop.
TEST_F(SystemCheckTest, ACircleWithoutInversionsIsNoFinding) {
    SealIn(sys);
    Equation(sys, kVirtualA1, {{kVirtualA2, true}});
    Equation(sys, kVirtualA2, {{kVirtualA1, true}});
    Equation(sys, kVirtualA3, {{kTmrRunA1, true}});
    Equation(sys, kTmrEnblA1, {{kVirtualA3, true}});
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// Group B holds Virtual A1 both with and without NOT. Whether that makes the group always true or
// always false follows m_nEquationType: 0 and 2 give false, 1 and 3 give true. Virtual A1 gets its
// own equation so that the constant group is the only finding.
TEST_F(SystemCheckTest, TheConstantIsTheOneTheEditorPresents) {
    struct Case {
        short nType;
        const char* szEnd;
    };
    for (Case c : {Case{0, "always false."}, Case{1, "always true."}, Case{2, "always false."},
                   Case{3, "always true."}}) {
        sys.ResetToDefaults();
        Equation(sys, kBlueA1, {{kBlueA2}}, {{kVirtualA1}, {kVirtualA1, true}}).m_nEquationType =
            c.nType;
        Equation(sys, kVirtualA1, {{kBlueA3}});
        std::vector<CSystemFinding> aFindings = Check();
        ASSERT_EQ(aFindings.size(), 1u) << c.nType;
        EXPECT_EQ(aFindings[0].strText,
                  std::string("Group B of Blue A1 holds Virtual A1 with and without NOT, so the "
                              "group is ") +
                      c.szEnd);
    }
}

// Errors come first, then warnings, then notes, and within a severity by channel, Blue before
// Virtual. Yellow A1 + 1 is Yellow A2, and Virtual A1 = NOT Virtual A1 is a loop of one. Blue C4
// is pair index 0's input with an equation, an equation without output, and a reader of Virtual
// A2, which has no equation.
TEST_F(SystemCheckTest, FindingsComeErrorsWarningsNotesEachInChannelOrder) {
    Label(sys, kYellowA1, "HORN");
    Label(sys, kYellowA1 + 1, "HORN");
    Equation(sys, kVirtualA1, {{kVirtualA1, true}});
    Equation(sys, kBlueC4, {{kVirtualA2}});
    Record(sys, kBlueC4).m_bOutput = 0;
    sys.SetHiSpeedInput(0, kBlueC4);
    sys.SetHiSpeedOutput(0, kBlueA1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "error high-speed-equation Blue C4 -> Blue C4",
                           "error oscillating-loop Virtual A1 -> Virtual A1",
                           "warning never-driven Blue C4, Virtual A2 -> Virtual A2",
                           "warning drives-nothing Blue C4 -> Blue C4",
                           "note duplicate-label Yellow A1 (HORN), Yellow A2 (HORN) -> Yellow A1",
                       }));
    std::vector<CSystemFinding> aFindings = Check();
    // The high speed finding gives its pair as 1, although the pair was set with index 0.
    EXPECT_EQ(aFindings[0].nPair, 1);
    // The counts text uses the plural for two and the singular for one.
    EXPECT_EQ(CSystemCheck::CountsText(aFindings), "2 errors, 2 warnings, 1 note");
}

TEST_F(SystemCheckTest, ATimerFindingNamesItsTimer) {
    // kTmrRunA1 + 159 is TmrRun P10. Timer P10's enable has no equation, so the finding names P10
    // in strTimer.
    Equation(sys, kBlueA1, {{kTmrRunA1 + 159}});
    std::vector<CSystemFinding> aFindings = Check();
    ASSERT_EQ(aFindings.size(), 1u);
    EXPECT_EQ(aFindings[0].strTimer, "P10");
    EXPECT_EQ(aFindings[0].strText, "Timer P10 never runs: its enable channel TmrEnbl P10 has no "
                                    "equation, so the TmrRun P10 term in Blue A1 never changes.");
}

// What the technician reads, and the timer the finding names.
TEST_F(SystemCheckTest, ATimerValueTheControllerCannotCountIsSaidInSeconds) {
    struct Case {
        short nTimer;
        float fReload;
        float fCurrent;
        const char* szText;
    };
    // Infinity is reported as more than the FAST limit. NaN gets its own text, since it compares
    // neither above nor below any bound.
    const float fNoNumber = std::numeric_limits<float>::quiet_NaN();
    const float fInfinity = std::numeric_limits<float>::infinity();
    // Timer index 9 (A10) is SLOW, and its limit of 2540 s is a hundred times the FAST 25.4 s. A
    // reload of -2.5 s falls below the zero bound.
    for (const Case& c : {
             Case{2, 25.6f, 0.0f,
                  "Timer A3's reload 25.6 s is more than a FAST timer can count (25.4 s)"},
             Case{0, -2.5f, 0.0f, "Timer A1's reload -2.5 s is less than a timer can count (0 s)"},
             Case{9, 1e6f, 0.0f,
                  "Timer A10's reload 1e+06 s is more than a SLOW timer can count (2540 s)"},
             Case{15, 10.0f, fInfinity,
                  "Timer B6's current value inf s is more than a FAST timer can count (25.4 s)"},
             Case{16, fNoNumber, 0.0f,
                  "Timer B7's reload is no number of seconds, which no timer can count"},
         }) {
        sys.ResetToDefaults();
        sys.SetTimerReload(c.nTimer, c.fReload);
        sys.SetTimerCurrent(c.nTimer, c.fCurrent);
        std::vector<CSystemFinding> aFindings = Check();
        ASSERT_EQ(aFindings.size(), 1u) << c.szText;
        EXPECT_EQ(aFindings[0].strText, c.szText);
        // strTimer equals CSystem::IndexDesignation of the timer index, for example 16 gives B7.
        EXPECT_EQ(aFindings[0].strTimer, CSystem::IndexDesignation(c.nTimer));
    }
}

TEST_F(SystemCheckTest, OnAtPowerUpWithoutAnEquationSaysWhyItIsNotSent) {
    // Both flags sit on one channel without an equation, so two warnings follow, the power-up one
    // first.
    Record(sys, kYellowA1).m_bPowerUpOn = 1;
    Record(sys, kYellowA1).m_bOutput = 1;
    std::vector<CSystemFinding> aFindings = Check();
    ASSERT_EQ(aFindings.size(), 2u);
    EXPECT_EQ(aFindings[0].strText,
              "Yellow A1 has CHANNEL ON AT POWER UP set but no equation: a channel without an "
              "equation keeps no flags in the DVX CPU, so it is not sent.");
    EXPECT_EQ(aFindings[1].strText,
              "Yellow A1 has OUTPUT CHANNEL set but no equation, so it is always off.");
}

namespace {

// Turns HTML cell text into plain text. "&gt;" becomes '>', each run of whitespace becomes one
// space, and leading whitespace is dropped because nothing is added while strText is empty. For
// example, "\n  a  &gt;\tb" gives "a > b"; trailing whitespace leaves one space.
std::string Collapsed(const std::string& strHtml) {
    std::string strText;
    for (std::size_t i = 0; i < strHtml.size(); ++i) {
        if (strHtml.compare(i, 4, "&gt;") == 0) {
            strText += '>';
            // Skips the rest of the entity; the loop's ++i then passes its last character.
            i += 3;
        } else if (std::isspace(static_cast<unsigned char>(strHtml[i]))) {
            if (!strText.empty() && strText.back() != ' ')
                strText += ' ';
        } else {
            strText += strHtml[i];
        }
    }
    return strText;
}

// Each row of the manual's table of findings: its identifier and the text of
// its last cell, "What to do".
std::vector<std::pair<std::string, std::string>> ManualAdvice() {
    // If the file cannot be read the text is empty, no rows are found, and the count check in the
    // test fails.
    std::ifstream file(std::string(CORVEL_SOURCE_DIR) + "/data/manual/index.html");
    std::stringstream html;
    html << file.rdbuf();
    const std::string strHtml = html.str();
    std::vector<std::pair<std::string, std::string>> aRows;
    for (std::size_t nRow = strHtml.find("<tr><td>"); nRow != std::string::npos;
         nRow = strHtml.find("<tr><td>", nRow + 1)) {
        // The identifier runs from just after "<tr><td>" (8 characters) up to the first space that
        // follows.
        const std::size_t nIdEnd = strHtml.find(' ', nRow);
        const std::string strId = strHtml.substr(nRow + 8, nIdEnd - nRow - 8);
        // Only rows whose identifier is followed by a severity in parentheses are findings; every
        // other table row is skipped.
        const bool bFinding = strHtml.compare(nIdEnd, 8, " (error)") == 0 ||
                              strHtml.compare(nIdEnd, 10, " (warning)") == 0 ||
                              strHtml.compare(nIdEnd, 7, " (note)") == 0;
        if (!bFinding)
            continue;
        const std::size_t nRowEnd = strHtml.find("</td></tr>", nRow);
        // The advice is the last "<td>" before the row's "</td></tr>"; adding 4 skips the tag
        // itself.
        const std::size_t nCell = strHtml.rfind("<td>", nRowEnd) + 4;
        aRows.push_back({strId, Collapsed(strHtml.substr(nCell, nRowEnd - nCell))});
    }
    return aRows;
}

} // namespace

TEST(SystemFinding, TheAdviceIsTheManualsWhatToDo) {
    const auto aRows = ManualAdvice();
    // Thirteen rows, as many as the distinct identifiers in kFaults. Each Advice must equal the
    // manual's text after Collapsed.
    EXPECT_EQ(aRows.size(), 13u);
    for (const auto& [strId, strAdvice] : aRows) {
        CSystemFinding finding;
        // Only strId is set, so Advice here can depend on nothing but the identifier.
        finding.strId = strId;
        EXPECT_EQ(finding.Advice(), strAdvice) << strId;
    }
}
