// The timing chart over a one-hour recording with 100,000 changes: how long
// opening the file takes, the memory a change costs, and how long one
// repaint of 64 lanes takes at several zooms and while panning. Figures,
// not pass/fail.
#include "diagnostics/LaneView.h"
#include "diagnostics/Recording.h"
#include "diagnostics/RecordingFile.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The chart holds 960 lanes, six loops of 160 channels each, but only lanes 0 to 63 receive
// changes, and those are the 64 lanes the view shows.
constexpr int kLanes = 960;
constexpr int kShownLanes = 64;
// One hour in milliseconds; it is both the recording's end and the widest span shown.
constexpr std::uint32_t kHourMs = 3600000;
constexpr int kChanges = 100000;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Every channel of six loops, the changes falling on 64 of them at random
// times.
CRecording MakeRecording() {
    CRecording recording;
    for (int nLane = 0; nLane < kLanes; ++nLane) {
        // The lane number splits into a loop and a channel: lane 325 becomes loop 2, channel 5.
        const short nLoop = static_cast<short>(nLane / 160);
        const short nChannel = static_cast<short>(nLane % 160);
        recording.AddLane({ELaneKind::Channel, nLoop, nChannel,
                           "L" + std::to_string(nLoop) + " C" + std::to_string(nChannel), ""});
        // Every lane gets a first change, Off at time 0, before any random one.
        recording.Append(nLane, 0, ERecordedState::Off);
    }
    // A fixed seed gives the same recording on every run, so the figures of different runs can be
    // compared.
    std::mt19937 random(40);
    std::vector<std::uint32_t> anTimes(kChanges);
    for (std::uint32_t& nTime : anTimes)
        nTime = 1 + random() % (kHourMs - 1);
    // The times are sorted so that the changes are appended in time order across all lanes.
    std::sort(anTimes.begin(), anTimes.end());
    std::vector<bool> abOn(kLanes);
    for (std::uint32_t nTime : anTimes) {
        const int nLane = static_cast<int>(random() % kShownLanes);
        // Flipping the lane's last state makes every appended change differ from the one before it
        // on that lane.
        abOn[nLane] = !abOn[nLane];
        recording.Append(nLane, nTime, abOn[nLane] ? ERecordedState::On : ERecordedState::Off);
    }
    recording.SetEnd(kHourMs);
    return recording;
}

double MedianRepaintMs(CLaneView& view, QImage& image, int nPanPixels) {
    std::vector<double> afMs;
    for (int i = 0; i < 60; ++i) {
        if (nPanPixels)
            view.Scale().Pan(i % 20 < 10 ? nPanPixels : -nPanPixels);
        const auto start = Clock::now();
        view.render(&image);
        afMs.push_back(MsSince(start));
    }
    std::sort(afMs.begin(), afMs.end());
    // Sixty values give index 30, the upper of the two middle values; a median keeps a few slow
    // repaints from skewing the figure.
    return afMs[afMs.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // Without a display the offscreen platform is used, but a platform already named in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const CRecording made = MakeRecording();
    // The recording is written and read back so that the open time includes parsing the file.
    const auto path = std::filesystem::temp_directory_path() / "bench_chart.vcd";
    std::string strError;
    if (!RecordingFile::Write(path.string(), made, strError)) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }
    CRecording recording;
    const auto openStart = Clock::now();
    if (!RecordingFile::Read(path.string(), recording, strError)) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }
    const double fOpenMs = MsSince(openStart);
    std::size_t nBytes = 0;
    for (int nLane = 0; nLane < recording.LaneCount(); ++nLane)
        nBytes += recording.Changes(nLane).capacity() * sizeof(CRecordedChange);
    std::printf("file: %.1f MB, %zu changes\n", std::filesystem::file_size(path) / 1e6,
                recording.ChangeCount());
    std::printf("open: %.0f ms\n", fOpenMs);
    std::printf("memory: %.1f bytes a change (the changes' storage)\n",
                static_cast<double>(nBytes) / static_cast<double>(recording.ChangeCount()));
    std::filesystem::remove(path);

    CLaneView view;
    view.SetRecording(&recording);
    std::vector<int> anLanes(kShownLanes);
    for (int i = 0; i < kShownLanes; ++i)
        anLanes[i] = i;
    view.SetLanes(anLanes);
    // The height fits the axis and all 64 lanes, so each repaint paints every shown lane.
    view.resize(1600, view.AxisHeight() + kShownLanes * view.LaneHeight());
    view.Scale().SetWidth(1600 - view.LabelWidth());
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    const struct {
        const char* szView;
        double fSpanMs;
        int nPan;
    } aViews[] = {{"whole hour", kHourMs, 0},
                  {"one minute", 60000, 0},
                  {"one second", 1000, 0},
                  {"one minute, panning", 60000, 40}};
    for (const auto& v : aViews) {
        // Each view starts from its own span and the middle of the hour, so panning in one view
        // does not carry over to the next.
        view.Scale().ShowSpan(v.fSpanMs);
        view.Scale().Reveal(kHourMs / 2.0);
        std::printf("repaint, 64 lanes, %-20s %.2f ms (median of 60)\n", v.szView,
                    MedianRepaintMs(view, image, v.nPan));
    }
    return 0;
}
