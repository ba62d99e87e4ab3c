// The yardstick for the light's launch, memory and idle cost: a bare translucent Qt window with the same
// flags as the light's, painting one round shape and nothing else. With "--measure-launch" it prints when
// its first frame began painting, in the light's own words, and ends; otherwise it stays until killed.

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <clocale>
#include <cstdio>

namespace {

class BareWindow : public QWidget {
  public:
    explicit BareWindow(bool quitAfterFirstFrame)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
          quitAfterFirstFrame_(quitAfterFirstFrame) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(QStringLiteral("Bare window"));
        setGeometry(700, 30, 200, 320);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!painted_) {
            painted_ = true;
            const auto since = std::chrono::system_clock::now().time_since_epoch();
            std::printf("Bare window: first frame at %.6f s\n", std::chrono::duration<double>(since).count());
            std::fflush(stdout);
            if (quitAfterFirstFrame_) QApplication::quit();
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(250, 220, 140));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(50, 170, 100, 100));
    }

  private:
    const bool quitAfterFirstFrame_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Qt gives the process the user's locale; the printed figures keep the point.
    std::setlocale(LC_NUMERIC, "C");
    BareWindow window(application.arguments().contains(QStringLiteral("--measure-launch")));
    window.show();
    return application.exec();
}
