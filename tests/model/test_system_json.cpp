/*
 * Checks the JSON text form of a system. The writer's output is read back into a fresh system and
 * compared by stored fields and by writing it again; timer floats must keep their bits, and the
 * output must hold designations and only what differs from a fresh system. A table of bad texts
 * pins the reader's exact one-line error, with line and column, for each refusal. Further tests
 * cover import as all or nothing through the system's file calls, exported files against the
 * schema through an outside Python validator, and the older format's loss summary by category.
 */
#include "model/Archive.h"
#include "model/DataFile.h"
#include "model/OldFormatLoss.h"
#include "model/System.h"
#include "model/SystemFields.h"
#include "model/SystemJsonReader.h"
#include "model/SystemJsonWriter.h"
#include "support/ShellRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <random>

namespace {

// Each system is made in scratch mode under the test's temporary directory and reports to the
// recording shell, which a test can preload with the boxes it expects.
class SystemJson : public ::testing::Test {
protected:
    CTempDir m_dir;
    CShellRecorder m_shell;

    std::unique_ptr<CSystem> NewSystem() {
        return std::make_unique<CSystem>(m_shell, CSystem::CScratch{}, m_dir.Str());
    }

    // The system read back from its text; the reading must succeed.
    std::unique_ptr<CSystem> ReadBack(const std::string& strText) {
        auto pSystem = NewSystem();
        std::string strError;
        EXPECT_TRUE(CSystemJsonReader::Read(strText, *pSystem, strError)) << strError;
        return pSystem;
    }

