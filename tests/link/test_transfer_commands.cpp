/*
 * Drives the transfer, retrieve and load commands of CTransferCommands against a scripted
 * controller and checks what reaches it. Each test sets up the system model sys and the choices
 * the fake host m_host will return (group, module, channel). It also sets the answers the fake
 * shell m_shell will give, then calls OnTransfer, OnRetrieve or LoadSystem. TakeFrames returns the
 * frames written to the controller, m_shell records every message box with its text, buttons and
 * icon, and m_host records the order of its calls. RefuseFrames and ClosePortAt make the
 * controller refuse a frame, or drop the port when a frame with a given start is written.
 */
#include "link/TransferFixture.h"

// --- transfer ---

TEST_F(TransferTest, TransferWithThePortClosedSaysSoAndDoesNothingElse) {
    // With the host reporting the port closed, the command stops at its first check: one
    // exclamation box, no frames, no host calls and a single title refresh.
    host.m_bOpen = false;
    m_commands.OnTransfer();
    EXPECT_EQ(m_shell.BoxTexts(), Frames{"COM PORT NOT OPEN."});
    EXPECT_EQ(m_shell.m_aBoxes.back().icon, EBoxIcon::Exclamation);
    EXPECT_TRUE(TakeFrames().empty());
    EXPECT_TRUE(m_host.m_astrCalls.empty()) << "no cursor, no pause, no picker";
    EXPECT_EQ(m_shell.m_nTitleUpdates, 1);
}

TEST_F(TransferTest, SystemTransferOfAFreshSystemSendsItsPhasesInOrder) {
    sys.ResetToDefaults();
    m_host.m_nGroup = CSystem::GroupSystem;
    std::string strLastCallAtBox;
    // The hook runs while a box is displayed and records the host's latest call at that moment, so
    // the test sees that the wait indicator was already closed when the result appeared.
    m_shell.m_fnWhileBoxShown = [&] { strLastCallAtBox = m_host.m_astrCalls.back(); };
    m_commands.OnTransfer();
    EXPECT_EQ(strLastCallAtBox, "close wait") << "the result stands alone, without the indicator";

    Frames astrFrames = TakeFrames();
    // Two pause frames, the stop :I0 and the clear :CA come first. Then three sleep frames, 10
    // system labels, 320 timer frames (160 reloads :TR and 160 others) and 8 high speed frames.
    // Two :E1 and the closing :I0 end it: 348 in all.
    ASSERT_EQ(astrFrames.size(), 2u + 1 + 1 + 3 + 10 + 320 + 8 + 2 + 1);
    Frames astrExpected = kPause;
    for (const char* szFrame : {":I0\r", ":CA\r", ":X0\r", ":XW0A\r", ":XI02\r"})
        astrExpected.push_back(szFrame);
    EXPECT_TRUE(std::equal(astrExpected.begin(), astrExpected.end(), astrFrames.begin()));
    EXPECT_EQ(CountStartingWith(astrFrames, ":U"), 10);
    // Index 7 is the first frame after the two pause frames and the five fixed ones, so the system
    // labels follow the sleep settings directly.
    EXPECT_EQ(astrFrames[7], ":U00" + sys.GetSysLabel(0) + "\r");
    EXPECT_EQ(CountStartingWith(astrFrames, ":TR"), 160);
    EXPECT_EQ(CountStartingWith(astrFrames, ":H"), 8);
    // A fresh system has no equations and only default labels, and none of these is sent: no :B,
    // :L or :O frame.
    EXPECT_EQ(CountStartingWith(astrFrames, ":B") + CountStartingWith(astrFrames, ":L") +
                  CountStartingWith(astrFrames, ":O"),
              0);
    EXPECT_EQ(Frames(astrFrames.end() - 3, astrFrames.end()), (Frames{":E1\r", ":E1\r", ":I0\r"}));
    EXPECT_EQ(m_shell.BoxTexts(), Frames{"UPLOAD SUCCESSFUL"});
    // The scope picker runs after the pause and before the indicator closes; the second close wait
    // comes after not busy, just before the result box.
    EXPECT_EQ(m_host.m_astrCalls, (Frames{"busy", "pause", "pick group", "close wait", "continue",
                                          "not busy", "close wait"}));
    // A progress text appears for every step, including the Boolean and label steps that send
    // nothing here.
    EXPECT_EQ(host.m_astrProgress,
              (Frames{"Clearing DVX CPU memory ...", "Transmitting Booleans to DVX CPU ...",
                      "Transmitting channel labels to DVX CPU ...",
                      "Transmitting module labels to DVX CPU...",
                      "Transmitting system labels to DVX CPU ...", "Transmitting all timers ..."}));
}

