/*
 * Tests CLampColumn, a widget that shows the low ten bits of a value as a column of lamps. A
 * fixture sizes it to 20 × 200 so each lamp owns 20 pixel rows, and checks read pixels from a
 * fresh grab of the widget. Other tests check the colour-reference byte order, the mapping from
 * press position to lamp index, and the Click, DblClick and MouseDown signals. They also check
 * that repaints happen only on a visible change, that contrast meets accessibility ratios, and
 * that unknown and forced marks are reported through LampsChanged.
 */
#include "controls/LampColumn.h"
#include "support/PaintCounter.h"

#include <QImage>
#include <QRect>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A column 20 wide and 200 high: each lamp owns 20 rows of pixels.
class LampColumnTest : public ::testing::Test {
protected:
    // Every pixel check relies on this size: lamp n's centre is at (10, 20n + 10).
    LampColumnTest() { led.resize(20, 200); }

    // A new grab is rendered on each call, so it reflects the latest value and colour.
    QColor LampCentre(int nLamp) { return led.grab().toImage().pixelColor(10, nLamp * 20 + 10); }
    // Unlit lamps are drawn in pure greys, with equal red, green and blue.
    static bool IsGrey(const QColor& colour) {
        return colour.red() == colour.green() && colour.green() == colour.blue();
    }

    CLampColumn led;
};

} // namespace

TEST_F(LampColumnTest, BitMaskLightsTheLampsOfItsChannels) {
    struct Case {
        int32_t nValue;
        std::vector<int> anLit;
    };
    // 513 is 512 + 1, which lights lamps 0 and 9, and 0x3FF lights all ten. In 0x410 only bit 4 is
    // a lamp, so bit 10 lights nothing.
    const Case aCases[] = {
        {0, {}},
        {1, {0}},
        {513, {0, 9}},
        {0x3FF, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0x400 | 0x10, {4}},
    };
    led.SetStyleOnColor(CLampColumn::ColorRef(255, 0, 0));
    for (const Case& c : aCases) {
        led.SetValue(c.nValue);
        for (int nLamp = 0; nLamp < CLampColumn::kLamps; ++nLamp) {
            const bool bWanted = std::count(c.anLit.begin(), c.anLit.end(), nLamp) > 0;
            EXPECT_EQ(led.IsLit(nLamp), bWanted) << c.nValue << " lamp " << nLamp;
            const QColor colour = LampCentre(nLamp);
            if (bWanted)
                EXPECT_GT(colour.red(), colour.green() + 100) << c.nValue << " lamp " << nLamp;
            else
                EXPECT_TRUE(IsGrey(colour)) << c.nValue << " lamp " << nLamp;
        }
    }
    // After the last case, GetValue returns 0x10 rather than 0x410: the stored value keeps only
    // the lamp bits.
    EXPECT_EQ(led.GetValue(), 0x10);
}

TEST_F(LampColumnTest, LitLampsTakeTheColourReference) {
    led.SetValue(1);
    led.SetStyleOnColor(0xFF0000);
    // The reference stores red in its low byte and blue in its third byte. So 0xFF0000 reads back
    // as ColorRef(0, 0, 255) and draws blue.
    EXPECT_EQ(led.GetStyleOnColor(), CLampColumn::ColorRef(0, 0, 255));
    QColor blue = LampCentre(0);
    EXPECT_GT(blue.blue(), blue.red() + 100);
    EXPECT_GT(blue.blue(), blue.green() + 100);
    led.SetStyleOnColor(CLampColumn::ColorRef(255, 255, 0));
    QColor yellow = LampCentre(0);
    EXPECT_GT(yellow.red(), yellow.blue() + 100);
    EXPECT_GT(yellow.green(), yellow.blue() + 100);
}