    // Lossless means two things: the read-back system stores the same fields, and writing it again
    // gives the same text, so the output does not depend on whether the system was built in memory
    // or read from text.
    void ExpectLossless(CSystem& system) {
        const std::string strText = CSystemJsonWriter::Write(system);
        auto pBack = ReadBack(strText);
        EXPECT_EQ(Stored(system), Stored(*pBack));
        EXPECT_EQ(CSystemJsonWriter::Write(*pBack), strText) << "the text is stable";
    }
};

// Counts line feeds, so a text ending in one has exactly as many as it has lines.
int Lines(const std::string& strText) {
    return static_cast<int>(std::count(strText.begin(), strText.end(), '\n'));
}

// Stored values a technician never types but a file may hold: sources out
// of range, a second term without a first, no-number timers and every
// kind of float, an empty label where the default would be.
void StrangeValues(CSystem& system) {
    CChannelRecord& record = system.Channel(4, 2, 1);
    record.m_anTermA[0] = -1;
    record.m_anTermA[1] = 17;
    record.m_anTermB[0] = 1234;
    record.m_anTermB[2] = -7;
    record.m_abTermPrB[1] = 1;
    system.Channel(0, 0, 5).m_nEquationType = -3;
    system.StoreChannelLabel(3, 3, 3, "");
    system.StoreModuleLabel(1, 4, "");
    system.SetHiSpeedInput(2, 2000);
    system.SetHiSpeedOutput(3, -9);
    // One value of each sort the text must keep apart: a pattern given as hex bits, both
    // infinities, negative zero, the smallest denormal, the largest finite float, decimals with no
    // exact float, a literal beyond float precision and a tiny negative.
    const float afValues[] = {std::bit_cast<float>(0x7FC01234u),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              -0.0f,
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(),
                              0.1f,
                              1.0f / 3.0f,
                              16777217.0f,
                              -2.5e-20f};
    // The ten values go to timers 40 to 49 in order.
    for (short i = 0; i < static_cast<short>(std::size(afValues)); ++i)
        system.SetTimerReload(static_cast<short>(40 + i), afValues[i]);
    system.SetTimerCurrent(159, std::bit_cast<float>(0xFF800001u));
}

TEST_F(SystemJson, AFreshSystemIsAShortTextAndComesBackByteForByte) {
    auto pSystem = NewSystem();
    const std::string strText = CSystemJsonWriter::Write(*pSystem);
    // A fresh system differs from a fresh system in nothing, so its text stays under 200 line
    // feeds and writes the channel list as an empty array on one line.
    EXPECT_LT(Lines(strText), 200);
    EXPECT_NE(strText.find("  \"channels\": []\n"), std::string::npos) << strText;
    ExpectLossless(*pSystem);
}

TEST_F(SystemJson, AFullyPopulatedSystemComesBackByteForByte) {
    auto pSystem = NewSystem();
    Apply(*pSystem, *Distinct());
    MakeLabelsTypeable(*pSystem);
    StrangeValues(*pSystem);
    ExpectLossless(*pSystem);
}

// The fixed seed 7 gives the same patterns on every run. Over 40 rounds, every timer's reload and
// current value get random bits and are compared as bits, so a lost sign on zero or any changed
// pattern fails even where comparing the floats would not.
TEST_F(SystemJson, EveryFloatComesBackWithItsBits) {
    std::mt19937 random(7);
    auto pSystem = NewSystem();
    for (int nRound = 0; nRound < 40; ++nRound) {
        for (short t = 0; t < CSystem::kTimers; ++t) {
            pSystem->SetTimerReload(t, std::bit_cast<float>(static_cast<uint32_t>(random())));
            pSystem->SetTimerCurrent(t, std::bit_cast<float>(static_cast<uint32_t>(random())));
        }
        auto pBack = ReadBack(CSystemJsonWriter::Write(*pSystem));
        for (short t = 0; t < CSystem::kTimers; ++t) {
            ASSERT_EQ(std::bit_cast<uint32_t>(pSystem->GetTimerReload(t)),
                      std::bit_cast<uint32_t>(pBack->GetTimerReload(t)));
            ASSERT_EQ(std::bit_cast<uint32_t>(pSystem->GetTimerCurrent(t)),
                      std::bit_cast<uint32_t>(pBack->GetTimerCurrent(t)));
        }
    }
}

// The form a technician reviews: designations, the shortest decimals, only
// what differs from a fresh system.
TEST_F(SystemJson, WritesDesignationsAndOnlyWhatDiffers) {
    auto pSystem = NewSystem();
    pSystem->StoreSysLabel(CSystem::SysLabelRevisionDate, "Mar. 04, 2026");
    pSystem->SetTimerReload(13, 2.5f);
    pSystem->SetTimerCurrent(13, 0.1f);
    pSystem->SetModuleLabel(0, 1, "REAR");
    pSystem->SetHiSpeedInput(0, 4);
    pSystem->SetHiSpeedOutput(0, 150);
    pSystem->StoreChannelLabel(2, 6, 4, "Lamp test");
    CChannelRecord& record = pSystem->Channel(2, 6, 4);
    record.m_bOutput = 1;
    record.m_anTermA[0] = 3;
    record.m_anTermB[1] = 657;
    record.m_abTermNotB[1] = 1;
    record.m_abTermPrB[1] = 1;
    record.m_nEquationType = 2;
    // Only the tail, from the timers key on, is compared whole; the head is checked piece by piece
    // below.
    const std::string strText = CSystemJsonWriter::Write(*pSystem);
    // Timers, modules and channels list only entries that differ, with keys in a fixed order and
    // 0.1 in its shortest decimal; a term gives only the flags that are set.
    const std::string strExpected = R"(  "timers": [
    {
      "timer": "B4",
      "reload": 2.5,
      "current": 0.1
    }
  ],
  "modules": [
    {
      "module": "Yellow A",
      "label": "REAR"
    }
  ],
  "channels": [
    {
      "channel": "TmrDone C7",
      "label": "Lamp test",
      "output": true,
      "equation": {
        "type": 2,
        "terms": [
          {
            "term": "A1",
            "source": "Blue A4"
          },
          {
            "term": "B2",
            "source": "TmrDone B8",
            "not": true,
            "pr": true
          }
        ]
      }
    }
  ]
}
)";
    ASSERT_GT(strText.size(), strExpected.size());
    EXPECT_EQ(strText.substr(strText.size() - strExpected.size()), strExpected);
    // rfind from position 0 returns 0 only when the text begins with that head, so format and
    // version come first, in that order.
    EXPECT_EQ(strText.rfind("{\n  \"format\": \"Corvel system\",\n  \"version\": 1,\n", 0), 0u);
    EXPECT_NE(strText.find("\"Mar. 04, 2026\""), std::string::npos);
    // A set high speed pair is written with its input before its output.
    EXPECT_NE(
        strText.find("{\n      \"input\": \"Blue A5\",\n      \"output\": \"Blue P1\"\n    }"),
        std::string::npos)
        << strText;
}

