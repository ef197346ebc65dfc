/*
 * Checks the text search over a system. FindText folds and splits query text, and CFindIndex ranks
 * channels, modules, timers, system labels and equations against a query. The fixture builds a
 * small system in SetUp, and each test compares result kinds, designations and the reason text
 * strWhy, best first.
 */
#include "model/CheckSystems.h"
#include "model/FindIndex.h"
#include "model/FindText.h"
#include "moduletypes/ModuleTypesFixture.h"

#include <algorithm>

using namespace CheckSystems;

namespace {

using Rows = std::vector<std::string>;

// 3 and 4 are Blue A4 and A5, and 11 is Blue B2. 180 = 160 + 20 is Yellow C1, and 330 = 320 + 10
// is Virtual B1.
constexpr short kBlueA4 = 3, kBlueA5 = 4, kBlueB2 = 11, kYellowC1 = 180, kVirtualB1 = 330;

// A small vehicle: labels with spaces, an accented label, a lamp whose
// equation uses the door switch, a typed module and a set timer.
class FindIndexTest : public TypeLibraryTest {
protected:
    void SetUp() override {
        Label(sys, kBlueA3, "DOOR SW");
        Label(sys, kBlueA4, "DOME LAMP");
        Label(sys, kBlueA5, "LAMPS REAR");
        Label(sys, kBlueB2, "LIGHT AMP PANEL");
        // A label starting with a byte above 127, which Fold lowercases as the FindText test
        // shows.
        Label(sys, kYellowC1,
              "\xC9"
              "CLAIRAGE");
        Label(sys, kVirtualA1, "LAMP");
        // A braced term with true is negated, shown as ! in the equation text; a second list forms
        // a second group.
        Equation(sys, kBlueA4, {{kBlueA3}, {kVirtualA2, true}});
        Equation(sys, kVirtualB1, {{kBlueA1}}, {{kBlueA3}});
        Equation(sys, kYellowA1, {{kBlueA1}});
        // Module label and type take module then loop: module 2 of loop 1 is Yellow C, and module
        // 3 of loop 0 is Blue D.
        sys.SetModuleLabel(2, 1, "REAR BODY");
        AddType("LIGHTING 10");
        sys.SetModuleType(3, 0, types.GetTypeId());
        // Timer 12 is B3, FAST 3, and its 20 s reload is what the query 20 s finds.
        sys.SetTimerReload(12, 20.0f);
        sys.StoreSysLabel(CSystem::SysLabelVehicleModel, "FIRE TRUCK 12");
    }

    std::vector<CFindResult> Find(const std::string& strQuery) {
        // Builds the index afresh from sys and types on each call, so changes a test makes are
        // seen.
        return CFindIndex(sys, &types).Search(strQuery);
    }

    // "channel Blue A3", one line per result, best first.
    std::vector<std::string> Lines(const std::string& strQuery, std::size_t nFirst = 100) {
        std::vector<std::string> astrLines;
        // Results past nFirst are dropped, so a case compares only its leading lines.
        for (const CFindResult& result : Find(strQuery))
            if (astrLines.size() < nFirst)
                astrLines.push_back(std::string(CFindResult::KindName(result.kind)) + " " +
                                    result.strDesignation);
        return astrLines;
    }
};

struct CSpellingCase {
    const char* szQuery;
    Rows aFirst;
};

} // namespace

TEST(FindText, FoldsWindows1252LettersAndSplitsAtAnythingElse) {
    // Fold lowercases letters, including bytes above 127, and leaves non-letters unchanged; Words
    // splits at every non-letter.
    EXPECT_EQ(FindText::Fold("Blue \xC9\x8A\x9F\xD7"), "blue \xE9\x9A\xFF\xD7");
    EXPECT_EQ(FindText::Words(" DOOR_sw-rear/\xC9t\xE9 \xD7 "),
              (std::vector<std::string>{"door", "sw", "rear", "\xE9t\xE9"}));
    EXPECT_EQ(FindText::Normal("  Dome   LAMP "), "dome lamp");
    // InOrder checks that the query's letters appear in the text in order, with gaps allowed.
    EXPECT_TRUE(FindText::InOrder("dmlp", "dome lamp"));
    EXPECT_FALSE(FindText::InOrder("pmd", "dome lamp"));
}

