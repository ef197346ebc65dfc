/*
 * Paints the toolbar's command icons with QPainter instead of loading image files: ForCommand maps
 * a command id to one of the painting functions, and Draw renders that function into a QIcon.
 * Every painter draws in the same 24 by 24 coordinate space, using shared colours and the
 * round-capped Pen helper. Page, Lamps, Badge and TurnArrow are reused with different arguments to
 * build several pictures. An id without a picture gets an empty icon, and the program icon comes
 * from CProgramIcon.
 */
#include "shell/ToolbarIcons.h"

#include "shell/CommandIds.h"
#include "shell/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

using Painter = std::function<void(QPainter&)>;

// kInk draws outlines and kPaper fills sheets in most icons, so the set shares one look.
const QColor kInk(40, 40, 48);
const QColor kPaper(252, 252, 250);
const QColor kBlue(38, 96, 190);
const QColor kGreen(40, 160, 70);
const QColor kRed(210, 50, 40);

// Draws on a 24 x 24 grid at twice the size, for high-density screens.
QIcon Draw(const Painter& paint) {
    // One pixmap of 24 pixels and one of 48 are added, and QIcon picks whichever suits the size it
    // is asked for.
    QIcon icon;
    for (int nScale : {1, 2}) {
        QPixmap pixmap(24 * nScale, 24 * nScale);
        // A new QPixmap holds undefined pixels, so it is cleared to transparent before anything is
        // painted.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scaling the painter by 2 lets the same grid coordinates fill the 48-pixel pixmap, so
        // each painter is written only once.
        painter.scale(nScale, nScale);
        paint(painter);
        // The painter has to be finished with the pixmap before the pixmap is copied into the
        // icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPen Pen(const QColor& colour, qreal width = 1.5) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Sheet(QPainter& p) {
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kPaper);
    // Edges sit on half units, so a 1.2-unit outline at x 3.5 is centred on a pixel column instead
    // of being smeared across two at the 24-pixel size.
    p.drawRect(QRectF(3.5, 4.5, 17, 15));
    // The header band sits inside the border: 3.5 + 0.6 = 4.1 from the left and 17 - 1.2 = 15.8
    // wide.
    p.fillRect(QRectF(4.1, 5.1, 15.8, 3.4), QColor(200, 220, 245));
    p.setPen(Pen(kInk, 0.9));
    // The column lines run the sheet's full height, from 4.5 to 4.5 + 15 = 19.5.
    for (qreal x : {9.0, 14.5})
        p.drawLine(QPointF(x, 4.5), QPointF(x, 19.5));
    for (qreal y : {8.5, 12.2, 15.9})
        p.drawLine(QPointF(3.5, y), QPointF(20.5, y));
    p.setPen(Pen(kGreen, 1.6));
    // The green diagonal crosses the sheet's top right corner.
    p.drawLine(QPointF(16.5, 1.5), QPointF(22.5, 7.5));
}

void Floppy(QPainter& p) {
    QPainterPath body;
    // The outline cuts the top right corner from (17.5, 3.5) down to (20.5, 6.5).
    body.moveTo(4, 3.5);
    body.lineTo(17.5, 3.5);
    body.lineTo(20.5, 6.5);
    body.lineTo(20.5, 20.5);
    body.lineTo(3.5, 20.5);
    body.lineTo(3.5, 3.5);
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kBlue);
    p.drawPath(body);
    p.setBrush(kPaper);
    // A paper shutter with a dark slot is drawn on top, and then a label area near the bottom.
    p.drawRect(QRectF(7, 3.5, 9, 6));
    p.fillRect(QRectF(12.5, 4.5, 2, 4), kInk);
    p.drawRect(QRectF(6.5, 12.5, 11, 8));
    p.setPen(Pen(QColor(150, 150, 150), 0.9));
    p.drawLine(QPointF(8.5, 15), QPointF(15.5, 15));
    p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
}

void Scissors(QPainter& p) {
    p.setPen(Pen(QColor(120, 120, 130), 1.6));
    // The two grey blades cross, and the red handle rings sit under their lower ends.
    p.drawLine(QPointF(7, 2.5), QPointF(15.5, 15));
    p.drawLine(QPointF(17, 2.5), QPointF(8.5, 15));
    p.setPen(Pen(kRed, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7, 18), 3.3, 3.3);
    p.drawEllipse(QPointF(17, 18), 3.3, 3.3);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    // The dark pivot dot is drawn last, near where the blades cross.
    p.drawEllipse(QPointF(12, 9.3), 1.1, 1.1);
}

void Page(QPainter& p, QRectF rect) {
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(rect);
    p.setPen(Pen(QColor(140, 140, 150), 0.9));
    // Ruled lines start 3.5 below the top and repeat every 2.6 while they stay more than 1.5 above
    // the bottom; for Copy's first page (top 2.5, bottom 16.5) that gives lines at 6, 8.6, 11.2
    // and 13.8.
    for (qreal y = rect.top() + 3.5; y < rect.bottom() - 1.5; y += 2.6)
        p.drawLine(QPointF(rect.left() + 2, y), QPointF(rect.right() - 2, y));
}

