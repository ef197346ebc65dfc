/*
 * Formats recording times: time since the start as hours, minutes and seconds (3723250 ms = 1 h 2
 * min 3.250 s, and hours go past 99), and the local wall clock from the header's start.
 */
#include "diagnostics/RecordingTime.h"

#include <gtest/gtest.h>

TEST(RecordingTime, SinceTheStartAndOnTheClock) {
    EXPECT_EQ(RecordingTime::SinceStartText(0), "0:00:00.000");
    EXPECT_EQ(RecordingTime::SinceStartText(3723250), "1:02:03.250");
    EXPECT_EQ(RecordingTime::SinceStartText(3723250, false), "1:02:03");
    EXPECT_EQ(RecordingTime::SinceStartText(100ULL * 3600 * 1000), "100:00:00.000");
    CRecordingHeader header;
    header.tStart = std::chrono::system_clock::from_time_t(0);
    const std::string strClock = RecordingTime::ClockText(header, 14250);
    // The first two characters are skipped because the local hour depends on the time zone.
    EXPECT_EQ(strClock.substr(2), ":00:14.250") << "local hours, then minutes and seconds";
    EXPECT_EQ(RecordingTime::ClockText(header, 14250, false).substr(2), ":00:14");
}
