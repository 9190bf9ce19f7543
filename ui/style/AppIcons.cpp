/*
 * Draws the command pictures in code instead of loading image files. Each AppIconKind is drawn
 * with vector shapes in a 16 × 16 unit square. PaintedIconEngine paints that square onto a
 * transparent image of the requested size, scaled and centred, and passes the disabled and
 * selected modes to the style for shading. AppIcon wraps a new engine in a QIcon.
 */
#include "AppIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

namespace {

// Colours of the pictures; a disabled picture is drawn from the same shapes by the style.
const QColor kInk(0x2d, 0x4a, 0x66);
const QColor kAccent(0x4f, 0x86, 0xb8);
const QColor kLight(0xd6, 0xe5, 0xf2);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kFolder(0xd9, 0xb4, 0x5a);
const QColor kFolderLight(0xf0, 0xd4, 0x8a);
const QColor kCurve(0xc0, 0x39, 0x2b);

// The round caps and joins keep short strokes from looking clipped at small sizes.
QPen inkPen(qreal width = 1.0) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawPage(QPainter& p, const QRectF& r) {
    const qreal fold = r.width() * 0.35;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(inkPen());
    p.setBrush(kPaper);
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(kLight);
    p.drawPath(corner);
}

// The title strip is inset by half a unit so that it sits inside the outline, which is one unit
// wide, and it is 2 units high.
void drawWindow(QPainter& p, const QRectF& r) {
    p.setPen(inkPen());
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1.0, 2.0));
}

// A rising curve from the bottom left to the top right of the rectangle, in the curve colour.
void drawCurve(QPainter& p, const QRectF& r) {
    QPainterPath curve;
    curve.moveTo(r.left(), r.bottom());
    curve.cubicTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.1, r.left() + r.width() * 0.6, r.top(),
                  r.right(), r.top());
    p.setPen(QPen(kCurve, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}

// The lines run from top to bottom edge, spaced evenly. With a height of 3 and a count of 3 the
// step is 1.5, giving lines at the top, the middle and the bottom. qMax keeps a count of 1 from
// dividing by zero, and a count of 0 draws nothing.
void drawLines(QPainter& p, const QRectF& r, int count) {
    p.setPen(QPen(kAccent, 1.0));
    const qreal step = r.height() / qMax(1, count - 1);
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(r.left(), r.top() + i * step), QPointF(r.right(), r.top() + i * step));
}

// The paper is drawn first, so the printer body, drawn afterwards, covers its lower edge; the
// output tray is drawn last, in front of the body.
void drawPrinter(QPainter& p, bool graph) {
    p.setPen(inkPen());
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 1, 8, 6));
    if (graph)
        drawCurve(p, QRectF(5.5, 2.5, 5, 3.5));
    else
        drawLines(p, QRectF(5.5, 3, 5, 3), 3);
    p.setPen(inkPen());
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(1, 6.5, 14, 6), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 10.5, 8, 4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kLight);
    p.drawEllipse(QPointF(12.8, 8.5), 0.8, 0.8);
}

// The handle is drawn before the lens so that the lens covers the handle's inner end; the lens
// fill is partly transparent (alpha 200), so the page still shows through it.
void drawPreview(QPainter& p, bool graph) {
    drawPage(p, QRectF(1.5, 0.5, 10, 13));
    if (graph)
        drawCurve(p, QRectF(3, 4, 6.5, 5));
    else
        drawLines(p, QRectF(3, 4, 6, 6), 4);
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.2, 12.2), QPointF(15, 15));
    p.setPen(inkPen(1.2));
    p.setBrush(QColor(0xd6, 0xe5, 0xf2, 200));
    p.drawEllipse(QPointF(10.5, 10.5), 2.8, 2.8);
}

void drawProgram(QPainter& p) {
    // A basin of water with rising bubbles and the oxygen curve climbing towards saturation.
    QLinearGradient water(0, 2, 0, 15);
    // The gradient runs vertically from y 2 (light) to y 15 (dark), so the basin darkens towards
    // the bottom.
    water.setColorAt(0, QColor(0x8f, 0xbf, 0xe6));
    water.setColorAt(1, QColor(0x2f, 0x64, 0x96));
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(water);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.6));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(3.5, 12), 1.0, 1.0);
    p.drawEllipse(QPointF(5, 9), 0.7, 0.7);
    p.drawEllipse(QPointF(3, 6.5), 0.55, 0.55);
    QPainterPath curve;
    curve.moveTo(6.5, 13.5);
    curve.cubicTo(8, 6, 10.5, 4.2, 14, 3.8);
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(QPen(QColor(255, 255, 255, 150), 0.6, Qt::DashLine));
    p.drawLine(QPointF(6.5, 3.2), QPointF(14.5, 3.2));
}