void Copy(QPainter& p) {
    Page(p, QRectF(3.5, 2.5, 11, 14));
    // The second page is drawn after the first, so it covers the overlapping part of it.
    Page(p, QRectF(9.5, 7.5, 11, 14));
}

void Paste(QPainter& p) {
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(196, 150, 90));
    // The board is drawn first, then its clip and a page over the lower right.
    p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 1.5, 1.5);
    p.setBrush(QColor(170, 170, 175));
    p.drawRoundedRect(QRectF(7, 2.5, 7, 4), 1, 1);
    Page(p, QRectF(10.5, 9.5, 10, 12));
}

void Printer(QPainter& p) {
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kPaper);
    // The paper tray is drawn before the body, and the output sheet with its lines after it, so
    // the body covers the tray's lower part.
    p.drawRect(QRectF(7, 2.5, 10, 7));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(2.5, 9, 19, 8.5), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 14.5, 10, 7));
    p.setPen(Pen(QColor(140, 140, 150), 0.9));
    p.drawLine(QPointF(9, 17), QPointF(15, 17));
    p.drawLine(QPointF(9, 19.3), QPointF(15, 19.3));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(18.5, 11.8), 1, 1);
}

void Badge(QPainter& p, const QColor& colour, const QString& strGlyph) {
    // The border is the fill colour darkened, so one colour argument gives both.
    p.setPen(Pen(colour.darker(130), 1.2));
    p.setBrush(colour);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(15);
    font.setFamily("serif");
    p.setFont(font);
    p.setPen(Qt::white);
    // The text box is centred half a unit below the circle's centre at (12, 12).
    p.drawText(QRectF(2, 2.5, 20, 20), Qt::AlignCenter, strGlyph);
}

void ContextHelp(QPainter& p) {
    QPainterPath arrow;
    // The pointer arrow is closed back to its tip, and the blue question mark goes to its upper
    // right.
    arrow.moveTo(3, 2);
    arrow.lineTo(3, 17);
    arrow.lineTo(6.6, 13.6);
    arrow.lineTo(9.2, 19.5);
    arrow.lineTo(11.6, 18.4);
    arrow.lineTo(9.1, 12.6);
    arrow.lineTo(14, 12.6);
    arrow.closeSubpath();
    p.setPen(Pen(kInk, 1.1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRectF(12, 1, 11, 14), Qt::AlignCenter, "?");
}

void Gate(QPainter& p) {
    QPainterPath body;
    body.moveTo(6, 5);
    body.lineTo(12, 5);
    // The arc runs from 90 degrees clockwise through 180 degrees of the ellipse in (6, 5, 12, 14),
    // so it leaves (12, 5), reaches its rightmost point (18, 12) and ends at (12, 19).
    body.arcTo(QRectF(6, 5, 12, 14), 90, -180);
    body.lineTo(6, 19);
    body.closeSubpath();
    p.setPen(Pen(kInk, 1.3));
    for (qreal y : {8.5, 12.0, 15.5})
        p.drawLine(QPointF(1.5, y), QPointF(6, y));
    // The output line starts at (18, 12), the arc's rightmost point.
    p.drawLine(QPointF(18, 12), QPointF(22.5, 12));
    p.setBrush(QColor(255, 236, 160));
    // The body is drawn after the three input lines, whose ends stop at its left edge.
    p.drawPath(body);
}

void Magnifier(QPainter& p) {
    p.setPen(Pen(kInk, 3.2));
    // The thick handle is drawn before the lens, so the lens covers its inner end.
    p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
    p.setPen(Pen(kInk, 1.6));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QPointF(9.5, 9.5), 6.5, 6.5);
    p.setPen(Pen(Qt::white, 1.2));
    // drawArc takes angles in sixteenths of a degree: a white glint starting at 100 degrees and
    // sweeping 70.
    p.drawArc(QRectF(5.5, 5.5, 8, 8), 100 * 16, 70 * 16);
}

void Lamps(QPainter& p, qreal x, int nLit) {
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(QColor(60, 60, 66));
    p.drawRoundedRect(QRectF(x, 1.5, 7, 21), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    // Five lamps sit from y 4.8 to 4.8 + 4 * 3.6 = 19.2, inside the panel from 1.5 to 22.5; the
    // first nLit are lit.
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i < nLit ? kGreen.lighter(130) : QColor(30, 70, 40));
        p.drawEllipse(QPointF(x + 3.5, 4.8 + i * 3.6), 1.5, 1.5);
    }
}

void LoopController(QPainter& p) {
    Lamps(p, 2.5, 3);
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(QRectF(12.5, 8, 9, 13), 2, 2);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(14.5, 9.5, 5, 5), 1, 1);
}

void LoopViewer(QPainter& p) {
    Lamps(p, 2.5, 2);
    p.setPen(Pen(kInk, 1.3));
    p.setBrush(kPaper);
    QPainterPath eye;
    eye.moveTo(11, 13);
    eye.quadTo(16.5, 6.5, 22, 13);
    eye.quadTo(16.5, 19.5, 11, 13);
    p.drawPath(eye);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(16.5, 13), 2.4, 2.4);
}

