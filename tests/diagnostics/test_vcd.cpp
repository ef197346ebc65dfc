/*
 * Round-trips recordings through the Value Change Dump writer and reader. WriteSample builds the
 * five-lane Sample recording and writes it through a CFileSink-backed CVcdWriter. It calls Begin,
 * then Change for each step, then Flush, and Finish only when asked, and returns the file's text.
 * The tests check that text, read it back with CVcdReader, cut it, corrupt it, fill the disk under
 * it, export it as CSV and hand it to outside tools. When a file is refused, the reader leaves the
 * recording it was given unchanged and gives one reason through Error().
 */
#include "diagnostics/RecordingCsv.h"
#include "diagnostics/RecordingSink.h"
#include "diagnostics/VcdReader.h"
#include "diagnostics/VcdWriter.h"
#include "support/FileSizeLimit.h"
#include "support/RequireTool.h"
#include "support/TempDir.h"

#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using ::testing::HasSubstr;

namespace {

using S = ERecordedState;

// Binary mode keeps the bytes as they were written, so carriage returns and the label's byte above
// 127 compare unchanged.
std::string FileText(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream truncates the file and is flushed and closed at the end of the statement,
// before the reader opens the path.
void WriteText(const std::string& strPath, const std::string& strText) {
    std::ofstream(strPath, std::ios::binary) << strText;
}

// Two channels of the Blue loop, one with a label that needs escaping, and
// the markers, as a recorder makes them.
CRecording Sample() {
    // Lanes are numbered in the order they are added: 0 Blue A3, 1 Blue B1, 2 forced, 3 not heard,
    // 4 processor off. The tests below refer to them by these numbers.
    CRecording rec;
    rec.Header().tStart =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1714557794250));
    rec.Header().strSystemFile = "BUS 12.DVX";
    rec.Header().strSystemSha256 = std::string(64, 'a');
    rec.AddLane({ELaneKind::Channel, 0, 2, "Blue A3", "DOME LAMP"});
    // The expected wire name for this label is Blue_B1_T_R_end_x. So the byte above 127, the space
    // and the backslash each become an underscore, and the dollar sign is dropped.
    rec.AddLane({ELaneKind::Channel, 0, 10, "Blue B1", "T\xDCR $end\\x"});
    rec.AddLane({ELaneKind::Forcing, 0, -1, "Blue forced", ""});
    rec.AddLane({ELaneKind::LoopUnheard, 0, -1, "Blue not heard", ""});
    rec.AddLane({ELaneKind::ProcessorOff, -1, -1, "Processor off", ""});
    // Only lanes 2, 3 and 4 get a state at time 0. Lanes 0 and 1 have none, so the time-0 dump
    // writes them as x, unknown.
    for (int nLane : {2, 4})
        rec.Append(nLane, 0, S::Off);
    rec.Append(3, 0, S::On);
    return rec;
}

// Writes the sample and its changes as the recorder would.
std::string WriteSample(const std::string& strPath, bool bFinish = true) {
    CRecording rec = Sample();
    CFileSink sink;
    EXPECT_TRUE(sink.Open(strPath));
    CVcdWriter writer(sink);
    // Begin writes the header and the time-0 dump from the lanes and states set up in Sample; its
    // second argument becomes the $version text.
    EXPECT_TRUE(writer.Begin(rec, "CorvelII 6.63"));
    const struct {
        int nLane;
        std::uint32_t nMs;
        S eState;
    } changes[] = {{0, 46, S::Off},  {1, 46, S::On},    {3, 46, S::Off},  {0, 1000, S::On},
                   {2, 1500, S::On}, {1, 2000, S::Off}, {3, 2500, S::On}, {0, 2500, S::Unknown}};
    // The changes are in time order. At 46 and at 2500 several lanes change in one time step, and
    // the last change sets lane 0 back to unknown.
    for (const auto& change : changes)
        writer.Change(change.nLane, change.nMs, change.eState);
    // Without Finish the file ends after the #2500 step with no closing stamp, which the cut-off
    // test relies on.
    EXPECT_TRUE(writer.Flush());
    if (bFinish) {
        // The report intervals are given only here, yet the header test finds 46 in the
        // report-interval line and ReadsBack reads it back. So Finish puts them into the header
        // that Begin already wrote, and it also writes the closing #3000 stamp.
        EXPECT_TRUE(writer.Finish(3000, {46, 0, 0, 0, 0, 0}));
    }
    return FileText(strPath);
}

} // namespace