TEST_F(LampColumnTest, IndexIsTheLampUnderThePress) {
    // The lamp is y / 20 rounded down, so 99 gives 4, 100 gives 5 and 199 gives 9.
    const std::pair<int, short> aCases[] = {
        {0, 0}, {19, 0}, {20, 1}, {99, 4}, {100, 5}, {179, 8}, {180, 9}, {199, 9},
    };
    for (const auto& [nY, nLamp] : aCases) {
        QTest::mousePress(&led, Qt::LeftButton, {}, QPoint(10, nY));
        QTest::mouseRelease(&led, Qt::LeftButton, {}, QPoint(10, nY));
        EXPECT_EQ(led.GetLEDIndex(), nLamp) << "y " << nY;
    }
    // LampAt clamps positions outside the column: -5 gives lamp 0 and 400 gives lamp 9.
    EXPECT_EQ(led.LampAt(-5), 0);
    EXPECT_EQ(led.LampAt(400), 9);
}

TEST_F(LampColumnTest, ClickRaisesMouseDownThenClick) {
    QSignalSpy click(&led, &CLampColumn::Click);
    QSignalSpy dblClick(&led, &CLampColumn::DblClick);
    QSignalSpy mouseDown(&led, &CLampColumn::MouseDown);
    QTest::mouseClick(&led, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 65));
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(dblClick.count(), 0);
    ASSERT_EQ(mouseDown.count(), 1);
    const QList<QVariant> args = mouseDown.front();
    // The first two arguments carry the button and the Shift state, 1 each here. The last two are
    // the raw press position, and y 65 falls in lamp 3.
    EXPECT_EQ(args[0].value<short>(), 1);
    EXPECT_EQ(args[1].value<short>(), 1);
    EXPECT_EQ(args[2].toInt(), 7);
    EXPECT_EQ(args[3].toInt(), 65);
    EXPECT_EQ(led.GetLEDIndex(), 3);
}

TEST_F(LampColumnTest, DoubleClickRaisesOneClickAndOneDoubleClick) {
    QSignalSpy click(&led, &CLampColumn::Click);
    QSignalSpy dblClick(&led, &CLampColumn::DblClick);
    QSignalSpy mouseDown(&led, &CLampColumn::MouseDown);
    // What a double click delivers: press, release, double click, release.
    QTest::mouseClick(&led, Qt::LeftButton, {}, QPoint(10, 150));
    QTest::mouseDClick(&led, Qt::LeftButton, {}, QPoint(10, 150));
    QTest::mouseRelease(&led, Qt::LeftButton, {}, QPoint(10, 150));
    // A press, release, double click and release give one Click, one DblClick and only one
    // MouseDown. The double-click press raises no second MouseDown, and y 150 selects lamp 7.
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(dblClick.count(), 1);
    EXPECT_EQ(mouseDown.count(), 1);
    EXPECT_EQ(led.GetLEDIndex(), 7);
}

TEST_F(LampColumnTest, ReleaseOutsideTheColumnIsNoClick) {
    QSignalSpy click(&led, &CLampColumn::Click);
    QTest::mousePress(&led, Qt::LeftButton, {}, QPoint(10, 30));
    // x 60 is outside the 20-pixel-wide widget, so the release does not complete a click.
    QTest::mouseRelease(&led, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(click.count(), 0);
}

TEST_F(LampColumnTest, RepaintsOnlyWhenTheMaskOrTheColourChanges) {
    led.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&led));
    CPaintCounter counter(led);
    led.SetValue(5);
    led.SetStyleOnColor(CLampColumn::ColorRef(0, 255, 0));
    QTest::qWait(30);
    counter.Reset();
    for (int i = 0; i < 25; ++i) {
        // Bit 11 is above the ten lamps, so 5 | 0x800 shows the same lamps as 5. Setting the same
        // colour again is not a change either, and none of the 25 rounds may repaint.
        led.SetValue(5 | 0x800);
        led.SetStyleOnColor(CLampColumn::ColorRef(0, 255, 0));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.Count(), 0);
    // Dropping lamp 0 changes the visible mask and gives one repaint, and the new colour gives one
    // more.
    led.SetValue(4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Count() == 1; }, 1000));
    led.SetStyleOnColor(CLampColumn::ColorRef(0, 0, 255));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Count() == 2; }, 1000));
}

