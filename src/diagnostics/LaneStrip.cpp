/*
 * Keeps one ARGB image per lane and fills rectangles straight into its scanlines. Begin must come
 * before the Fill calls of each paint: it sizes the image in device pixels and clears it.
 */
#include "diagnostics/LaneStrip.h"

#include <algorithm>
#include <cmath>

void CLaneStrip::Begin(QSize size, qreal fPixelRatio) {
    const QSize device(static_cast<int>(std::ceil(size.width() * fPixelRatio)),
                       static_cast<int>(std::ceil(size.height() * fPixelRatio)));
    // The image is reallocated only when its size or pixel ratio changes, so repaints at one size
    // reuse its memory.
    if (m_image.size() != device || m_image.devicePixelRatio() != fPixelRatio) {
        m_image = QImage(device, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(fPixelRatio);
    }
    m_image.fill(Qt::transparent);
}

void CLaneStrip::Fill(const QRect& rect, const QColor& colour) {
    const qreal fRatio = m_image.devicePixelRatio();
    // Each edge is rounded on its own rather than the width, so neighbouring rectangles meet
    // exactly: at ratio 1.5, x 3 with width 5 covers device pixels 5 to 12.
    const auto device = [fRatio](int n) { return static_cast<int>(std::lround(n * fRatio)); };
    const int nX0 = std::max(device(rect.left()), 0);
    const int nX1 = std::min(device(rect.left() + rect.width()), m_image.width());
    const int nY0 = std::max(device(rect.top()), 0);
    const int nY1 = std::min(device(rect.top() + rect.height()), m_image.height());
    if (nX1 <= nX0 || nY1 <= nY0)
        return;
    // The unpremultiplied value is written into a premultiplied image, which matches only for the
    // opaque colours the header asks for.
    const QRgb pixel = colour.rgba();
    for (int nY = nY0; nY < nY1; ++nY) {
        auto* pLine = reinterpret_cast<QRgb*>(m_image.scanLine(nY));
        std::fill(pLine + nX0, pLine + nX1, pixel);
    }
}