// One refusal case: its test name, the text to read, and the exact error expected, or nullptr when
// only the parse-error prefix is checked.
struct CRefusal {
    const char* szName;
    const char* szText;
    const char* szError;
};

// HEAD is a valid opening of 42 characters, ending in a comma and a space, so the first key a case
// adds begins at column 43; that is the column UnknownKey, ModuleTwenty and NineLabels expect.
#define HEAD R"({"format": "Corvel system", "version": 1, )"

// The text that overflowed the stack, and others as long as a file may be.
std::string Repeated(const std::string& strPart, int nTimes) {
    std::string strText;
    for (int i = 0; i < nTimes; ++i)
        strText += strPart;
    return strText;
}
// The reserved value's first bracket is at column 55 (the quoted key takes 43 to 52, then colon
// and space). With the top object as level one, the sixth bracket, at column 60, is the seventh
// level, the column HundredThousandLevels expects.
const std::string kDeepText =
    HEAD R"("reserved": )" + Repeated("[", 100000) + Repeated("]", 100000) + R"(, "a": 1, "b": 2})";
// The 1000-character key is quoted in its error cut to its first 60 characters and a marker,
// keeping the error line short.
const std::string kLongKeyText = HEAD "\"" + Repeated("x", 1000) + "\": 1}";
const std::string kLongKeyError =
    "line 1, column 43: " + Repeated("x", 60) + "\xE2\x80\xA6: is not a key of this form";
// The 100 repetitions of the name are quoted in its error as 60 repetitions and the same marker.
const std::string kLongNameText =
    HEAD R"("channels": [{"channel": ")" + Repeated("\u00e9", 100) + R"("}]})";
const std::string kLongNameError =
    "line 1, column 57: channels[0].channel: \"" + Repeated("\xC3\xA9", 60) +
    "\xE2\x80\xA6\" is not a channel (Blue, Yellow, Virtual, TmrEnbl, TmrDone or TmrRun, then "
    "A1 to P10)";
// A string left open by a raw line feed fails in the parser itself; its message follows "not JSON:
// ", and the last-read text is cut to the opening quote and 59 y, 60 characters in all, then the
// marker.
const std::string kUnendedText = HEAD R"("reserved": ")" + Repeated("y", 1000) + "\n\"}";
const std::string kUnendedError =
    "not JSON: parse error at line 2, column 0: syntax error while parsing value - invalid "
    "string: control character U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"" +
    Repeated("y", 59) + "\xE2\x80\xA6'";