TEST(Vcd, HeaderSaysWhatTheFileIsBeforeItsDefinitionsEnd) {
    CTempDir dir;
    const std::string strText = WriteSample(dir.Str() + "/rec.vcd");
    // Everything that describes the file must come before $enddefinitions; the check after the
    // loop makes sure no $comment follows it.
    const auto nEnd = strText.find("$enddefinitions $end");
    ASSERT_NE(nEnd, std::string::npos);
    for (const char* szPart :
         {"$date", "$version\n  CorvelII 6.63\n$end", "$comment", "$timescale 1 ms $end",
          "system BUS 12.DVX", "report-interval-ms       46       -", "$scope module Blue $end",
          "$var wire 1 ! Blue_A3_DOME_LAMP $end", "$var wire 1 \" Blue_B1_T_R_end_x $end",
          "$scope module Controller $end"}) {
        SCOPED_TRACE(szPart);
        EXPECT_LT(strText.find(szPart), nEnd);
    }
    EXPECT_EQ(strText.find("$comment", nEnd), std::string::npos);
    // The time-0 dump gives lanes 0 and 1 as x, lane 2 as 0, lane 3 as 1 and lane 4 as 0. The wire
    // codes run !, ", #, %, & with $ left out, and #46 begins the first change step.
    EXPECT_THAT(strText.substr(nEnd), HasSubstr("#0\n$dumpvars\nx!\nx\"\n0#\n1%\n0&\n$end\n#46\n"));
    // The last step holds lane 3 on and lane 0 unknown, in the order the writer got them. Finish's
    // bare #3000 stamp then marks the end.
    EXPECT_THAT(strText, ::testing::EndsWith("#2500\n1%\nx!\n#3000\n"));
}

TEST(Vcd, ReadsBackWhatItWrote) {
    CTempDir dir;
    WriteSample(dir.Str() + "/rec.vcd");
    CRecording rec;
    CVcdReader reader;
    ASSERT_TRUE(reader.ReadFile(dir.Str() + "/rec.vcd", rec)) << reader.Error();
    const CRecording sample = Sample();
    ASSERT_EQ(rec.LaneCount(), sample.LaneCount());
    for (int nLane = 0; nLane < rec.LaneCount(); ++nLane) {
        const auto& lane = rec.Lanes()[nLane];
        EXPECT_EQ(lane.strDesignation, sample.Lanes()[nLane].strDesignation);
        EXPECT_EQ(lane.strLabel, sample.Lanes()[nLane].strLabel);
        EXPECT_EQ(lane.eKind, sample.Lanes()[nLane].eKind);
        EXPECT_EQ(lane.nChannel, sample.Lanes()[nLane].nChannel);
    }
    EXPECT_EQ(rec.Header().tStart, sample.Header().tStart);
    EXPECT_EQ(rec.Header().strSystemFile, "BUS 12.DVX");
    EXPECT_EQ(rec.Header().strSystemSha256, std::string(64, 'a'));
    EXPECT_EQ(rec.Header().anReportIntervalMs[0], 46u);
    EXPECT_EQ(rec.Header().strNote, "");
    // EndMs comes from the closing #3000 stamp. Lane 0 reads unknown at 45 because its first
    // change is at 46, and unknown again at 2999 because x was written at 2500.
    EXPECT_EQ(rec.EndMs(), 3000u);
    EXPECT_EQ(rec.StateAt(0, 45), S::Unknown);
    EXPECT_EQ(rec.StateAt(0, 46), S::Off);
    EXPECT_EQ(rec.StateAt(0, 1000), S::On);
    EXPECT_EQ(rec.StateAt(0, 2999), S::Unknown);
    // Lane 1 turned on at 46 and off at 2000, so it is still on at 1999.
    EXPECT_EQ(rec.StateAt(1, 1999), S::On);
    EXPECT_EQ(rec.StateAt(3, 0), S::On);
    // LaneOf looks a lane up by its designation, not by its escaped wire name.
    EXPECT_EQ(rec.LaneOf("Blue B1"), 1);
}