// With the link running, the stop :I0 follows the pause frames and the transfer ends with :I1
// instead of :I0, leaving the link active.
TEST_F(TransferTest, TransferRestartsAModuleLinkThatRan) {
    sys.SetLinkActive(true);
    m_host.m_nGroup = CSystem::GroupSystem;
    m_commands.OnTransfer();
    Frames astrFrames = TakeFrames();
    EXPECT_EQ(astrFrames[2], ":I0\r");
    EXPECT_EQ(astrFrames.back(), ":I1\r");
    EXPECT_TRUE(sys.IsLinkActive());
}

TEST_F(TransferTest, SystemTransferSendsDefinedEquationsAndCustomLabelsOnly) {
    // DefineEquation takes loop, module and channel first. (1,2,3) is index 160+20+3 = 183 = 0xB7,
    // and (3,15,9) is 480+150+9 = 639 = 0x27F, matching the :B frames checked below.
    DefineEquation(1, 2, 3, 12);
    DefineEquation(3, 15, 9, 0);
    sys.SetChannelLabelInCurModule(0, "HORN");
    sys.SetModuleLabel(4, 5, "ENGINE");
    m_host.m_nGroup = CSystem::GroupSystem;
    m_commands.OnTransfer();
    Frames astrFrames = TakeFrames();
    Frames astrEquations = Starting(astrFrames, ":B");
    ASSERT_EQ(astrEquations.size(), 2u);
    EXPECT_EQ(astrEquations[0].substr(0, 5), ":B0B7");
    EXPECT_EQ(astrEquations[1].substr(0, 5), ":B27F");
    // The label frame's index 0x276 = 630 decodes as loop 3, module 15, channel 0, so the current
    // module is then the one the second equation named.
    EXPECT_EQ(Starting(astrFrames, ":L"), Frames{":L276HORN\r"});
    // SetModuleLabel takes module then loop: module 4 of loop 5 goes out as :O54, loop digit
    // first.
    EXPECT_EQ(Starting(astrFrames, ":O"), Frames{":O54ENGINE\r"});
}

TEST_F(TransferTest, ModuleTransferSendsTheModuleThenTheSystemWideSettings) {
    m_host.m_nGroup = CSystem::GroupModule;
    m_host.m_module = {1, 2};
    m_commands.OnTransfer();

    Frames astrFrames = TakeFrames();
    // Drops the two pause frames and :I0 at the front, and the two :E1 and the final :I0 at the
    // end.
    Frames astrBody(astrFrames.begin() + 3, astrFrames.end() - 3);
    // A module transfer sends an equation and a label frame for each of the module's ten channels,
    // plus the sleep, timer and high speed settings but no system labels: 10 + 3 + 10 + 320 + 8 =
    // 351.
    ASSERT_EQ(astrBody.size(), 10u + 3 + 10 + 320 + 8);
    for (int i = 0; i < 10; ++i) {
        char szIndex[8];
        // Module (1,2) starts at index 160 + 20 = 180 = 0xB4, so channel i is 0xB4 + i in three
        // hex digits.
        std::snprintf(szIndex, sizeof szIndex, "%03X", 0xB4 + i);
        EXPECT_EQ(astrBody[i].substr(0, 5), std::string(":B") + szIndex);
        EXPECT_EQ(astrBody[13 + i],
                  ":L" + std::string(szIndex) + sys.GetChannelLabel(2, i, 1) + "\r");
    }
    EXPECT_EQ(Frames(astrBody.begin() + 10, astrBody.begin() + 13),
              (Frames{":X0\r", ":XW0A\r", ":XI02\r"}));
    // Index 23 comes after 10 equations, 3 sleep frames and 10 labels: the first timer frame.
    EXPECT_EQ(astrBody[23], ":TR0064\r");
    EXPECT_EQ(astrBody.back(), ":HO03FF\r");
    EXPECT_EQ(m_shell.BoxTexts(), Frames{"UPLOAD SUCCESSFUL"});
    // A module transfer also leaves the chosen module current in the model.
    EXPECT_EQ(sys.GetCurLoop(), 1);
    EXPECT_EQ(sys.GetCurModule(), 2);
}

