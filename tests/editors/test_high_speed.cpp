/*
 * Checks high speed pair editing for the Blue loop at three levels: CHiSpeedRules applied directly
 * to one pair, the CHiSpeedDlg dialog opened over seeded pairs, and the whole
 * ID_HIGH_SPEED_CHANNELS command talking to a scripted controller. Before each Apply, the rule
 * tests queue message-box answers on m_shell. They then compare the boxes raised, the stored pair,
 * the modified flag and the channels reported through the send callback. The dialog tests move
 * scroll bars and read back the edit fields those moves refill. The link tests check the frames
 * read before the dialog opens and the frames written after OK.
 */
#include "editors/EditorFixture.h"
#include "editors/HiSpeedDlg.h"
#include "editors/HiSpeedRules.h"
#include "shell/CommandIds.h"
#include "support/Screenshot.h"

#include <QGroupBox>
#include <QScrollBar>

namespace {

using Coordinates = std::pair<short, short>;

// Fixture for the tests that run with the port closed; m_aSent collects every channel the rules
// hand to the send callback.
class HighSpeedTest : public EditorCommandTest {
protected:
    HighSpeedTest() {
        ClosePort();
        // Module B of the Blue loop holds a type without outputs, so strict
        // checking refuses its channels as high speed outputs.
        EXPECT_TRUE(m_types.AddType());
        m_types.SetTypeName("INPUTS");
        // Module index 1 of loop 0 gets type 1, the type just added; PairRules sets this again
        // after each reset.
        sys.SetModuleType(1, 0, 1);
        m_types.SetStrictChecking(true);
    }

    // Points the first A term of the channel's loop 0 record at an index, so IsEquationDefined
    // reports an equation and the rules must ask before clearing it.
    void DefineEquation(short nModule, short nChannel) {
        sys.Channel(nModule, nChannel, 0).m_anTermA[0] = CSystem::MakeIndex(1, 0, 0);
    }
    // Builds fresh rules on every call, with a send callback that appends module and channel in
    // call order, so a case can compare the whole sequence.
    void Apply(short nPair, const CHiSpeedChoice& choice) {
        CHiSpeedRules rules(sys, m_types, m_shell, [this](short nModule, short nChannel) {
            m_aSent.emplace_back(nModule, nChannel);
        });
        rules.Apply(nPair, choice);
    }
    static QScrollBar& Bar(QWidget& dialog, const QString& strName) {
        return *dialog.findChild<QScrollBar*>(strName);
    }

    std::vector<Coordinates> m_aSent;
};

// What a pair held before (P1 to P2) and what the rules leave.
constexpr short kOldInput = 150;
// An expected input equal to kOldInput means nothing was stored; PairRules uses this to check the
// modified flag and the cleared equations.
constexpr short kOldOutput = 151;

// One call of the rules. The choice holds input module, input channel, output module and output
// channel. For example, {2, 4, 3, 5} with an equation on module 3 channel 5 asks about channel 4,
// the fourth pair.
struct PairCase {
    const char* szName;
    short nPair;
    CHiSpeedChoice choice;
    std::vector<Coordinates> aEquations; // Blue loop channels carrying one
    // Message texts in the order the rules must raise them, each paired with the answer m_shell
    // gives.
    std::vector<std::pair<std::string, EBoxAnswer>> aBoxes;
    // In every case the stored index reads as module times ten plus channel: {0, 0, 1, 1} stores 0
    // and 11, and {4, 4, 4, 4} stores 44; -1 means the pair is removed.
    short nInput, nOutput; // stored afterwards
    // Channels handed to the send callback, in order; a channel used as both input and output
    // appears twice.
    std::vector<Coordinates> aSent;
};

const PairCase kPairCases[] = {
    {"a pair missing one coordinate is removed", 1, {-1, 2, 3, 3}, {}, {}, -1, -1, {}},
    {"pair 1 without equations is set even where strict checking refuses",
     0,
     {0, 0, 1, 1},
     {},
     {},
     0,
     11,
     {}},
    {"pair 1 with an equation is refused by strict checking",
     0,
     {0, 0, 1, 1},
     {{1, 1}},
     {{"CHANNEL 1 CAN NOT BE DEFINED AS A HIGH SPEED OUTPUT. STRICT MODULE TYPE CHECKING IS "
       "ENABLED.",
       EBoxAnswer::Ok}},
     kOldInput,
     kOldOutput,
     {}},
    {"pair 3 is refused by strict checking without any equation",
     2,
     {0, 0, 1, 1},
     {},
     {{"CHANNEL 3 CAN NOT BE DEFINED AS A HIGH SPEED OUTPUT. STRICT MODULE TYPE CHECKING IS "
       "ENABLED.",
       EBoxAnswer::Ok}},
     kOldInput,
     kOldOutput,
     {}},
    {"pair 1 with equations is set after OK, both channels cleared and sent",
     0,
     {0, 0, 0, 1},
     {{0, 0}, {0, 1}},
     {{"BOOLEAN(S) EXISTS FOR CHANNEL 1, CLEAR AND CONTINUE?", EBoxAnswer::Ok}},
     0,
     1,
     {{0, 0}, {0, 1}}},
    {"pair 4 keeps its old value after Cancel",
     3,
     {2, 4, 3, 5},
     {{3, 5}},
     {{"BOOLEAN(S) EXISTS FOR CHANNEL 4, CLEAR AND CONTINUE?", EBoxAnswer::Cancel}},
     kOldInput,
     kOldOutput,
     {}},
    {"pair 2 may use one channel as input and output",
     1,
     {4, 4, 4, 4},
     {{4, 4}},
     {{"BOOLEAN(S) EXISTS FOR CHANNEL 2, CLEAR AND CONTINUE?", EBoxAnswer::Ok}},
     44,
     44,
     {{4, 4}, {4, 4}}},
};

} // namespace