namespace {

// Relative luminance and contrast ratio as accessibility guidelines reckon
// them.
double Luminance(const QColor& colour) {
    auto linear = [](double dChannel) {
        // Channel values are linearised with the 0.03928 threshold and weighted by how bright each
        // channel appears. Adding 0.05 to both luminances keeps the ratio between 1 for equal
        // colours and 21 for black against white.
        return dChannel <= 0.03928 ? dChannel / 12.92 : std::pow((dChannel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& one, const QColor& other) {
    const double dOne = Luminance(one);
    const double dOther = Luminance(other);
    return (std::max(dOne, dOther) + 0.05) / (std::min(dOne, dOther) + 0.05);
}

} // namespace

// Whatever the loop's colour, a lamp's edge stands out from the panel by at
// least 3 to 1, and a lit lamp is filled where a dark one is an empty ring:
// the two differ at their centres by as much again.
TEST_F(LampColumnTest, OnAndOffDifferByShapeAndEveryEdgeStandsOutFromThePanel) {
    const QColor aLoops[] = {{0, 0, 255}, {255, 255, 0}, {0, 255, 0},
                             {255, 0, 0}, {255, 128, 0}, {255, 0, 255}};
    for (const QColor& loop : aLoops) {
        led.SetStyleOnColor(CLampColumn::ColorRef(loop.red(), loop.green(), loop.blue()));
        // 0b01 lights lamp 0 and leaves lamp 1 dark, so each loop colour is checked both ways in
        // one image.
        led.SetValue(0b01);
        const QImage image = led.grab().toImage();
        // The corner pixel lies outside every lamp and stands for the panel background.
        const QColor panel = image.pixelColor(0, 0);
        const QRect lit = led.LampRect(0);
        const QRect dark = led.LampRect(1);
        for (const QRect& lamp : {lit, dark}) {
            // The edge is the brightest pixel on the lamp's middle row, left
            // of the centre.
            double dBest = 0;
            // Only the half left of the centre is scanned, so a lit fill at the centre cannot
            // count as the edge.
            for (int nX = lamp.left(); nX < lamp.center().x(); ++nX)
                dBest = std::max(dBest, Contrast(image.pixelColor(nX, lamp.center().y()), panel));
            EXPECT_GE(dBest, 3.0) << loop.name().toStdString() << (lamp == lit ? " lit" : " dark");
        }
        EXPECT_GE(Contrast(image.pixelColor(lit.center()), image.pixelColor(dark.center())), 3.0)
            << loop.name().toStdString();
    }
}

TEST_F(LampColumnTest, MarksAreKeptPerLampAndToldAsChanges) {
    QSignalSpy changes(&led, &CLampColumn::LampsChanged);
    // The second SetForced with the same mask and both SetSelectedLamp calls raise no
    // LampsChanged. Only two signals arrive, carrying the unknown mask and then the forced mask.
    led.SetUnknown(0b101);
    led.SetForced(0b110);
    led.SetForced(0b110);
    led.SetSelectedLamp(3);
    EXPECT_TRUE(led.IsUnknown(0));
    EXPECT_FALSE(led.IsUnknown(1));
    EXPECT_TRUE(led.IsForced(2));
    EXPECT_EQ(led.SelectedLamp(), 3);
    // 12 is past the ten lamps, so the selection is cleared to -1 rather than kept at 3.
    led.SetSelectedLamp(12);
    EXPECT_EQ(led.SelectedLamp(), -1);
    ASSERT_EQ(changes.count(), 2) << "an unchanged mask is no change";
    EXPECT_EQ(changes[0][0].toInt(), 0b101);
    EXPECT_EQ(changes[1][0].toInt(), 0b110);
}