TEST_F(TransferTest, ChannelTransferSendsEquationAndLabelWithoutAFinalMessage) {
    DefineEquation(0, 0, 4, 12);
    m_host.m_nGroup = CSystem::GroupChannel;
    m_host.m_module = {0, 0};
    m_host.m_nChannel = 4;
    m_commands.OnTransfer();
    Frames astrFrames = TakeFrames();
    // Only the channel's own equation and label go out between the bracket frames; there is no
    // sleep, timer or high speed step.
    EXPECT_EQ(Frames(astrFrames.begin() + 3, astrFrames.end() - 3),
              (Frames{":B004"
                      "020000"
                      "00C" +
                          std::string(15, 'F') + "3300\r",
                      ":L004Blue_Chl_A5\r"}));
    EXPECT_TRUE(m_shell.BoxTexts().empty());
}

// Virtual A1 = NOT Virtual A1 flips on every scan: an error of Virtual
// module A. No, the default, and Check system send nothing; Check system
// opens the check.
TEST_F(TransferTest, ErrorsAskOnceTheScopeIsKnownAndOnlyYesSends) {
    // What is written when nothing but the pause and resume bracket reaches the controller.
    const Frames kBracketOnly{":E0\r", ":E0\r", ":I0\r", ":E1\r", ":E1\r", ":I0\r"};
    const std::string strQuestion =
        "THE SYSTEM HAS 1 ERRORS (Utility > Check system). TRANSFER ANYWAY?";
    struct Case {
        const char* szName;
        int nGroup;
        short nLoop;
        short nModule;
        bool bAsks;
    };
    // Virtual A1 is loop 2, module 0. The module case asks for that module but not for module 1 of
    // the same loop, while the system and channel cases ask.
    for (const Case& c : {Case{"system", CSystem::GroupSystem, 0, 0, true},
                          Case{"the module with the error", CSystem::GroupModule, 2, 0, true},
                          Case{"another module", CSystem::GroupModule, 2, 1, false},
                          Case{"channel", CSystem::GroupChannel, 0, 3, true}}) {
        // Term A's first slot names index 320, Virtual A1, negated. It is set again for each case,
        // so every run starts with that one error.
        sys.Channel(0, 0, 2).m_anTermA[0] = 320;
        sys.Channel(0, 0, 2).m_abTermNotA[0] = 1;
        for (EBoxAnswer answer : {EBoxAnswer::No, EBoxAnswer::Yes, EBoxAnswer::Other}) {
            m_host.m_nSystemChecksOpened = 0;
            m_host.m_nGroup = c.nGroup;
            m_host.m_module = {c.nLoop, c.nModule};
            m_host.m_nChannel = 2;
            m_shell.m_aBoxes.clear();
            if (c.bAsks)
                m_shell.ExpectBox(strQuestion, answer);
            m_commands.OnTransfer();
            const Frames astrFrames = TakeFrames();
            // Frames beyond the bracket appear only when no question was asked or Yes was
            // answered; No and the Check system button both cancel.
            const bool bSent = !c.bAsks || answer == EBoxAnswer::Yes;
            EXPECT_EQ(astrFrames == kBracketOnly, !bSent) << c.szName;
            // Only the Check system answer opens the check, and only once; the bool compares as 0
            // or 1.
            EXPECT_EQ(m_host.m_nSystemChecksOpened, c.bAsks && answer == EBoxAnswer::Other)
                << c.szName;
            if (!c.bAsks)
                continue;
            ASSERT_FALSE(m_shell.m_aBoxes.empty()) << c.szName;
            EXPECT_EQ(m_shell.m_aBoxes[0].buttons, EBoxButtons::YesNo);
            EXPECT_EQ(m_shell.m_aBoxes[0].defaultAnswer, EBoxAnswer::No);
            EXPECT_EQ(m_shell.m_aBoxes[0].strOtherButton, "Check system");
            // A cancelled transfer shows only the question, with no result box.
            if (answer != EBoxAnswer::Yes) {
                EXPECT_EQ(m_shell.BoxTexts(), Frames{strQuestion}) << c.szName;
            }
        }
    }
}