TEST_F(HighSpeedTest, PairRules) {
    for (const PairCase& c : kPairCases) {
        SCOPED_TRACE(c.szName);
        // Each case starts from defaults with the modified flag cleared, so IsModified shows only
        // what this Apply did.
        sys.ResetToDefaults();
        sys.SetModuleType(1, 0, 1);
        sys.ClearModified();
        m_aSent.clear();
        // Seeds both sides with the old values, so a refused or cancelled choice can be seen to
        // leave them untouched.
        sys.SetHiSpeedInput(c.nPair, kOldInput);
        sys.SetHiSpeedOutput(c.nPair, kOldOutput);
        for (const auto& [nModule, nChannel] : c.aEquations)
            DefineEquation(nModule, nChannel);
        for (const auto& [strText, answer] : c.aBoxes)
            m_shell.ExpectBox(strText, answer);
        // Counts the boxes already recorded, so only those raised by this Apply are compared.
        const std::size_t nBoxesBefore = m_shell.m_aBoxes.size();
        Apply(c.nPair, c.choice);
        EXPECT_EQ(m_shell.m_aBoxes.size() - nBoxesBefore, c.aBoxes.size());
        EXPECT_EQ(sys.GetHiSpeedInput(c.nPair), c.nInput);
        EXPECT_EQ(sys.GetHiSpeedOutput(c.nPair), c.nOutput);
        const bool bChanged = c.nInput != kOldInput;
        EXPECT_EQ(sys.IsModified(), bChanged);
        EXPECT_EQ(m_aSent, c.aSent);
        for (const auto& [nModule, nChannel] : c.aEquations)
            EXPECT_EQ(sys.IsEquationDefined(nModule, nChannel, 0), !bChanged)
                << "equations are cleared only with the pair set";
    }
}

TEST_F(HighSpeedTest, QuestionHasOkCancelAndAnExclamationAndAClearedChannelKeepsItsLabel) {
    // Pair 2 takes input C3, which carries an equation and a set momentary latch; answering OK
    // clears the channel's logic but keeps its label.
    DefineEquation(2, 2);
    sys.Channel(2, 2, 0).m_bMomentaryLatch = 1;
    sys.StoreChannelLabel(2, 2, 0, "BRAKE SW");
    m_shell.ExpectBox("BOOLEAN(S) EXISTS FOR CHANNEL 2, CLEAR AND CONTINUE?", EBoxAnswer::Ok);
    Apply(1, {2, 2, 3, 3});
    // ASSERT rather than EXPECT, because the next lines index into the box list.
    ASSERT_EQ(m_shell.m_aBoxes.size(), 1u);
    EXPECT_EQ(m_shell.m_aBoxes[0].buttons, EBoxButtons::OkCancel);
    EXPECT_EQ(m_shell.m_aBoxes[0].icon, EBoxIcon::Exclamation);
    const CChannelRecord& record = sys.Channel(2, 2, 0);
    EXPECT_EQ(record.m_anTermA[0], -1);
    EXPECT_EQ(record.m_bMomentaryLatch, 0);
    EXPECT_EQ(sys.GetChannelLabel(2, 2, 0), "BRAKE SW");
    // The pair's channels are high speed channels of the Blue loop only.
    EXPECT_TRUE(sys.IsHiSpeedChannel(2, 2, 0));
    EXPECT_TRUE(sys.IsHiSpeedChannel(3, 3, 0));
    EXPECT_FALSE(sys.IsHiSpeedChannel(2, 2, 1));
}

