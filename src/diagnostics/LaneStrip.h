#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// One lane's bands and ink, filled straight into an image and drawn with
// one call. Zoomed out over a dense lane that is thousands of small
// rectangles; QPainter fills each a scanline at a time with far more work
// a scanline than a plain fill, which made the whole-hour view miss a
// frame at 60 a second.
class CLaneStrip {
public:
    // Clears the strip to transparent at the size in device-independent
    // pixels and the screen's pixel ratio.
    void Begin(QSize size, qreal fPixelRatio);
    // Fills the rectangle (device-independent pixels, clipped to the strip)
    // with an opaque colour.
    void Fill(const QRect& rect, const QColor& colour);
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};