// Loading a simulated controller sends what a system transfer sends, without
// the scope picker and without the check's question, errors or not.
TEST_F(TransferTest, LoadingSendsTheSystemTransferWithoutPickerOrQuestion) {
    sys.Channel(0, 0, 2).m_anTermA[0] = 320;
    sys.Channel(0, 0, 2).m_abTermNotA[0] = 1;
    m_shell.ExpectBox("THE SYSTEM HAS 1 ERRORS (Utility > Check system). TRANSFER ANYWAY?",
                      EBoxAnswer::Yes);
    m_host.m_nGroup = CSystem::GroupSystem;
    m_commands.OnTransfer();
    // This run, answered Yes, is the reference for what LoadSystem must send.
    const Frames astrTransferred = TakeFrames();
    m_shell.m_aBoxes.clear();
    m_host.m_astrCalls.clear();

    m_commands.LoadSystem();
    EXPECT_EQ(TakeFrames(), astrTransferred);
    EXPECT_EQ(m_shell.BoxTexts(), Frames{"UPLOAD SUCCESSFUL"});
    // The same order as OnTransfer's calls minus pick group; no question box is expected this time
    // although the error is still there.
    EXPECT_EQ(m_host.m_astrCalls,
              (Frames{"busy", "pause", "close wait", "continue", "not busy", "close wait"}));

    // With the port closed, LoadSystem writes nothing and, unlike OnTransfer, shows no box.
    host.m_bOpen = false;
    m_shell.m_aBoxes.clear();
    m_commands.LoadSystem();
    EXPECT_TRUE(TakeFrames().empty());
    EXPECT_TRUE(m_shell.m_aBoxes.empty());
}

TEST_F(TransferTest, WarningsAndNotesDoNotAsk) {
    // The equation set here and the repeated DOOR label raise only warnings and notes, so the
    // transfer asks nothing and the equation is still sent.
    DefineEquation(0, 0, 0, 321);
    sys.SetChannelLabelInCurModule(1, "DOOR");
    sys.SetChannelLabelInCurModule(2, "DOOR");
    m_host.m_nGroup = CSystem::GroupSystem;
    m_commands.OnTransfer();
    EXPECT_EQ(m_shell.BoxTexts(), Frames{"UPLOAD SUCCESSFUL"});
    EXPECT_EQ(CountStartingWith(TakeFrames(), ":B"), 1);
}

TEST_F(TransferTest, CancelledPickersSendOnlyTheBracketFrames) {
    const Frames kBracketOnly{":E0\r", ":E0\r", ":I0\r", ":E1\r", ":E1\r", ":I0\r"};
    struct Case {
        const char* szName;
        std::optional<int> nGroup;
        bool bModule;
    };
    // A nullopt group cancels the group picker, an empty m_module cancels the module picker, and
    // an empty m_nChannel after a chosen module cancels the channel picker.
    for (const Case& c : {Case{"group cancelled", std::nullopt, false},
                          Case{"module cancelled", CSystem::GroupModule, false},
                          Case{"channel cancelled", CSystem::GroupChannel, true}}) {
        m_host.m_nGroup = c.nGroup;
        m_host.m_module.reset();
        if (c.bModule)
            m_host.m_module = {0, 0};
        m_host.m_nChannel.reset();
        m_commands.OnTransfer();
        // Cancelling still pauses and resumes the controller, but nothing else is written and no
        // box is shown.
        EXPECT_EQ(TakeFrames(), kBracketOnly) << c.szName;
        EXPECT_TRUE(m_shell.BoxTexts().empty()) << c.szName;
    }
}