TEST_F(HighSpeedTest, DialogShowsThePairsAndUnusedOnesAsNone) {
    // Pair 1 gets input C7 and output D1 of loop 0; pairs 2 to 4 stay unused.
    sys.SetHiSpeedInput(0, CSystem::MakeIndex(0, 2, 6));
    sys.SetHiSpeedOutput(0, CSystem::MakeIndex(0, 3, 0));
    sys.StoreChannelLabel(2, 6, 0, "IGNITION");
    CHiSpeedDlg dialog(sys, m_types, m_shell, [](short, short) {});
    SaveScreenshot(dialog, "HiSpeedDlg");
    EXPECT_EQ(dialog.windowTitle(), "HIGH SPEED CHANNEL SELECTOR - BLUE LOOP");
    EXPECT_EQ(dialog.findChild<QGroupBox*>("groupOutChannel3")->title(), "OUTPUT CHANNEL 3");
    // The designation is the module letter followed by the one-based channel: module 2, channel 6
    // shows as C7, while the channel bar holds the zero-based 6.
    EXPECT_EQ(Edit(dialog, "editInDesignation1").text(), "C7");
    EXPECT_EQ(Edit(dialog, "editInChannelLabel1").text(), "IGNITION");
    EXPECT_EQ(Edit(dialog, "editInModuleLetter1").text(), "C");
    EXPECT_EQ(Edit(dialog, "editInModuleLabel1").text(), "Blue_Modul_C");
    EXPECT_EQ(Edit(dialog, "editOutDesignation1").text(), "D1");
    EXPECT_EQ(Bar(dialog, "scrollInChannel1").value(), 6);
    // Module bars reach down to -1, meaning no module. An unused pair shows "_" with an empty
    // letter, and both of its output bars sit at -1.
    EXPECT_EQ(Bar(dialog, "scrollInModule1").minimum(), -1);
    EXPECT_EQ(Edit(dialog, "editInDesignation2").text(), "_");
    EXPECT_EQ(Edit(dialog, "editInModuleLetter2").text(), "");
    EXPECT_EQ(Bar(dialog, "scrollOutModule4").value(), -1);
    EXPECT_EQ(Bar(dialog, "scrollOutChannel4").value(), -1);
}

// A module label longer than its field, as an old file may hold, is cut
// alike when the dialog opens and after a bar moves.
TEST_F(HighSpeedTest, ALongModuleLabelIsCutAlikeAtOpeningAndAfterAMove) {
    sys.SetModuleLabel(2, 0, "FRONT LIGHTING BAR LEFT");
    sys.SetHiSpeedInput(0, CSystem::MakeIndex(0, 2, 6));
    sys.SetHiSpeedOutput(0, CSystem::MakeIndex(0, 3, 0));
    CHiSpeedDlg dialog(sys, m_types, m_shell, [](short, short) {});
    // Cut to the field's first 15 characters, trailing space kept: "FRONT LIGHTING " is 5 + 1 + 8
    // + 1 characters.
    EXPECT_EQ(Edit(dialog, "editInModuleLabel1").text(), "FRONT LIGHTING ");
    // Stepping from module C to D and back refills the field from the system each time.
    Bar(dialog, "scrollInModule1").triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Edit(dialog, "editInModuleLabel1").text(), "Blue_Modul_D");
    Bar(dialog, "scrollInModule1").triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Edit(dialog, "editInModuleLabel1").text(), "FRONT LIGHTING ");
}

TEST_F(HighSpeedTest, ScrollingAModuleToNoneRemovesThePairWhileItsChannelsShow) {
    // Pair 2 holds input A3 (module 0, channel 2) and output F4 (module 5, channel 3).
    sys.SetHiSpeedInput(1, CSystem::MakeIndex(0, 0, 2));
    sys.SetHiSpeedOutput(1, CSystem::MakeIndex(0, 5, 3));
    CHiSpeedDlg dialog(sys, m_types, m_shell, [](short, short) {});
    // One step down from module 0 reaches -1; the emptied fields show "", not the "_" an unused
    // pair shows at opening.
    Bar(dialog, "scrollInModule2").triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Bar(dialog, "scrollInModule2").value(), -1);
    EXPECT_EQ(Edit(dialog, "editInModuleLetter2").text(), "");
    EXPECT_EQ(Edit(dialog, "editInDesignation2").text(), "");
    EXPECT_EQ(Edit(dialog, "editOutDesignation2").text(), "F4") << "the other side still shows";
    // Pair 1 starts unused with both bars at -1, so one step on each brings its output to A1.
    Bar(dialog, "scrollOutChannel1").triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Bar(dialog, "scrollOutModule1").triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Edit(dialog, "editOutDesignation1").text(), "A1");
    EXPECT_EQ(Edit(dialog, "editOutChannelLabel1").text(), "Blue_Chl_A1");
    // OK removes pair 2 because its input has no module, and leaves pair 1 unset because only its
    // output was chosen.
    dialog.accept();
    EXPECT_EQ(sys.GetHiSpeedInput(1), -1);
    EXPECT_EQ(sys.GetHiSpeedOutput(1), -1);
    EXPECT_EQ(sys.GetHiSpeedInput(0), -1) << "pair 1 has no input yet";
}