// A curved arrow turning back (undo) or, mirrored, going on again (redo).
void TurnArrow(QPainter& p, bool bMirrored) {
    if (bMirrored) {
        // translate then scale(-1, 1) maps x to 24 - x; both follow Draw's scale, so 24 is in grid
        // units at both sizes.
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    QPainterPath bend;
    bend.moveTo(6, 9);
    bend.lineTo(14, 9);
    // The bend turns from (14, 9) round to (14, 19), with both control points at x 22.
    bend.cubicTo(22, 9, 22, 19, 14, 19);
    bend.lineTo(9, 19);
    p.setPen(Pen(kBlue, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bend);
    QPainterPath head;
    // The head's tip at (2.5, 9) lies on the line where the bend starts.
    head.moveTo(2.5, 9);
    head.lineTo(8.5, 4);
    head.lineTo(8.5, 14);
    head.closeSubpath();
    p.setPen(Pen(kBlue, 1.0));
    p.setBrush(kBlue);
    p.drawPath(head);
}

// Two lanes of a timing chart: a band for on, a line for off, and the
// recording dot.
void Recorder(QPainter& p) {
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kGreen);
    // The green band is the first lane's on time and the lines beside it its off time; the second
    // lane repeats this lower down in blue.
    p.drawRect(QRectF(6.5, 4.5, 6, 5));
    p.drawLine(QPointF(1.5, 9.5), QPointF(6.5, 9.5));
    p.drawLine(QPointF(12.5, 9.5), QPointF(15.5, 9.5));
    p.setBrush(kBlue);
    p.drawRect(QRectF(1.5, 13.5, 4, 5));
    p.drawLine(QPointF(5.5, 18.5), QPointF(12.5, 18.5));
    p.setPen(Pen(kInk, 1));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(18.5, 15.5), 4, 4);
}

} // namespace

QIcon CToolbarIcons::ForCommand(int nId) {
    // A new icon is painted on every call; nothing is cached.
    switch (nId) {
    case ID_FILE_NEW:
        return Draw(Sheet);
    case ID_FILE_SAVE:
        return Draw(Floppy);
    case ID_EDIT_CUT:
        return Draw(Scissors);
    case ID_EDIT_COPY:
        return Draw(Copy);
    case ID_EDIT_PASTE:
        return Draw(Paste);
    case ID_EDIT_FIND:
        return Draw(Magnifier);
    case ID_EDIT_UNDO:
        return Draw([](QPainter& p) { TurnArrow(p, false); });
    case ID_EDIT_REDO:
        return Draw([](QPainter& p) { TurnArrow(p, true); });
    case ID_FILE_PRINT:
        return Draw(Printer);
    case ID_APP_ABOUT:
        return Draw([](QPainter& p) { Badge(p, kBlue, "i"); });
    case ID_CONTEXT_HELP:
        return Draw(ContextHelp);
    case ID_BOOLEAN_EDITOR_BUTTON:
        return Draw(Gate);
    case ID_LOOP_CONTROLLER_BUTTON:
        return Draw(LoopController);
    case ID_LOOP_VIEWER_BUTTON:
        return Draw(LoopViewer);
    case ID_RECORDER_BUTTON:
        return Draw(Recorder);
    // Any other id gets a null QIcon.
    default:
        return {};
    }
}

QIcon CToolbarIcons::ProgramIcon() { return CProgramIcon::Icon(); }

QIcon CToolbarIcons::TipBulb() {
    return Draw([](QPainter& p) {
        // The glass is four cubic curves closed at the bottom; the filament lines, the base with
        // its threads and the tip are drawn over it in that order.
        QPainterPath glass;
        glass.moveTo(9, 15.5);
        glass.cubicTo(9, 12.5, 5, 11, 5, 7.8);
        glass.cubicTo(5, 3.8, 8.2, 1.5, 12, 1.5);
        glass.cubicTo(15.8, 1.5, 19, 3.8, 19, 7.8);
        glass.cubicTo(19, 11, 15, 12.5, 15, 15.5);
        glass.closeSubpath();
        p.setPen(Pen(QColor(150, 110, 0), 1.1));
        p.setBrush(QColor(255, 225, 90));
        p.drawPath(glass);
        p.setPen(Pen(QColor(200, 140, 0), 0.9));
        p.drawLine(QPointF(10.5, 15), QPointF(11.3, 9.5));
        p.drawLine(QPointF(13.5, 15), QPointF(12.7, 9.5));
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(QColor(170, 170, 175));
        p.drawRoundedRect(QRectF(8.8, 15.5, 6.4, 5), 1, 1);
        p.drawLine(QPointF(8.8, 17.2), QPointF(15.2, 17.2));
        p.drawLine(QPointF(8.8, 18.9), QPointF(15.2, 18.9));
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(10.5, 20.5, 3, 1.8), 0.8, 0.8);
    });
}
