#include "controls/LampColumn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace {

const int kValueMask = (1 << CLampColumn::kLamps) - 1;
const QColor kPanel(24, 24, 24);
// Every lamp's edge, lit or dark: light grey on the panel is about 6.8 to 1,
// whatever the loop's colour.
const QColor kLampEdge(160, 160, 160);
const QColor kDarkInside(34, 34, 34);
// White on the dark panel: the ring and the square stand out whatever the
// loop's colour.
const QColor kFocusRing(255, 255, 255);
const QColor kSelection(255, 255, 255);
const qreal kFocusRingScale = 1.22;

QColor Mixed(const QColor& one, const QColor& other, qreal dOther) {
    return QColor::fromRgbF(
        static_cast<float>(one.redF() * (1 - dOther) + other.redF() * dOther),
        static_cast<float>(one.greenF() * (1 - dOther) + other.greenF() * dOther),
        static_cast<float>(one.blueF() * (1 - dOther) + other.blueF() * dOther));
}

} // namespace

CLampColumn::CLampColumn(QWidget* pParent) : QWidget(pParent) {
    // The painting covers every pixel, so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

CLampColumn::~CLampColumn() = default;

void CLampColumn::SetValue(int32_t nValue) { ChangeMask(m_nValue, nValue); }

void CLampColumn::SetUnknown(int32_t nUnknown) { ChangeMask(m_nUnknown, nUnknown); }

void CLampColumn::SetForced(int32_t nForced) { ChangeMask(m_nForced, nForced); }

void CLampColumn::ChangeMask(int32_t& nMask, int32_t nValue) {
    nValue &= kValueMask;
    if (nValue == nMask)
        return;
    const int32_t nChanged = nValue ^ nMask;
    nMask = nValue;
    update();
    emit LampsChanged(nChanged);
}

void CLampColumn::SetStyleOnColor(uint32_t nColorRef) {
    nColorRef &= 0xFFFFFF;
    if (nColorRef == m_nOnColor)
        return;
    m_nOnColor = nColorRef;
    update();
}

void CLampColumn::SetFocusLamp(int nLamp) {
    nLamp = nLamp >= 0 && nLamp < kLamps ? nLamp : -1;
    if (nLamp == m_nFocusLamp)
        return;
    m_nFocusLamp = nLamp;
    update();
}

void CLampColumn::SetSelectedLamp(int nLamp) {
    nLamp = nLamp >= 0 && nLamp < kLamps ? nLamp : -1;
    if (nLamp == m_nSelectedLamp)
        return;
    m_nSelectedLamp = nLamp;
    update();
}

QColor CLampColumn::OnColour() const {
    return QColor(static_cast<int>(m_nOnColor & 0xFF), static_cast<int>(m_nOnColor >> 8 & 0xFF),
                  static_cast<int>(m_nOnColor >> 16 & 0xFF));
}

short CLampColumn::LampAt(int nY) const {
    const int nHeight = std::max(1, height());
    return static_cast<short>(std::clamp(nY * kLamps / nHeight, 0, kLamps - 1));
}

QRect CLampColumn::LampRect(int nLamp) const {
    const qreal dRow = height() / qreal(kLamps);
    const qreal dSide = std::min<qreal>(width(), dRow);
    return QRectF(QPointF((width() - dSide) / 2, dRow * nLamp + (dRow - dSide) / 2),
                  QSizeF(dSide, dSide))
        .toRect();
}

QSize CLampColumn::sizeHint() const { return {18, 180}; }

QSize CLampColumn::minimumSizeHint() const { return {10, 100}; }

// Each lamp sits centred in its tenth of the height, so the lamps line up
// with rows of ten equal labels beside the column whatever the size.
void CLampColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kPanel);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal dRow = height() / qreal(kLamps);
    const qreal dRadius = std::min<qreal>(width(), dRow) * 0.39;
    for (int nLamp = 0; nLamp < kLamps; ++nLamp) {
        const QPointF centre(width() / 2.0, dRow * (nLamp + 0.5));
        PaintLamp(painter, nLamp, centre, dRadius);
        if (nLamp == m_nFocusLamp)
            PaintFocusRing(painter, centre, dRadius);
    }
    PaintSelection(painter);
}

// The marks leave the fill alone, so on and off read under them: a lamp
// whose state is not known has a broken edge, a forced one is a diamond.
QPainterPath CLampColumn::LampShape(int nLamp, QPointF centre, qreal dRadius) const {
    QPainterPath shape;
    if (!IsForced(nLamp) || IsUnknown(nLamp)) {
        shape.addEllipse(centre, dRadius, dRadius);
        return shape;
    }
    // A diamond as wide as the disc looks smaller; a little more fills the
    // same room.
    const qreal dTip = dRadius * 1.18;
    shape.moveTo(centre + QPointF(0, -dTip));
    shape.lineTo(centre + QPointF(dTip, 0));
    shape.lineTo(centre + QPointF(0, dTip));
    shape.lineTo(centre + QPointF(-dTip, 0));
    shape.closeSubpath();
    return shape;
}

// A lit lamp is filled, glowing white at its heart, so even the Blue loop's
// dark blue reads as filled; a dark lamp is an empty ring.
void CLampColumn::PaintLamp(QPainter& painter, int nLamp, QPointF centre, qreal dRadius) const {
    const qreal dEdge = std::max<qreal>(1.5, dRadius * 0.24);
    const qreal dInner = dRadius - dEdge / 2;
    QPen edge(kLampEdge, dEdge);
    if (IsUnknown(nLamp))
        edge.setDashPattern({1.0, 2.0});
    painter.setPen(edge);
    if (IsLit(nLamp)) {
        const QColor on = OnColour();
        QRadialGradient glow(centre, dInner);
        glow.setColorAt(0, Mixed(on, Qt::white, 0.7));
        glow.setColorAt(0.55, on);
        glow.setColorAt(1, on.darker(130));
        painter.setBrush(glow);
    } else {
        painter.setBrush(kDarkInside);
    }
    painter.drawPath(LampShape(nLamp, centre, dInner));
}

void CLampColumn::PaintSelection(QPainter& painter) const {
    if (m_nSelectedLamp < 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kSelection, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(LampRect(m_nSelectedLamp).adjusted(0, 0, -1, -1));
    painter.restore();
}

void CLampColumn::PaintFocusRing(QPainter& painter, QPointF centre, qreal dRadius) const {
    const qreal dRing = dRadius * kFocusRingScale;
    painter.save();
    painter.setPen(QPen(kFocusRing, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, dRing, dRing);
    painter.restore();
}

void CLampColumn::Press(QMouseEvent* pEvent) {
    m_nLEDIndex = LampAt(qRound(pEvent->position().y()));
}

void CLampColumn::mousePressEvent(QMouseEvent* pEvent) {
    Press(pEvent);
    m_bPressed = true;
    emit MouseDown(static_cast<short>(pEvent->button()),
                   static_cast<short>(pEvent->modifiers() >> 25), qRound(pEvent->position().x()),
                   qRound(pEvent->position().y()));
}

void CLampColumn::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (!m_bPressed)
        return;
    m_bPressed = false;
    if (rect().contains(pEvent->position().toPoint()))
        emit Click();
}

void CLampColumn::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    Press(pEvent);
    m_bPressed = false;
    emit DblClick();
}