// Keeps the port open, so the command exchanges frames with the scripted controller.
class HighSpeedLinkTest : public EditorCommandTest {};

TEST_F(HighSpeedLinkTest, PairsAreReadBeforeAndSentAfterOkWithTheClearedEquations) {
    // The controller reports pair 1 as input index 0 and output index 1, which the dialog shows as
    // A1 and A2; every other read gets the default answer.
    host.m_fnAnswer =
        CScriptedController::DefaultExcept({{":HI00\r", "00\r\n"}, {":HO00\r", "01\r\n"}});
    // Gives B1 an equation, so choosing it as pair 2's output raises the question queued below.
    sys.Channel(1, 0, 0).m_anTermA[0] = 5;
    StartHistoryHere();
    CModalScript script;
    script.Then([](QDialog& dialog) {
        EXPECT_EQ(Edit(dialog, "editOutDesignation1").text(), "A2") << "the controller's pair";
        // Starting from an unused pair 2, these steps leave input A1 and output B1.
        for (const char* szBar : {"scrollInModule2", "scrollOutModule2"})
            dialog.findChild<QScrollBar*>(szBar)->triggerAction(
                QAbstractSlider::SliderSingleStepAdd);
        dialog.findChild<QScrollBar*>("scrollInChannel2")
            ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        dialog.findChild<QScrollBar*>("scrollOutModule2")
            ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        dialog.findChild<QScrollBar*>("scrollOutChannel2")
            ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        dialog.accept();
    });
    m_shell.ExpectBox("BOOLEAN(S) EXISTS FOR CHANNEL 2, CLEAR AND CONTINUE?", EBoxAnswer::Ok);
    Trigger(ID_HIGH_SPEED_CHANNELS);
    const Frames astrFrames = TakeDataFrames();
    // The eight reads, input then output for pairs 1 to 4, come before the dialog opens.
    const Frames astrReads{":HI00\r", ":HO00\r", ":HI01\r", ":HO01\r",
                           ":HI02\r", ":HO02\r", ":HI03\r", ":HO03\r"};
    ASSERT_GE(astrFrames.size(), 8u);
    EXPECT_EQ(Frames(astrFrames.begin(), astrFrames.begin() + 8), astrReads);
    const Frames astrAfter(astrFrames.begin() + 8, astrFrames.end());
    // Two frames for the cleared channels of the changed pair, compared by prefix only, followed
    // by the eight pair writes.
    ASSERT_EQ(astrAfter.size(), 10u);
    EXPECT_EQ(astrAfter[0].substr(0, 5), ":B000") << "the cleared input A1";
    EXPECT_EQ(astrAfter[1].substr(0, 5), ":B00A") << "the cleared output B1";
    // Each write carries the pair number and a two-digit hex index: pair 2 gets 00 and 0A (B1
    // being index 10), and the unused pairs 3 and 4 get FF.
    EXPECT_EQ(Frames(astrAfter.begin() + 2, astrAfter.end()),
              (Frames{":HI0000\r", ":HO0001\r", ":HI0100\r", ":HO010A\r", ":HI02FF\r", ":HO02FF\r",
                      ":HI03FF\r", ":HO03FF\r"}));
    EXPECT_FALSE(sys.IsEquationDefined(1, 0, 0));
}

TEST_F(HighSpeedLinkTest, CancelSendsNoWriteFrame) {
    CModalScript script;
    script.Then(CModalScript::Reject());
    Trigger(ID_HIGH_SPEED_CHANNELS);
    // Reads are six characters and writes are longer, so length alone shows that Cancel wrote
    // nothing.
    for (const std::string& strFrame : TakeDataFrames())
        EXPECT_EQ(strFrame.size(), 6u) << strFrame;
}