// Draws one picture in a 16 × 16 unit square.
void drawIcon(QPainter& p, AppIconKind kind) {
    // Every kind of the enum has a case here; a kind without one would leave the image
    // transparent.
    switch (kind) {
        case AppIconKind::Program:
            drawProgram(p);
            break;
        case AppIconKind::FileNew:
            drawPage(p, QRectF(3, 1, 10, 14));
            p.setPen(QPen(kAccent, 1.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 7), QPointF(8, 12));
            p.drawLine(QPointF(5.5, 9.5), QPointF(10.5, 9.5));
            break;
        case AppIconKind::FileOpen: {
            p.setPen(inkPen());
            p.setBrush(kFolder);
            QPainterPath back;
            back.moveTo(1, 3.5);
            back.lineTo(5.5, 3.5);
            back.lineTo(7, 5);
            back.lineTo(13.5, 5);
            back.lineTo(13.5, 13.5);
            back.lineTo(1, 13.5);
            back.closeSubpath();
            p.drawPath(back);
            p.setBrush(kFolderLight);
            // The front face is shifted right at its top edge, which makes the folder look open.
            const QPointF front[] = {{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1, 13.5}};
            p.drawPolygon(front, 4);
            break;
        }
        case AppIconKind::FileSave:
            p.setPen(inkPen());
            p.setBrush(kAccent);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 1.5, 8, 5));
            p.setBrush(kLight);
            p.drawRect(QRectF(4.5, 9.5, 7, 5));
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawRect(QRectF(9.5, 2.5, 1.5, 3));
            break;
        case AppIconKind::EditCut:
            p.setPen(inkPen(1.3));
            p.drawLine(QPointF(6.3, 10.2), QPointF(11.5, 1.5));
            p.drawLine(QPointF(9.7, 10.2), QPointF(4.5, 1.5));
            p.setPen(inkPen(1.2));
            p.setBrush(kLight);
            p.drawEllipse(QPointF(5, 12.5), 2.2, 2.2);
            p.drawEllipse(QPointF(11, 12.5), 2.2, 2.2);
            break;
        case AppIconKind::EditCopy:
            drawPage(p, QRectF(1.5, 1, 8.5, 10.5));
            drawPage(p, QRectF(6, 4.5, 8.5, 10.5));
            break;
        case AppIconKind::EditPaste:
            p.setPen(inkPen());
            p.setBrush(kFolder);
            p.drawRoundedRect(QRectF(2, 2.5, 10, 12.5), 1, 1);
            p.setBrush(kLight);
            p.drawRoundedRect(QRectF(4.5, 1, 5, 3), 0.8, 0.8);
            drawPage(p, QRectF(7, 6, 7.5, 9.5));
            break;
        case AppIconKind::WindowCascade:
            drawWindow(p, QRectF(1, 1, 9, 7));
            drawWindow(p, QRectF(3.5, 4, 9, 7));
            drawWindow(p, QRectF(6, 7.5, 9, 7));
            break;
        case AppIconKind::WindowTileHorizontal:
            drawWindow(p, QRectF(1, 1, 14, 6.5));
            drawWindow(p, QRectF(1, 8.5, 14, 6.5));
            break;
        case AppIconKind::WindowTileVertical:
            drawWindow(p, QRectF(1, 1, 6.5, 14));
            drawWindow(p, QRectF(8.5, 1, 6.5, 14));
            break;
        case AppIconKind::PrintGraph:
            drawPrinter(p, true);
            break;
        case AppIconKind::PrintList:
            drawPrinter(p, false);
            break;
        case AppIconKind::PreviewGraph:
            drawPreview(p, true);
            break;
        case AppIconKind::PreviewList:
            drawPreview(p, false);
            break;
    }
}

// Draws at whatever size is asked for, so one icon serves menus, toolbars and high-density
// screens.
class PaintedIconEngine : public QIconEngine {
  public:
    explicit PaintedIconEngine(AppIconKind kind) : FKind(kind) {}

    // Painting goes through pixmap, so both paths share the drawing and the mode handling.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // Fits the square into the shorter side and centres it. For example, at 24 × 16 the
            // side is 16, the shift is 4 on x and 0 on y, and the scale is 1.
            const qreal side = qMin(size.width(), size.height());
            p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
            p.scale(side / 16.0, side / 16.0);
            drawIcon(p, FKind);
        }
        QPixmap pix = QPixmap::fromImage(image);
        // Only the Disabled and Selected modes are passed through the style with the application's
        // palette; Normal and Active return the picture as it was drawn.
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pix = QApplication::style()->generatedIconPixmap(mode, pix, &option);
        }
        return pix;
    }

    // Any size is served as it was asked for, since the picture is drawn afresh each time.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // QIcon copies need their own engine, so clone makes a new one for the same kind.
    QIconEngine* clone() const override { return new PaintedIconEngine(FKind); }

  private:
    AppIconKind FKind;
};

}  // namespace

// QIcon takes ownership of the engine and deletes it.
QIcon AppIcon(AppIconKind kind) {
    return QIcon(new PaintedIconEngine(kind));
}
