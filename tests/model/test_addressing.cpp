/*
 * Checks CSystem's static addressing. A channel index packs loop, module and channel as loop*160 +
 * module*10 + channel. The class maps indexes to coordinates, range checks, loop names and
 * colours, designations, default labels, date text and timer names.
 */
#include "model/ChannelNames.h"
#include "model/System.h"

#include <gtest/gtest.h>

TEST(Addressing, IndexSplitsIntoItsCoordinates) {
    struct Case {
        short nLoop, nModule, nChannel, nIndex;
    } aCases[] = {{0, 0, 0, 0}, {5, 15, 9, 959}, {1, 1, 5, 175}, {3, 15, 9, 639}, {0, 15, 9, 159}};
    for (const Case& c : aCases) {
        EXPECT_EQ(c.nIndex, CSystem::MakeIndex(c.nLoop, c.nModule, c.nChannel));
        EXPECT_EQ(c.nLoop, CSystem::LoopOf(c.nIndex));
        EXPECT_EQ(c.nModule, CSystem::ModuleOf(c.nIndex));
        EXPECT_EQ(c.nChannel, CSystem::ChannelOf(c.nIndex));
    }
}

// Integer division and remainder truncate toward zero, so -1 gives loop 0, module 0 and channel
// -1.
TEST(Addressing, NoChannelTruncatesTowardZero) {
    EXPECT_EQ(0, CSystem::LoopOf(-1));
    EXPECT_EQ(0, CSystem::ModuleOf(-1));
    EXPECT_EQ(-1, CSystem::ChannelOf(-1));
}

TEST(Addressing, RangePredicates) {
    struct Case {
        int nIndex;
        bool bValid, bHighSpeed;
    } aCases[] = {{-1, false, false}, {0, true, true},    {159, true, true},
                  {160, true, false}, {959, true, false}, {960, false, false}};
    // Indexes 0 to 959 are valid, and only the first loop, 0 to 159, takes high speed pairs.
    for (const Case& c : aCases) {
        EXPECT_EQ(c.bValid, CSystem::IsValidIndex(c.nIndex)) << c.nIndex;
        EXPECT_EQ(c.bHighSpeed, CSystem::IsHighSpeedCapable(c.nIndex)) << c.nIndex;
    }
    // Loops run from 0 to 5 and modules from 0 to 15.
    EXPECT_TRUE(CSystem::IsValidLoop(5));
    EXPECT_FALSE(CSystem::IsValidLoop(6));
    EXPECT_FALSE(CSystem::IsValidModule(16));
    EXPECT_FALSE(CSystem::IsValidModule(-1));
}

TEST(Addressing, LoopTables) {
    const char* aszNames[] = {"BLUE LOOP",  "YELLOW LOOP",     "VIRTUAL LOOP",
                              "TIMER LOOP", "TIMER DONE LOOP", "TIMER RUNNING LOOP"};
    const CRgb aColours[] = {{0, 0, 255}, {255, 255, 0}, {0, 255, 0},
                             {255, 0, 0}, {255, 128, 0}, {255, 0, 255}};
    for (short nLoop = 0; nLoop < 6; ++nLoop) {
        EXPECT_EQ(aszNames[nLoop], CSystem::GetLoopName(nLoop));
        EXPECT_EQ(aColours[nLoop], CSystem::GetLoopColour(nLoop));
        // Every loop has sixteen modules, A to P, of ten channels each, so its last index within
        // the loop is 159.
        EXPECT_EQ(15, CSystem::GetLastModule(nLoop));
        EXPECT_EQ('P', CSystem::GetLastModuleLetter(nLoop));
        EXPECT_EQ(159, CSystem::GetLastChannelIndex(nLoop));
    }
    // Out-of-range loops fall back to red, the TIMER LOOP colour.
    EXPECT_EQ((CRgb{255, 0, 0}), CSystem::GetLoopColour(6));
    EXPECT_EQ((CRgb{255, 0, 0}), CSystem::GetLoopColour(-1));
}

TEST(Addressing, TextForms) {
    EXPECT_EQ("A10", CSystem::ChannelDesignation(0, 9));
    // 175 is module 1, channel 5: B6, with a letter for the module and a 1-based channel number.
    EXPECT_EQ("B6", CSystem::IndexDesignation(175));
    EXPECT_EQ("_", CSystem::IndexDesignation(-1));
    EXPECT_EQ("_", CSystem::IndexDesignation(-7));
    EXPECT_EQ("", CSystem::IndexModuleLetter(-1));
    EXPECT_EQ("C", CSystem::IndexModuleLetter(25));
    // DefaultChannelLabel takes module, channel, loop: (0,1,5) is module A, channel 2 of TIMER
    // RUNNING LOOP.
    EXPECT_EQ("Blue_Chl_A1", CSystem::DefaultChannelLabel(0, 0, 0));
    EXPECT_EQ("TmrRun_Chl_A2", CSystem::DefaultChannelLabel(0, 1, 5));
    EXPECT_EQ("TmrEnbl_Chl_P10", CSystem::DefaultChannelLabel(15, 9, 3));
    EXPECT_EQ("Yellow_Modul_B", CSystem::DefaultModuleLabel(1, 1));
    EXPECT_EQ("SysLabel_4", CSystem::DefaultSysLabel(4));
    // No term (-1) reads as _ with channel number 1.
    EXPECT_EQ("_", CSystem::TermModuleLetter(-1));
    EXPECT_EQ(1, CSystem::TermChannelNumber(-1));
    EXPECT_EQ("B", CSystem::TermModuleLetter(175));
    EXPECT_EQ(6, CSystem::TermChannelNumber(175));
}

TEST(Addressing, DateTextHasTwoSpacesAfterTheMonth) {
    std::tm date{};
    date.tm_year = 2004 - 1900;
    // tm_mon counts from 0, so 2 is March.
    date.tm_mon = 2;
    date.tm_mday = 5;
    EXPECT_EQ("Mar.  05, 2004", CSystem::DateText(date));
    date.tm_mon = 11;
    date.tm_mday = 31;
    EXPECT_EQ("Dec.  31, 2004", CSystem::DateText(date));
}

TEST(Addressing, TimerNames) {
    struct Case {
        short nTimer;
        float fReload;
        const char* szTitle;
        const char* szDescribed;
    };
    // Within a module, channels 1 to 6 are FAST 1 to 6 and channels 7 to 10 are SLOW 1 to 4. So
    // timer 6 is A7, SLOW 1, and timer 159 is P10, SLOW 4.
    const Case aCases[] = {
        {0, 2.0f, "Timer A1", "Timer A1 (FAST 1, 2 s)"},
        {5, 0.3f, "Timer A6", "Timer A6 (FAST 6, 0.3 s)"},
        {6, 20.0f, "Timer A7", "Timer A7 (SLOW 1, 20 s)"},
        {10, 1.5f, "Timer B1", "Timer B1 (FAST 1, 1.5 s)"},
        {159, 2540.0f, "Timer P10", "Timer P10 (SLOW 4, 2540 s)"},
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(c.szTitle, ChannelNames::TimerTitle(c.nTimer));
        EXPECT_EQ(c.szDescribed, ChannelNames::TimerDescribed(c.nTimer, c.fReload));
    }
}