TEST(Vcd, AFileCutOffOpensToItsLastWholeTimeStep) {
    CTempDir dir;
    const std::string strPath = dir.Str() + "/rec.vcd";
    const std::string strWhole = WriteSample(strPath, false);
    // In the whole text the last two bytes are the "!\n" of the x! line. Dropping them leaves the
    // #2500 step incomplete, so its changes are not applied and lane 3 stays off from 46, while
    // EndMs is still 2500.
    struct {
        const char* szName;
        std::string strText;
        std::uint32_t nEndMs;
        S eLane3At2500;
    } const cases[] = {
        {"no stop stamp", strWhole, 2500, S::On},
        {"cut mid-line", strWhole.substr(0, strWhole.size() - 2), 2500, S::Off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        WriteText(strPath, c.strText);
        CRecording rec;
        CVcdReader reader;
        ASSERT_TRUE(reader.ReadFile(strPath, rec)) << reader.Error();
        EXPECT_EQ(rec.EndMs(), c.nEndMs);
        EXPECT_EQ(rec.StateAt(3, 2500), c.eLane3At2500);
        // Both ways of cutting put a "cut off after" note into the header, so the reader can tell
        // a cut file from a finished one.
        EXPECT_THAT(rec.Header().strNote, ::testing::StartsWith("cut off after "));
    }
}

TEST(Vcd, RefusesWhatCorvelDidNotWriteWithOneReason) {
    CTempDir dir;
    const std::string strPath = dir.Str() + "/rec.vcd";
    const std::string strGood = WriteSample(strPath);
    // Only the first occurrence is replaced, and strFrom must be present: replace at npos throws
    // std::out_of_range.
    auto replaced = [&](const std::string& strFrom, const std::string& strTo) {
        std::string strText = strGood;
        strText.replace(strText.find(strFrom), strFrom.size(), strTo);
        return strText;
    };
    // Cutting the good text at this offset leaves a header without $enddefinitions.
    const auto nDefs = strGood.find("$enddefinitions");
    const struct {
        const char* szName;
        std::string strText;
        const char* szError;
    } cases[] = {
        {"text", "time,state\n0,1\n", "it is not a Value Change Dump"},
        {"empty", "", "it is not a Value Change Dump"},
        {"another program's",
         "$timescale 1 ms $end\n$var wire 1 ! clk $end\n$enddefinitions $end\n#0\n1!\n",
         "it was not written by Corvel"},
        {"no end of the header", strGood.substr(0, nDefs), "its header has no $enddefinitions"},
        {"multi-bit", replaced("$var wire 1 ! Blue", "$var wire 8 ! Blue"),
         "wire Blue_A3_DOME_LAMP is not 1 bit wide"},
        {"unknown name", replaced("Blue_A3_DOME_LAMP", "Blue_A3_HORN"),
         "wire Blue_A3_HORN is not one Corvel wrote"},
        {"a wire more", replaced("$upscope", "$var wire 1 ~ extra $end\n$upscope"),
         "its wires are not the ones its comment names"},
        {"times going back", replaced("#2000", "#900"), "its times go backwards at line"},
        {"an unknown code", replaced("1%\nx!\n#3000", "1%\nx?\n#3000"),
         "is not a change of a wire Corvel wrote"},
        {"another time scale", replaced("1 ms", "1 us"), "its time scale is not 1 ms"},
        {"a start beyond the clock",
         replaced("start-ms 1714557794250", "start-ms 9223372036854775807"),
         "it was not written by Corvel"},
    };
    // Each case starts from a fresh Sample, so a refused read can be seen to leave all five lanes
    // in place. A start-ms at the largest 64-bit value is refused with the same reason as another
    // program's file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        WriteText(strPath, c.strText);
        CRecording rec = Sample();
        CVcdReader reader;
        EXPECT_FALSE(reader.ReadFile(strPath, rec));
        EXPECT_THAT(reader.Error(), HasSubstr(c.szError));
        EXPECT_EQ(rec.LaneCount(), 5); // left as it was
    }
}

