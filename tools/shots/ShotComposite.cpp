/*
 * Flattens several live windows into one picture. Each window is shown, handed to the watcher,
 * grabbed, then painted at its place inside a drawn border and title bar on a filled canvas. The
 * watcher is a function-local static that SetComposedWindowWatcher writes and ComposeWindows
 * reads. The result is a QLabel holding the canvas, sized to the union of all frames.
 */
#include "ShotComposite.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kTitleBarExtra = 10;
constexpr int kBorder = 1;

struct CGrabbed {
    QPixmap picture;
    QRect frame; // title bar and border included, in logical pixels
    QString strTitle;
};

// A function-local static, so it exists on first use; until it is set it is empty and
// ComposeWindows skips it.
std::function<void(QWidget&)>& Watcher() {
    static std::function<void(QWidget&)> watcher;
    return watcher;
}

// Follows the application font, so a font 15 pixels high gives a title bar of 25.
int TitleBarHeight() { return QFontMetrics(QApplication::font()).height() + kTitleBarExtra; }

void DrawFrame(QPainter& painter, const CGrabbed& window) {
    const int nTitle = TitleBarHeight();
    painter.fillRect(window.frame, QColor(60, 60, 70));
    QRect title(window.frame.left() + kBorder, window.frame.top() + kBorder,
                window.frame.width() - 2 * kBorder, nTitle);
    painter.fillRect(title, QColor(45, 80, 140));
    painter.setPen(Qt::white);
    QFont bold = QApplication::font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(title.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     window.strTitle);
    // The grabbed picture sits under the title bar, one border width in from the left.
    painter.drawPixmap(window.frame.topLeft() + QPoint(kBorder, kBorder + nTitle), window.picture);
}

} // namespace

void SetComposedWindowWatcher(std::function<void(QWidget&)> watcher) {
    Watcher() = std::move(watcher);
}

std::unique_ptr<QWidget> ComposeWindows(const std::vector<CPlacedWindow>& aWindows) {
    std::vector<CGrabbed> aGrabbed;
    QRect bounds;
    qreal dRatio = 1;
    for (const CPlacedWindow& placed : aWindows) {
        // Showing each window and processing events lets it lay out and paint before it is
        // grabbed.
        placed.pWindow->show();
        QApplication::processEvents();
    }
    if (Watcher())
        for (const CPlacedWindow& placed : aWindows)
            Watcher()(*placed.pWindow);
    for (const CPlacedWindow& placed : aWindows) {
        CGrabbed grabbed;
        grabbed.picture = placed.pWindow->grab();
        grabbed.strTitle = placed.pWindow->windowTitle();
        const QSize size = placed.pWindow->size();
        grabbed.frame = QRect(placed.at, QSize(size.width() + 2 * kBorder,
                                               size.height() + TitleBarHeight() + 2 * kBorder));
        // Only the last window's ratio is kept, and the whole canvas uses it.
        dRatio = grabbed.picture.devicePixelRatio();
        bounds = bounds.united(grabbed.frame);
        aGrabbed.push_back(grabbed);
    }
    // Sized in device pixels: bounds of 400x300 at ratio 2 give an 800x600 pixmap, which is then
    // drawn in logical coordinates.
    QPixmap canvas(bounds.size() * dRatio);
    canvas.setDevicePixelRatio(dRatio);
    canvas.fill(QColor(0, 128, 128));
    {
        // Scoped so the painter is finished before the canvas is copied into the label.
        QPainter painter(&canvas);
        // Frames may stand at negative positions relative to the first window; moving by the
        // bounds' top-left puts the union at the canvas origin.
        painter.translate(-bounds.topLeft());
        for (const CGrabbed& window : aGrabbed)
            DrawFrame(painter, window);
    }
    auto pPicture = std::make_unique<QLabel>();
    pPicture->setPixmap(canvas);
    pPicture->resize(bounds.size());
    return pPicture;
}