const CRefusal kRefusals[] = {
    {"NotJson", "{\"format\": ", nullptr},
    {"NumberOverflow", HEAD R"("currentModule": 1E400})",
     "not JSON: number overflow parsing '1E400'"},
    {"NotAnObject", "[]", "line 1, column 1: (top): must be an object"},
    {"OtherFormat", R"({"format": "DVX", "version": 1})",
     "line 1, column 2: format: must be \"Corvel system\""},
    {"LaterVersion", R"({"format": "Corvel system", "version": 2})",
     "line 1, column 29: version: must be 1, the version this program reads"},
    {"UnknownKey", HEAD R"("colour": "red"})",
     "line 1, column 43: colour: is not a key of this form"},
    {"ImpossibleChannel", HEAD R"("channels": [{"channel": "Blue Q3"}]})",
     "line 1, column 57: channels[0].channel: \"Blue Q3\" is not a channel (Blue, Yellow, Virtual, "
     "TmrEnbl, "
     "TmrDone or TmrRun, then A1 to P10)"},
    {"ChannelTwice", HEAD R"("channels": [{"channel": "Blue A3"}, {"channel": "Blue A3"}]})",
     "line 1, column 81: channels[1].channel: Blue A3 is given twice"},
    {"ChannelUnnamed", HEAD R"("channels": [{"label": "X"}]})",
     "line 1, column 56: channels[0].channel: must name the channel, as \"Blue A3\""},
    {"ImpossibleSource",
     HEAD R"("channels": [{"channel": "Blue A3", "equation": {"terms": [{"term": "A1"},
        {"term": "A2"}, {"term": "B1", "source": "Blue A11"}]}}]})",
     "line 2, column 40: channels[0].equation.terms[2].source of Blue A3: \"Blue A11\" is not a "
     "channel (Blue, Yellow, "
     "Virtual, TmrEnbl, TmrDone or TmrRun, then A1 to P10)"},
    {"UnknownSlot",
     HEAD R"("channels": [{"channel": "Blue A3", "equation": {"terms": [{"term": "C1"}]}}]})",
     "line 1, column 103: channels[0].equation.terms[0].term of Blue A3: must name the term slot: "
     "A1, A2, A3, B1, B2 or B3"},
    {"SlotTwice", HEAD R"("channels": [{"channel": "Blue A3", "equation": {"terms": [{"term": "B1"},
        {"term": "B1"}]}}]})",
     "line 2, column 10: channels[0].equation.terms[1].term of Blue A3: B1 is given twice"},
    {"LongLabel", HEAD R"("channels": [{"channel": "Yellow P10", "label": "0123456789ABCDEF"}]})",
     "line 1, column 82: channels[0].label of Yellow P10: is longer than 15 characters"},
    {"OutsideCodePage",
     HEAD "\"systemLabels\": [\"\xe4\xb8\xad\", \"\", \"\", \"\", \"\", \"\", "
          "\"\", \"\", \"\", \"\"]}",
     "line 1, column 60: systemLabels[0]: holds a character the system's code page (Windows-1252) "
     "lacks"},
    {"NineLabels", HEAD R"("systemLabels": ["", "", "", "", "", "", "", "", ""]})",
     "line 1, column 43: systemLabels: must hold 10 entries, not 9"},
    {"FractionalState", HEAD R"("channels": [{"channel": "Blue A1", "state": 1.5}]})",
     "line 1, column 79: channels[0].state of Blue A1: must be a whole number from -2147483648 "
     "to 2147483647"},
    {"HugeState", HEAD R"("channels": [{"channel": "Blue A1", "state": 2147483648}]})",
     "line 1, column 79: channels[0].state of Blue A1: must be a whole number from -2147483648 "
     "to 2147483647"},
    {"FlagAsText", HEAD R"("channels": [{"channel": "Blue A1", "output": "yes"}]})",
     "line 1, column 79: channels[0].output of Blue A1: must be true or false"},
    {"ModuleTwenty", HEAD R"("currentModule": 20})",
     "line 1, column 43: currentModule: must be a whole number from 0 to 19"},
    {"NoSuchTimer", HEAD R"("timers": [{"timer": "Q1", "reload": 1}]})",
     "line 1, column 55: timers[0].timer: \"Q1\" is not a timer (A1 to P10)"},
    {"ReloadAsText", HEAD R"("timers": [{"timer": "A1", "reload": "fast"}]})",
     "line 1, column 70: timers[0].reload of Timer A1: must be a number of seconds (or the bits of "
     "one, as \"0x7FC00000\")"},
    {"NoSuchModule", HEAD R"("modules": [{"module": "Blue", "label": "X"}]})",
     "line 1, column 56: modules[0].module: \"Blue\" is not a module (Blue, Yellow, Virtual, "
     "TmrEnbl, TmrDone or "
     "TmrRun, then A to P)"},
    {"ThreePairs", HEAD R"("highSpeedPairs": [{}, {}, {}]})",
     "line 1, column 43: highSpeedPairs: must hold 4 entries, not 3"},
    {"HundredThousandLevels", kDeepText.c_str(),
     "line 1, column 60: nested deeper than the 6 levels the form uses"},
    {"SevenLevelsOnLineThree",
     "{\"format\": \"Corvel system\",\n\"version\": 1,\n\"channels\": [{\"equation\": "
     "{\"terms\": [{\"term\": [1]}]}}]}",
     "line 3, column 47: nested deeper than the 6 levels the form uses"},
    {"LabelTwice", HEAD R"("channels": [{"channel": "Blue A3", "label": "A", "label": "B"}]})",
     "line 1, column 93: channels[0].label: is given twice"},
    {"ChannelsTwice", HEAD R"("channels": [], "modules": [], "channels": []})",
     "line 1, column 74: channels: is given twice"},
    {"CarriageReturnInLabel",
     HEAD R"("channels": [{"channel": "Blue A3", "label": "DOOR\rOPEN"}]})",
     "line 1, column 79: channels[0].label of Blue A3: holds a control character (a line end, a "
     "tab or the like), which no "
     "label may hold"},
    {"NulInModuleLabel", HEAD R"("modules": [{"module": "Blue A", "label": "REAR\u0000"}]})",
     "line 1, column 76: modules[0].label of Blue A: holds a control character (a line end, a tab "
     "or the like), which no "
     "label may hold"},
    {"EndOfFileInSystemLabel",
     HEAD R"("systemLabels": ["BUS\u001a", "", "", "", "", "", "", "", "", ""]})",
     "line 1, column 60: systemLabels[0]: holds a control character (a line end, a tab or the "
     "like), which no "
     "label may hold"},
    {"LongModuleLabel", HEAD R"("modules": [{"module": "Blue A", "label": "0123456789ABCDEF"}]})",
     "line 1, column 76: modules[0].label of Blue A: is longer than 15 characters"},
    {"LongSystemLabel",
     HEAD R"("systemLabels": ["", "", "", "", "", "0123456789ABCDEF", "", "", "", ""]})",
     "line 1, column 80: systemLabels[5]: is longer than 15 characters"},
    {"ReloadBeyondAFloat", HEAD R"("timers": [{"timer": "A1", "reload": 1e300}]})",
     "line 1, column 70: timers[0].reload of Timer A1: 1e+300 is more than a float can hold (about "
     "3.4e38 either way)"},
    {"ReloadBelowAFloat", HEAD R"("timers": [{"timer": "A1", "reload": -1e300}]})",
     "line 1, column 70: timers[0].reload of Timer A1: -1e+300 is more than a float can hold "
     "(about 3.4e38 either way)"},
    {"ReloadJustBeyondAFloat", HEAD R"("timers": [{"timer": "A1", "reload": 3.5e38}]})",
     "line 1, column 70: timers[0].reload of Timer A1: 3.5e+38 is more than a float can hold "
     "(about 3.4e38 either way)"},
    {"CurrentTooSmallForAFloat", HEAD R"("timers": [{"timer": "A1", "current": 1e-300}]})",
     "line 1, column 70: timers[0].current of Timer A1: 1e-300 is too close to 0 for a float, "
     "which would hold 0"},
    {"LongUnknownKey", kLongKeyText.c_str(), kLongKeyError.c_str()},
    {"LongChannelName", kLongNameText.c_str(), kLongNameError.c_str()},
    {"LongUnendedText", kUnendedText.c_str(), kUnendedError.c_str()},
    {"MisspelledKeyOnItsLine",
     HEAD "\n"
          R"("channels": [{"channel": "Blue A1"},
  {"channel": "Blue C3",
   "lable": "DOOR"}]})",
     "line 4, column 4: channels[1].lable of Blue C3: is not a key of this form; did you mean "
     "label?"},
    {"KeyInAnotherCase", HEAD R"("channels": [{"channel": "Blue A1", "Label": "X"}]})",
     "line 1, column 79: channels[0].Label of Blue A1: is not a key of this form; did you mean "
     "label?"},
    {"ColumnsCountCharactersAndEscapedQuotes",
     HEAD "\"channels\": [{\"channel\": \"Blue A1\", \"label\": \"T\xC3\xBCr \\\"7\\\"\", "
          "\"outpt\": true}]}",
     "line 1, column 101: channels[0].outpt of Blue A1: is not a key of this form; did you mean "
     "output?"},
    {"ChannelKeyMisspelled", HEAD R"("channels": [{"chanel": "Blue A3"}]})",
     "line 1, column 57: channels[0].chanel: is not a key of this form; did you mean channel?"},
    {"ChannelTwiceInAnotherCase",
     HEAD R"("channels": [{"channel": "blue a3"}, {"channel": "BLUE A3"}]})",
     "line 1, column 81: channels[1].channel: Blue A3 is given twice"},
    {"LongLabelOnLineThree",
     "{\"format\": \"Corvel system\", \"version\": 1,\n\"channels\": [\n  {\"channel\": "
     "\"yellow p10\", \"label\": \"0123456789ABCDEF\"}]}",
     "line 3, column 29: channels[0].label of Yellow P10: is longer than 15 characters"},
    {"ShortReservedFields",
     HEAD R"("channels": [{"channel": "Blue A1", "reservedFields": {"a": [1, 2]}}]})",
     "line 1, column 98: channels[0].reservedFields.a of Blue A1: must hold 4 entries, not 2"},
};