TEST(Vcd, RefusesAFileOverOneGigabyteUnread) {
    CTempDir dir;
    const std::string strPath = dir.Str() + "/huge.vcd";
    WriteText(strPath, "");
    // resize_file extends the empty file to one byte over kMaxFileBytes without writing any data.
    // The reader refuses it by its size alone.
    std::filesystem::resize_file(strPath, CVcdReader::kMaxFileBytes + 1);
    CRecording rec;
    CVcdReader reader;
    EXPECT_FALSE(reader.ReadFile(strPath, rec));
    EXPECT_EQ(reader.Error(), "it is larger than 1 GB");
}

// The disk fills while changes are written: the writer says so and the
// file ends at the last whole piece it took.
TEST(Vcd, AFullDiskLeavesTheFileWhole) {
    CTempDir dir;
    const std::string strPath = dir.Str() + "/rec.vcd";
    CRecording rec = Sample();
    CFileSink sink;
    ASSERT_TRUE(sink.Open(strPath));
    CVcdWriter writer(sink);
    ASSERT_TRUE(writer.Begin(rec, "CorvelII 6.63"));
    // The size after Begin covers the header and the time-0 dump; the limit below allows 40 bytes
    // more.
    const auto nHeader = sink.Size();
    {
        CFileSizeLimit limit(nHeader + 40);
        // The first change, "#10\n1!\n", is 7 bytes and fits. The 18 changes from 20 to 190 need
        // well over the 33 bytes left, so the second Flush fails.
        writer.Change(0, 10, S::On);
        EXPECT_TRUE(writer.Flush());
        for (std::uint32_t nMs = 20; nMs < 200; nMs += 10)
            writer.Change(0, nMs, nMs % 20 ? S::Off : S::On);
        EXPECT_FALSE(writer.Flush());
    }
    EXPECT_TRUE(writer.Failed());
    // Once Failed is set, Finish reports failure too.
    EXPECT_FALSE(writer.Finish(300, {}));
    // The file holds the header plus exactly those 7 bytes: the failed flush left none of its
    // piece behind.
    EXPECT_EQ(std::filesystem::file_size(strPath), nHeader + 7);
    CRecording read;
    CVcdReader reader;
    ASSERT_TRUE(reader.ReadFile(strPath, read)) << reader.Error();
    EXPECT_EQ(read.StateAt(0, 10), S::On);
    // The end is the last whole stamp, 10, because #300 was never written.
    EXPECT_EQ(read.EndMs(), 10u);
}