TEST_F(TransferTest, EveryFailedStepIsReportedAndTheTransferGoesOn) {
    // The clear frame :CA is refused; the steps after it still run, and the final box adds a line
    // naming what was left undone.
    RefuseFrames(":CA");
    m_host.m_nGroup = CSystem::GroupSystem;
    m_commands.OnTransfer();
    Frames astrFrames = TakeFrames();
    EXPECT_EQ(CountStartingWith(astrFrames, ":TR"), 160) << "the rest is still sent";
    EXPECT_EQ(m_shell.BoxTexts(), (Frames{"ERROR WHILE TRANSMITTING TO DVX CPU",
                                          "UPLOAD COMPLETED BUT ERRORS OCCURED\n"
                                          "the DVX CPU's memory was not cleared"}));

    m_shell.m_aBoxes.clear();
    RefuseFrames(":L");
    m_host.m_nGroup = CSystem::GroupChannel;
    m_host.m_module = {0, 0};
    m_host.m_nChannel = 0;
    m_commands.OnTransfer();
    // A channel transfer reports the refused label but, as in its success case, shows no final
    // box.
    EXPECT_EQ(m_shell.BoxTexts(), Frames{"ERROR WHILE TRANSMITTING TO DVX CPU"});
}

// A refused frame stops its step where the step's sequence stops; the final
// box names everything the controller is then missing, not just the frame.
TEST_F(TransferTest, TheFinalBoxSaysWhatTheControllerIsMissing) {
    // Labels all ten Blue A channels, so label frames for indexes 0 to 9 are sent.
    for (short nChannel = 0; nChannel < 10; ++nChannel) {
        Select(0, 0, nChannel);
        sys.SetCurChannelLabel("LAMP");
    }
    sys.SetModuleLabel(3, 1, "REAR");
    DefineEquation(2, 1, 2, 5);
    // :L005 is index 5, A6, and :O13 is loop 1 module 3, Yellow D. :U03 is the fourth system
    // label, and :B14C is 332 = 320 + 12, Virtual B3 from DefineEquation(2,1,2,...). :TR10 is
    // timer 16, B7, and :HI02 is the third pair. A refused label stops the label chain, so the
    // later module and system labels are listed as missing too.
    const struct {
        int nGroup;
        const char* szRefused;
        const char* szMissing;
    } aCases[] = {
        {CSystem::GroupSystem, ":L005",
         "BLUE LOOP channel labels from A6 on, module labels and system labels were not sent"},
        {CSystem::GroupSystem, ":O13",
         "YELLOW LOOP module labels from module D on and system "
         "labels were not sent"},
        {CSystem::GroupSystem, ":U03", "system labels from label 4 on were not sent"},
        {CSystem::GroupSystem, ":B14C", "VIRTUAL LOOP equations from B3 on were not sent"},
        {CSystem::GroupSystem, ":XW",
         "the sleep mode wake-up and inactivity intervals were not sent"},
        {CSystem::GroupSystem, ":X", "sleep mode was not sent"},
        {CSystem::GroupSystem, ":TR10", "timers from Timer B7 on were not sent"},
        {CSystem::GroupSystem, ":HI02", "high speed pairs from pair 3 on were not sent"},
        {CSystem::GroupModule, ":L002", "BLUE LOOP channel labels from A3 on were not sent"},
    };
    for (const auto& c : aCases) {
        m_shell.m_aBoxes.clear();
        RefuseFrames(c.szRefused);
        m_host.m_nGroup = c.nGroup;
        m_host.m_module = {0, 0};
        m_commands.OnTransfer();
        // The last box is the shared error text followed by one line naming the missing part.
        EXPECT_EQ(m_shell.BoxTexts().back(),
                  std::string(CTransferCommands::kUploadErrorsText) + "\n" + c.szMissing)
            << c.szRefused;
    }
}