TEST_F(FindIndexTest, EverySpellingOfANameFindsItFirst) {
    // Word order, case and spacing do not matter, and a bare a3 matches the A3 channel of all six
    // loops and then Timer A3.
    const CSpellingCase aCases[] = {
        {"blue a3", {"channel Blue A3"}},
        {"Blue A3", {"channel Blue A3"}},
        {"  BLUE   a3 ", {"channel Blue A3"}},
        {"a3 blue", {"channel Blue A3"}},
        {"yellow p10", {"channel Yellow P10"}},
        {"tmrdone b7", {"channel TmrDone B7"}},
        {"a3",
         {"channel Blue A3", "channel Yellow A3", "channel Virtual A3", "channel TmrEnbl A3",
          "channel TmrDone A3", "channel TmrRun A3", "timer Timer A3 (FAST 3)"}},
        {"timer a1", {"timer Timer A1 (FAST 1)"}},
        {"fast 1 a", {"timer Timer A1 (FAST 1)"}},
        {"slow 1 b", {"timer Timer B7 (SLOW 1)"}},
        {"20 s", {"timer Timer B3 (FAST 3)"}},
        {"blue a", {"module Blue A"}},
        {"door sw", {"channel Blue A3"}},
        {"sw DOOR", {"channel Blue A3"}},
        {"rear body", {"module Yellow C"}},
        {"lighting", {"module Blue D"}},
        {"\xE9"
         "clairage",
         {"channel Yellow C1"}},
        {"fire truck", {"system label Vehicle Model"}},
    };
    for (const CSpellingCase& c : aCases)
        EXPECT_EQ(Lines(c.szQuery, c.aFirst.size()), c.aFirst) << c.szQuery;
}

TEST_F(FindIndexTest, ExactAndStartMatchesRankAboveLettersInOrder) {
    // The exact label LAMP comes first, then labels with a word starting with lamp, then LIGHT AMP
    // PANEL, whose letters only appear in order.
    EXPECT_EQ(Lines("lamp"), (Rows{"channel Virtual A1", "channel Blue A4", "channel Blue A5",
                                   "channel Blue B2"}));
    const std::vector<CFindResult> aResults = Find("lamp");
    EXPECT_EQ(aResults[0].strWhy, "label \"LAMP\"");
    EXPECT_EQ(aResults[2].strWhy, "label \"LAMPS REAR\"");
    EXPECT_EQ(aResults[3].strWhy, "label \"LIGHT AMP PANEL\" (letters in order)");
    EXPECT_EQ(Find("dmlmp").at(0).strWhy, "label \"DOME LAMP\" (letters in order)");
}

TEST_F(FindIndexTest, AResultShowsItsLabelEquationAndWhy) {
    const CFindResult dome = Find("dome").at(0);
    EXPECT_EQ(dome.kind, CFindResult::EKind::Channel);
    EXPECT_EQ(dome.nTarget, kBlueA4);
    EXPECT_EQ(dome.strLabel, "DOME LAMP");
    EXPECT_EQ(dome.strEquation, "Q=(DOOR SW)*(!Virtual_Chl_A2)");
    EXPECT_EQ(dome.strWhy, "label \"DOME LAMP\"");
    const CFindResult timer = Find("timer b3").at(0);
    EXPECT_EQ(timer.strWhy, "timer \"Timer B3\"");
    // A timer result points at the timer's channel in loop 3, here module 1 channel 2; a module
    // result has no channel, -1.
    EXPECT_EQ(timer.Channel(), CSystem::MakeIndex(3, 1, 2));
    EXPECT_EQ(Find("lighting").at(0).strWhy, "module type \"LIGHTING 10\"");
    EXPECT_EQ(Find("lighting").at(0).Channel(), -1);
}

TEST_F(FindIndexTest, UsesFindsEveryEquationWithSuchATerm) {
    // uses takes a designation or a label with words in any order and lists the equations naming
    // that channel; a system label is not a term, so it finds nothing.
    for (const char* szQuery : {"uses DOOR SW", "uses Blue A3", "USES sw door"}) {
        EXPECT_EQ(Lines(szQuery), (Rows{"equation Blue A4", "equation Virtual B1"})) << szQuery;
        EXPECT_EQ(Find(szQuery).at(0).strWhy, "uses Blue A3 \"DOOR SW\"");
    }
    EXPECT_EQ(Lines("uses blue a1"), (Rows{"equation Yellow A1", "equation Virtual B1"}));
    EXPECT_EQ(Find("uses blue a1").at(0).strWhy, "uses Blue A1");
    EXPECT_TRUE(Find("uses fire truck").empty());
}

TEST_F(FindIndexTest, DefaultLabelsAndEmptyQueriesFindNothing) {
    for (const char* szQuery :
         {"", "   ", "_-/", "Blue_Chl_A1", "chl", "Yellow_Modul_B", "modul", "SysLabel_1", "uses"})
        EXPECT_EQ(Lines(szQuery), Rows{}) << szQuery;
    // The six A1 channels, Timer A1, then the A10s that start with it.
    EXPECT_EQ(Find("a1").size(), 14u);
}