// Each kRefusals case runs as its own test on the shared fixture.
class SystemJsonRefusal : public SystemJson, public ::testing::WithParamInterface<CRefusal> {};

TEST_P(SystemJsonRefusal, NamesTheKeyAndTheReason) {
    auto pSystem = NewSystem();
    std::string strError;
    EXPECT_FALSE(CSystemJsonReader::Read(GetParam().szText, *pSystem, strError));
    if (GetParam().szError)
        EXPECT_EQ(strError, GetParam().szError);
    else
        EXPECT_EQ(strError.rfind("not JSON: parse error at line 1, column ", 0), 0u) << strError;
    EXPECT_EQ(strError.find('\n'), std::string::npos);
}

// The name generator gives each instance its szName, so a failure reads, for instance,
// Texts/SystemJsonRefusal.NamesTheKeyAndTheReason/UnknownKey.
INSTANTIATE_TEST_SUITE_P(Texts, SystemJsonRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.szName); });

// One equation term and one timer, as a script writes them: everything else
// left out keeps its reset value.
const char* const kScriptText = HEAD R"("channels": [{"channel": "Virtual B2", "equation": {"terms":
        [{"term": "A1", "source": "Blue A1"}]}}], "timers": [{"timer": "P10", "reload": 3}]})";

TEST_F(SystemJson, ReadsWhatAScriptLeavesOut) {
    // The term reads back as index 0 and the reload lands on timer 159; a fresh system given just
    // those two values stores exactly the same, so every key left out keeps its reset value.
    auto pSystem = ReadBack(kScriptText);
    auto pFresh = NewSystem();
    EXPECT_EQ(pSystem->Channel(1, 1, 2).m_anTermA[0], 0);
    EXPECT_EQ(pSystem->GetTimerReload(159), 3.0f);
    pFresh->Channel(1, 1, 2).m_anTermA[0] = 0;
    pFresh->SetTimerReload(159, 3.0f);
    EXPECT_EQ(Stored(*pSystem), Stored(*pFresh));
}