// A transfer the technician let go on despite the check sends the nearest
// count the controller holds, and says which values it changed.
TEST_F(TransferTest, TheFinalBoxListsTheCountsSentAsTheNearest) {
    // Both values lie outside the counts the controller holds, and the check counts each as an
    // error; after Yes they go out as the nearest count.
    sys.SetTimerReload(2, 25.6f);
    sys.SetTimerCurrent(9, -20.0f);
    m_shell.ExpectBox("THE SYSTEM HAS 2 ERRORS (Utility > Check system). TRANSFER ANYWAY?",
                      EBoxAnswer::Yes);
    m_host.m_nGroup = CSystem::GroupSystem;
    m_commands.OnTransfer();
    const Frames astrFrames = TakeFrames();
    // 0xFE = 254 carries the 25.4 s named below, and the current value of timer 9, A10, goes out
    // as 00 for 0 s.
    EXPECT_NE(std::find(astrFrames.begin(), astrFrames.end(), ":TR02FE\r"), astrFrames.end());
    EXPECT_NE(std::find(astrFrames.begin(), astrFrames.end(), ":T0900\r"), astrFrames.end());
    EXPECT_EQ(m_shell.BoxTexts().back(), "UPLOAD SUCCESSFUL\n"
                                         "Timer A3's reload 25.6 s was sent as 25.4 s\n"
                                         "Timer A10's current value -20 s was sent as 0 s");
    // NearestTexts keeps one entry per value that was changed.
    EXPECT_EQ(m_commands.NearestTexts().size(), 2u);
}

// The controller then holds part of the system: the technician hears that
// once, not once for each step that could not go. A port opened again at
// once is a new link: nothing more of the interrupted command reaches it.
TEST_F(TransferTest, ClosingThePortDuringATransferSaysOnceItWasInterrupted) {
    struct Case {
        const char* szName;
        bool bRetrieve;
        const char* szAt;
        bool bReopen;
        const char* szText;
    };
    // ClosePortAt closes the port when a frame starting with szAt is written; with bReopen the
    // port opens again at once.
    const Case aCases[] = {
        {"transfer", false, ":TR05", false, CTransferCommands::kUploadInterruptedText},
        {"transfer, port opened again", false, ":TR05", true,
         CTransferCommands::kUploadInterruptedText},
        {"system retrieve, port opened again", true, ":K1", true,
         CTransferCommands::kSystemPutBackText},
    };
    for (const Case& c : aCases) {
        // Each case starts with the port open on both the host and the comm side, since the
        // previous case closed it.
        host.m_bOpen = true;
        comm.SetPortOpen(true);
        m_shell.m_aBoxes.clear();
        TakeFrames();
        ClosePortAt(c.szAt, c.bReopen);
        m_host.m_nGroup = CSystem::GroupSystem;
        if (c.bRetrieve)
            m_commands.OnRetrieve();
        else
            m_commands.OnTransfer();
        Frames astrFrames = TakeFrames();
        ASSERT_FALSE(astrFrames.empty()) << c.szName;
        // rfind(prefix, 0) == 0 tests for a prefix: the last frame written is the one that closed
        // the port.
        EXPECT_EQ(astrFrames.back().rfind(c.szAt, 0), 0u)
            << c.szName << ": nothing is written after the port closed, " << astrFrames.back();
        // Exactly one box: the interruption is reported once, not once per failed step.
        ASSERT_EQ(m_shell.m_aBoxes.size(), 1u) << c.szName;
        EXPECT_EQ(m_shell.m_aBoxes[0].strText.rfind(c.szText, 0), 0u) << c.szName;
        EXPECT_EQ(m_shell.m_aBoxes[0].icon, EBoxIcon::Stop) << c.szName;
    }
}