TEST(Vcd, ExportsChangesAsCsv) {
    CTempDir dir;
    WriteSample(dir.Str() + "/rec.vcd");
    CRecording rec;
    CVcdReader reader;
    ASSERT_TRUE(reader.ReadFile(dir.Str() + "/rec.vcd", rec));
    const std::string strCsv = RecordingCsv::Text(rec);
    // Times are seconds with three decimals, so 46 ms becomes 0.046. Each lane's time-0 state is a
    // row too, so lane 0 first appears as unknown.
    EXPECT_THAT(strCsv, ::testing::StartsWith("time_s,designation,label,state\n"
                                              "0.000,Blue A3,DOME LAMP,unknown\n"));
    // The label appears as its text, not its wire name, keeping $end and the backslash; its byte
    // above 127 comes out as the two bytes the test expects.
    EXPECT_THAT(strCsv, HasSubstr("0.046,Blue B1,T\xC3\x9CR $end\\x,on\n"));
    EXPECT_THAT(strCsv, HasSubstr("1.000,Blue A3,DOME LAMP,on\n"));
    // At 2.500 the row for Blue A3 comes before the row for Blue not heard, although the writer
    // got lane 3 first. The empty label leaves an empty field.
    EXPECT_THAT(strCsv,
                ::testing::EndsWith("2.500,Blue A3,DOME LAMP,unknown\n2.500,Blue not heard,,on\n"));
    ASSERT_TRUE(RecordingCsv::Write(rec, dir.Str() + "/rec.csv"));
    // Write puts into the file exactly the text that Text returns.
    EXPECT_EQ(FileText(dir.Str() + "/rec.csv"), strCsv);
}

// Logic analyzers read what Corvel writes.
TEST(Vcd, SigrokAndGtkwaveReadTheFile) {
    REQUIRE_TOOL("sigrok-cli");
    REQUIRE_TOOL("vcd2fst");
    CTempDir dir;
    const QString strVcd = QString::fromStdString(dir.Str() + "/rec.vcd");
    WriteSample(strVcd.toStdString());

    QProcess sigrok;
    // sigrok-cli first converts the VCD into its own session file; --show then prints the channels
    // and the sample count. The 3000 samples match the 3000 ms end at the 1 ms time scale.
    sigrok.start("sigrok-cli", {"-I", "vcd", "-i", strVcd, "-o", strVcd + ".sr"});
    ASSERT_TRUE(sigrok.waitForFinished(60000));
    EXPECT_EQ(sigrok.exitCode(), 0) << sigrok.readAllStandardError().toStdString();
    sigrok.start("sigrok-cli", {"-i", strVcd + ".sr", "--show"});
    ASSERT_TRUE(sigrok.waitForFinished(60000));
    const std::string strShow = sigrok.readAllStandardOutput().toStdString();
    EXPECT_THAT(strShow, HasSubstr("Blue_A3_DOME_LAMP"));
    // The space in "Processor off" became an underscore in its wire name.
    EXPECT_THAT(strShow, HasSubstr("Processor_off"));
    EXPECT_THAT(strShow, HasSubstr("Logic sample count: 3000"));

    QProcess gtkwave;
    gtkwave.start("vcd2fst", {strVcd, strVcd + ".fst"});
    ASSERT_TRUE(gtkwave.waitForFinished(60000));
    EXPECT_EQ(gtkwave.exitCode(), 0) << gtkwave.readAllStandardError().toStdString();
    // A non-empty .fst file is taken as proof that vcd2fst parsed the whole dump.
    EXPECT_GT(std::filesystem::file_size(strVcd.toStdString() + ".fst"), 0u);
}

// The fuzz target starts from these: they must be recordings Corvel reads.
TEST(Vcd, TheFuzzSeedsAreRecordings) {
    const std::filesystem::path folder =
        std::filesystem::path(CORVEL_SOURCE_DIR) / "fuzz" / "seeds" / "fuzz_recording";
    // Exactly two seed files must be present, and each must read as a recording with five lanes,
    // like Sample.
    int nSeeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        CRecording rec;
        CVcdReader reader;
        EXPECT_TRUE(reader.ReadFile(entry.path().string(), rec)) << reader.Error();
        EXPECT_EQ(rec.LaneCount(), 5);
        ++nSeeds;
    }
    EXPECT_EQ(nSeeds, 2);
}