// A designation typed in another case names the same channel, module or
// timer, and is written back as Corvel writes it.
// Channel, module and timer names as a person might type them.
const char* const kNamesInAnyCase = HEAD R"("channels": [{"channel": "blue a3", "label": "DOOR"},
    {"channel": "VIRTUAL B2", "equation": {"terms": [{"term": "A1", "source": "tmrdone c4"}]}}],
    "modules": [{"module": "yellow c", "label": "REAR"}],
    "timers": [{"timer": "p10", "reload": 3}]})";

TEST_F(SystemJson, ReadsANameInAnyCase) {
    // Names in lower or upper case resolve to the same channel, module and timer as the written
    // forms, and writing the system back gives those forms, such as Blue A3 for blue a3.
    auto pSystem = ReadBack(kNamesInAnyCase);
    EXPECT_EQ(pSystem->GetChannelLabel(0, 2, 0), "DOOR");
    EXPECT_EQ(pSystem->Channel(1, 1, 2).m_anTermA[0], CSystem::MakeIndex(4, 2, 3));
    EXPECT_EQ(pSystem->GetModuleLabel(2, 1), "REAR");
    EXPECT_EQ(pSystem->GetTimerReload(159), 3.0f);
    const std::string strText = CSystemJsonWriter::Write(*pSystem);
    EXPECT_NE(strText.find(R"("channel": "Blue A3")"), std::string::npos);
    EXPECT_NE(strText.find(R"("source": "TmrDone C4")"), std::string::npos);
}