// Each outcome is told with the icon of its kind: a result Information, a
// refusal or a result with errors Exclamation, a lost port Stop.
TEST_F(TransferTest, EveryOutcomeIsToldWithTheIconOfItsKind) {
    struct Case {
        const char* szName;
        bool bRetrieve;
        int nGroup;
        std::function<void()> fnSetUp;
        const char* szText;
        EBoxIcon icon;
    };
    const Case aCases[] = {
        {"transfer, port closed", false, CSystem::GroupSystem, [this] { host.m_bOpen = false; },
         CTransferCommands::kPortNotOpenText, EBoxIcon::Exclamation},
        {"retrieve, port closed", true, CSystem::GroupModule, [this] { host.m_bOpen = false; },
         CTransferCommands::kPortNotOpenText, EBoxIcon::Exclamation},
        {"upload", false, CSystem::GroupSystem, [] {}, CTransferCommands::kUploadSuccessfulText,
         EBoxIcon::Information},
        {"upload refused", false, CSystem::GroupSystem, [this] { RefuseFrames(":CA"); },
         CTransferCommands::kUploadErrorsText, EBoxIcon::Exclamation},
        {"upload, port lost", false, CSystem::GroupSystem, [this] { ClosePortAt(":TR05"); },
         CTransferCommands::kUploadInterruptedText, EBoxIcon::Stop},
        {"download", true, CSystem::GroupModule, [] {}, CTransferCommands::kDownloadSuccessfulText,
         EBoxIcon::Information},
        {"download with a damaged answer", true, CSystem::GroupModule,
         [this] {
             // Replaces the reply to :TR05 with a damaged one; every other frame gets the default
             // reply.
             host.m_fnAnswer = [](const std::string& strFrame) {
                 return strFrame == ":TR05\r" ? std::string("ZZ\r\n")
                                              : CScriptedController::DefaultAnswer(strFrame);
             };
         },
         CTransferCommands::kDownloadErrorsText, EBoxIcon::Exclamation},
        {"download with a refused label", true, CSystem::GroupModule,
         [this] {
             // The controller answers ERROR to the :K003 frame only.
             host.m_fnAnswer = CScriptedController::DefaultExcept({{":K003\r", "ERROR\r\n"}});
         },
         CTransferCommands::kDownloadErrorsText, EBoxIcon::Exclamation},
        {"download, port lost", true, CSystem::GroupModule, [this] { ClosePortAt(":K"); },
         CTransferCommands::kDownloadInterruptedText, EBoxIcon::Stop},
        {"system download, port lost", true, CSystem::GroupSystem, [this] { ClosePortAt(":K1"); },
         CTransferCommands::kSystemPutBackText, EBoxIcon::Stop},
        {"upload of a count sent as the nearest", false, CSystem::GroupSystem,
         [this] {
             // A transfer with a count sent as the nearest still reports success, but with the
             // Exclamation icon.
             sys.SetTimerReload(2, 25.6f);
             m_shell.ExpectBox("THE SYSTEM HAS 1 ERRORS (Utility > Check system). TRANSFER ANYWAY?",
                               EBoxAnswer::Yes);
         },
         CTransferCommands::kUploadSuccessfulText, EBoxIcon::Exclamation},
    };
    for (const Case& c : aCases) {
        // Restores an open port and the default replies that earlier cases replaced.
        host.m_bOpen = true;
        comm.SetPortOpen(true);
        host.m_fnAnswer = CScriptedController::DefaultAnswer;
        m_shell.m_aBoxes.clear();
        c.fnSetUp();
        m_host.m_nGroup = c.nGroup;
        m_host.m_module = {0, 0};
        if (c.bRetrieve)
            m_commands.OnRetrieve();
        else
            m_commands.OnTransfer();
        ASSERT_FALSE(m_shell.m_aBoxes.empty()) << c.szName;
        const std::string& strText = m_shell.m_aBoxes.back().strText;
        EXPECT_EQ(strText.rfind(c.szText, 0), 0u) << c.szName << ": " << strText;
        EXPECT_EQ(m_shell.m_aBoxes.back().icon, c.icon) << c.szName;
    }
}
