#include "platform/linux/floating_surface.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace pelm::linux_desktop {
namespace {

// Fades the last few points inside each cut edge of a window cut down to a part of itself, which would
// otherwise show a glow ending at a straight edge; `cut` says which edges are cut.
void featherEdges(QPainter& painter, const QRect& r, CutEdges cut, double scale) {
    const int feather = static_cast<int>(std::lround(5 * scale));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    auto fade = [&](QRect band, QPointF clear, QPointF opaque) {
        QLinearGradient g(clear, opaque);
        g.setColorAt(0, QColor(0, 0, 0, 0));
        g.setColorAt(1, QColor(0, 0, 0, 255));
        painter.fillRect(band, g);
    };
    const double x0 = r.left(), x1 = r.left() + r.width(), y0 = r.top(), y1 = r.top() + r.height();
    if (cut.left) fade(QRect(r.left(), r.top(), feather, r.height()), {x0, 0}, {x0 + feather, 0});
    if (cut.right) fade(QRect(int(x1) - feather, r.top(), feather, r.height()), {x1, 0}, {x1 - feather, 0});
    if (cut.top) fade(QRect(r.left(), r.top(), r.width(), feather), {0, y0}, {0, y0 + feather});
    if (cut.bottom) fade(QRect(r.left(), int(y1) - feather, r.width(), feather), {0, y1}, {0, y1 - feather});
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// What a compositor that passes over the window's opacity, or a cut-down window, needs of a hosted
// widget's own painting: its pixels faded, and its cut edges feathered.
class WindowLook final : public QGraphicsEffect {
  public:
    double alpha = 1;
    CutEdges cut;
    // The window's part that shows, in device pixels of the window.
    QRect shown;

  protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (source.isNull()) return;
        const double ratio = source.devicePixelRatio();
        // Worked in pixels: the feather lies on the shown part's edges, wherever the source begins.
        QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(1);
        QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        {
            QPainter p(&out);
            p.setOpacity(alpha);
            p.drawImage(0, 0, image);
            p.setOpacity(1);
            featherEdges(p, shown.translated(-offset), cut, ratio);
        }
        out.setDevicePixelRatio(ratio);
        const QTransform was = painter->worldTransform();
        painter->setWorldTransform(QTransform());
        painter->drawImage(offset, out);
        painter->setWorldTransform(was);
    }
};

// Past the window manager: it neither moves the window nor gives it the keyboard, nor ties it to one
// workspace.
constexpr Qt::WindowFlags kFlags = Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                                   Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;

}  // namespace

FloatingSurface::FloatingSurface() : QWidget(nullptr, kFlags) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void FloatingSurface::placeContent() {
    if (content) content->setGeometry(QRect(-offset, wholeSize.isValid() ? wholeSize : size()));
    updateLook();
}

CutEdges FloatingSurface::cutEdges() const {
    if (!wholeSize.isValid()) return {};
    return {offset.x() > 0, offset.x() + width() < wholeSize.width(), offset.y() > 0,
            offset.y() + height() < wholeSize.height()};
}

void FloatingSurface::updateLook() {
    if (!content) return;
    const CutEdges cut = cutEdges();
    auto* look = dynamic_cast<WindowLook*>(content->graphicsEffect());
    if (paintedAlpha >= 1 && !cut.any()) {
        if (look) content->setGraphicsEffect(nullptr);
        return;
    }
    if (!look) {
        look = new WindowLook;
        content->setGraphicsEffect(look);
    }
    const double ratio = devicePixelRatioF();
    const QRect shown(0, 0, static_cast<int>(std::lround(width() * ratio)),
                      static_cast<int>(std::lround(height() * ratio)));
    if (look->alpha == paintedAlpha && look->cut == cut && look->shown == shown) return;
    look->alpha = paintedAlpha;
    look->cut = cut;
    look->shown = shown;
    look->update();
}

void FloatingSurface::paintEvent(QPaintEvent*) {
    if (!paint) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(paintedAlpha);
    painter.translate(-offset);
    paint(painter);
    painter.resetTransform();
    painter.setOpacity(1);
    featherEdges(painter, rect(), cutEdges(), 1);
}

bool FloatingSurface::event(QEvent* event) {
    const bool taken = QWidget::event(event);
    // The window's new picture has gone to the display by now.
    if (event->type() == QEvent::UpdateRequest && onPicture) onPicture();
    return taken;
}

}  // namespace pelm::linux_desktop