// A failed import, by a bad value or a missing file, leaves the stored system as it was, and a
// good one replaces all of it with the exported system. Each ExpectBox is set before the call that
// shows its box.
TEST_F(SystemJson, ImportTakesAWholeTextOrNothing) {
    auto pSystem = NewSystem();
    pSystem->SetSysLabel(0, "COACH 7");
    auto pOther = NewSystem();
    Apply(*pOther, *Distinct());
    MakeLabelsTypeable(*pOther);
    const std::string strGood = m_dir.File("good.json");
    ASSERT_TRUE(pOther->ExportTextFile(strGood));
    const std::string strBad = m_dir.File("bad.json");
    const std::string strText = HEAD R"("channels": [{"channel": "Blue A1", "state": "on"}]})";
    ASSERT_TRUE(
        CDataFile::Write(strBad, std::vector<unsigned char>(strText.begin(), strText.end())));
    const auto before = Stored(*pSystem);
    m_shell.ExpectBox("Text file " + strBad +
                      " is not a system: line 1, column 79: channels[0].state of Blue A1: must "
                      "be a whole number from -2147483648 to 2147483647");
    EXPECT_FALSE(pSystem->ImportTextFile(strBad));
    EXPECT_EQ(Stored(*pSystem), before);
    m_shell.ExpectBox("Text file " + m_dir.File("none.json") + " does not exist");
    EXPECT_FALSE(pSystem->ImportTextFile(m_dir.File("none.json")));
    EXPECT_EQ(Stored(*pSystem), before);
    EXPECT_TRUE(pSystem->ImportTextFile(strGood));
    EXPECT_EQ(Stored(*pSystem), Stored(*pOther));
}

std::string Python() {
    // Uses /usr/bin/python3 when that file can be opened, and otherwise leaves python3 for the
    // shell to find on the path.
    std::ifstream system("/usr/bin/python3");
    return system ? "/usr/bin/python3" : "python3";
}

// An independent validator (Debian's python3-jsonschema) against the schema
// installed beside the program; prints nothing for a valid file.
std::string Validate(const std::string& strPath) {
    // The inline script first checks the schema against Draft 2020-12, then prints one line per
    // error in the file; stderr is folded into the output, and the path is put in single quotes.
    const std::string strCommand =
        "cd / && " + Python() +
        " -c 'import json, sys, jsonschema\n"
        "schema = json.load(open(sys.argv[1]))\n"
        "jsonschema.Draft202012Validator.check_schema(schema)\n"
        "for e in "
        "jsonschema.Draft202012Validator(schema).iter_errors(json.load(open(sys.argv[2]))):\n"
        "    print(e.message)' " CORVEL_SOURCE_DIR "/data/system.schema.json '" +
        strPath + "' 2>&1";
    FILE* pPipe = popen(strCommand.c_str(), "r");
    std::string strOutput;
    char szBuffer[4096];
    while (pPipe && fgets(szBuffer, sizeof szBuffer, pPipe))
        strOutput += szBuffer;
    // A nonzero exit, such as Python's when jsonschema cannot be imported, or a failed popen,
    // reported as -1, becomes a failure text, so only a clean run returns the empty string the
    // tests expect.
    const int nStatus = pPipe ? pclose(pPipe) : -1;
    return nStatus == 0
               ? strOutput
               : "python3-jsonschema failed (" + std::to_string(nStatus) + "): " + strOutput;
}

TEST_F(SystemJson, WhatCorvelWritesKeepsToTheSchema) {
    auto pFresh = NewSystem();
    ASSERT_TRUE(pFresh->ExportTextFile(m_dir.File("fresh.json")));
    EXPECT_EQ(Validate(m_dir.File("fresh.json")), "");
    auto pFull = NewSystem();
    Apply(*pFull, *Distinct());
    MakeLabelsTypeable(*pFull);
    StrangeValues(*pFull);
    ASSERT_TRUE(pFull->ExportTextFile(m_dir.File("full.json")));
    EXPECT_EQ(Validate(m_dir.File("full.json")), "");
    // Blue Q3 breaks the schema's channel pattern, which shows the empty results above do not come
    // from a validator that accepts anything.
    const std::string strBad = HEAD R"("channels": [{"channel": "Blue Q3"}]})";
    ASSERT_TRUE(CDataFile::Write(m_dir.File("bad.json"),
                                 std::vector<unsigned char>(strBad.begin(), strBad.end())));
    EXPECT_NE(Validate(m_dir.File("bad.json")).find("'Blue Q3' does not match"), std::string::npos);
}

TEST(OldFormatLoss, CountsWhatTheOldFormatCannotHold) {
    CShellRecorder shell;
    CTempDir dir;
    CSystem system(shell, CSystem::CScratch{}, dir.Str());
    // A fresh system loses nothing, so its summary is empty; every edit after that lands in one of
    // the counted categories, each written with its count and in the singular for one.
    EXPECT_EQ(COldFormatLoss::Summary(system), "");
    system.Channel(0, 0, 1).m_anTermA[0] = 5;
    system.Channel(0, 1, 1).m_anTermA[0] = 6;
    system.Channel(3, 0, 2).m_anTermA[0] = 6;
    system.StoreChannelLabel(4, 4, 1, "REAR LAMP");
    system.SetModuleType(1, 2, 4);
    CChannelRecord& blue = system.Channel(2, 5, 0);
    blue.m_anTermA[0] = 161;
    blue.m_abTermPrA[0] = 1;
    blue.m_abTermPrB[2] = 1;
    blue.m_nEquationType = 1;
    blue.m_nReservedC = 9;
    system.SetTimerReload(9, 1.0f);
    system.SetTimerReload(10, 1.0f);
    system.SetTimerCurrent(159, 2.0f);
    EXPECT_EQ(COldFormatLoss::Summary(system),
              "not kept in the old format: 2 Yellow equations, 1 equation of modules B to P of "
              "the virtual and timer loops, 1 other channel without an equation, 1 module label "
              "or type, 2 timers, 2 Pr flags, 1 equation type, 1 term, 1 channel with reserved "
              "fields");
}

} // namespace
