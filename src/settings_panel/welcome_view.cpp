/*
 * Builds the welcome's content and keeps one highlight state for all its cards. The cards store
 * none themselves: they write focus and pointer changes into the view's shared values and repaint
 * whenever one of those changes. A pick runs from the card through the view to the `choose`
 * callback, while arrows, Return, Space and Escape pass through `cardKey`, where the first key
 * press may only reveal the highlight. The rest draws the same view and a sheet of icons into PNG
 * files, in light and then in dark mode.
 */
#include "settings_panel/welcome_view.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include "platform/appearance_mode.h"
#include "platform/atomic_file.h"
#include "platform/workspace.h"
#include "store/web_addresses.h"
#include "ui/icon_shapes.h"
#include "ui/layout.h"
#include "ui/rings.h"
#include "ui/rounded.h"
#include "ui/symbols.h"

namespace pelm {
namespace {

struct WelcomeFonts {
    PanelFont title{45, 46, FontWeight::semibold};
    PanelFont maker{16, 17, FontWeight::regular};
    PanelFont question{14, 15, FontWeight::medium};
    PanelFont cardTitle{13, 14, FontWeight::medium};
    PanelFont small{9.5, 10.5, FontWeight::regular};

    // The fonts are built on the first call and then kept, so none is made during static
    // initialisation, before the application object exists.
    static const WelcomeFonts& shared() {
        static const WelcomeFonts fonts;
        return fonts;
    }
};

// The cards' room around their title, so a wrapped title never touches the edge.
constexpr double titleInset = 12;

std::optional<Symbol> symbolOf(WelcomeChoice choice) {
    switch (choice) {
        case WelcomeChoice::darkLight:
            return Symbol::halfCircle;
        case WelcomeChoice::music:
            return Symbol::playPauseFilled;
        case WelcomeChoice::fidget:
            return Symbol::handTap;
        case WelcomeChoice::coffee:
            // None tells `paintEvent` to stroke the outline from `coffeeIconPath` instead of
            // drawing a symbol.
            return std::nullopt;
    }
    return std::nullopt;
}

void strokeOutline(QPainter& painter, const QPainterPath& path, QColor colour, double width) {
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.strokePath(path, pen);
}

void openMakerSiteFromWelcome() {
    const QUrl& url = web::makerSiteURLFromWelcome();
    Workspace::shared().openDefault(url.toString(), [](const std::optional<QString>&) {});
}

}  // namespace

// The card keeps a reference to the view, so it must not outlive it. All cards watch the same
// three values, so a highlight that moves redraws both the card that gains it and the card that
// loses it.
WelcomeCard::WelcomeCard(WelcomeView& view, WelcomeChoice choice, QWidget* parent)
    : KitButton(view.kit(), parent), view_(view), choice_(choice) {
    setAccessibleName(welcomeChoiceTitle(choice));
    setAccessibleDescription(welcomeChoiceHint(choice));
    setAction([this] { view_.pick(choice_); });
    const auto repaint = [this] { update(); };
    view_.focused.onChange(this, repaint);
    view_.hovered.onChange(this, repaint);
    view_.keyboardUsed.onChange(this, repaint);
}

bool WelcomeCard::isActive() const {
    // Focus counts only once the keyboard has been used, which keeps the card focused at opening
    // plain. Hover counts regardless, so two cards can be active together: one under the pointer,
    // another with the keyboard.
    return (view_.keyboardUsed() && view_.focused() == choice_) || view_.hovered() == choice_;
}

QSize WelcomeCard::sizeHint() const {
    const int pixels = int(std::lround(px(side)));
    return {pixels, pixels};
}

void WelcomeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PanelColours& c = colours();
    const WelcomeFonts& fonts = WelcomeFonts::shared();
    const QRectF box(rect());
    const bool active = isActive();
    painter.fillPath(roundedRect(box, px(18)), active ? c.accentWash : c.faintFill);
    if (active) strokeInside(painter, box, px(18), c.accent, px(2));

    // The icon over the title, centred in the card as one column.
    const QString title = welcomeChoiceTitle(choice_);
    const QFont titleFont = fonts.cardTitle.at(kit().scale()());
    const double textWidth = box.width() - 2 * px(titleInset);
    // The title is measured and drawn with the same flags and width, so its lines wrap alike both
    // times and the measured height fits.
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    // The height of 1e4 is just ample room: the result is the height the wrapped title really
    // needs.
    const QRectF titleSize =
        QFontMetricsF(titleFont).boundingRect(QRectF(0, 0, textWidth, 1e4), flags, title);
    const double iconHeight = px(56);
    // Centres icon, gap and title as one block. At one pixel a point, a card of 170 with a title
    // 16 high has a column of 56 + 14 + 16 = 86, so the icon's area starts at 85 - 43 = 42 and the
    // title at 42 + 56 + 14 = 112.
    const double top = std::round(box.center().y() - (iconHeight + px(14) + titleSize.height()) / 2);
    const QRectF iconArea(box.left(), top, box.width(), iconHeight);
    if (const auto symbol = symbolOf(choice_)) {
        drawSymbol(painter, *symbol, iconArea.center(), px(46), c.strongText);
    } else {
        QRectF cup(0, 0, px(54), px(54));
        cup.moveCenter(iconArea.center());
        strokeOutline(painter, coffeeIconPath(cup, CoffeeParts::whole), c.strongText, px(3.2));
    }
    const QRectF titleRect(box.left() + px(titleInset), iconArea.bottom() + px(14), textWidth,
                           titleSize.height());
    painter.setFont(titleFont);
    painter.setPen(c.strongText);
    painter.drawText(titleRect, flags, title);
}

void WelcomeCard::keyPressEvent(QKeyEvent* event) {
    // The view sees the key first. Return and Space therefore never reach the button's own
    // handling, which knows nothing of the press that only reveals the highlight; Tab and other
    // keys do go on to it.
    if (!view_.cardKey(choice_, event)) KitButton::keyPressEvent(event);
}

void WelcomeCard::enterEvent(QEnterEvent* event) {
    view_.hovered.set(choice_);
    KitButton::enterEvent(event);
}

void WelcomeCard::leaveEvent(QEvent* event) {
    // The pointer may already be over the neighbour, which took the hover.
    if (view_.hovered() == choice_) view_.hovered.set(std::nullopt);
    KitButton::leaveEvent(event);
}

void WelcomeCard::focusInEvent(QFocusEvent* event) {
    view_.focused.set(choice_);
    KitButton::focusInEvent(event);
}

void WelcomeCard::focusOutEvent(QFocusEvent* event) {
    // The window giving up the keyboard leaves the focus where it was for its return.
    if (event->reason() != Qt::ActiveWindowFocusReason && view_.focused() == choice_)
        view_.focused.set(std::nullopt);
    KitButton::focusOutEvent(event);
}

// Members are constructed in the order the class declares them, so `keyboardUsed` and `scale_`
// must stay above `kit_`, which is built from both.
WelcomeView::WelcomeView(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), kit_(scale_, keyboardUsed) {
    using namespace layout;
    const WelcomeFonts& fonts = WelcomeFonts::shared();
    std::vector<Item> cards;
    cards.reserve(allWelcomeChoices.size());
    for (const WelcomeChoice choice : allWelcomeChoices) {
        cards.push_back(Widget([this, choice](const KitContext&, QWidget* host) -> QWidget* {
            auto* card = new WelcomeCard(*this, choice, host);
            // `card` dereferences this slot without a check, so each card must have been made
            // before `showEvent` or `moveFocus` asks for it.
            cards_[std::size_t(rawValue(choice))] = card;
            return card;
        }));
    }
    // Starts with the words the link shows, then adds where it leads, since the visible text does
    // not say that a browser opens.
    const QString makerName = QStringLiteral("by Brindle Works, opens ") +
                              QString::fromLatin1(web::makerHost) + QStringLiteral(" in your browser");
    // clang-format off
    content_ = build(
        Column{spacing(0),
            Stretch{},
            Text(QStringLiteral("Pelmlight")).font(fonts.title).heading().centred(),
            Space{2},
            Link(QStringLiteral("by Brindle Works"), openMakerSiteFromWelcome)
                .font(fonts.maker).plain().accessibleName(makerName).align(Qt::AlignHCenter),
            Space{22},
            Text(QStringLiteral("What will you use Pelm for?")).font(fonts.question).centred(),
            Space{22},
            Row{spacing(20), Group(std::move(cards))}.align(Qt::AlignHCenter),
            Stretch{},
        }.expands(),
        kit_, this);
    // clang-format on

    auto* guide = new LinkButton(kit_, QStringLiteral("How to use"), fonts.small, Ink::soft, this);
    guide->setUnderlined(true);
    guide->setAccessibleName(QStringLiteral("How to use"));
    guide->setAccessibleDescription(QStringLiteral("Opens the short guide"));
    guide->setAction([this] {
        if (callbacks_.showGuide) callbacks_.showGuide();
    });
    // The link is a child of the view and not part of the column, so `resizeEvent` has to place
    // it.
    guideLink_ = guide;

    // Tab reaches the links and cards as anywhere; it counts as the keyboard in use.
    for (QWidget* child : findChildren<QWidget*>()) {
        // This must come after the content and the guide's link are built: `findChildren` returns
        // only widgets that exist now, and Tab pressed in one added later would go unnoticed.
        if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
    }
    RingLayer::install(this, kit_);
    // `resizeEvent` uses `content_` and `guideLink_` unchecked, so both are set before the view is
    // given a size.
    resize(int(designedWidth), int(designedHeight));
}

bool WelcomeView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only takes note of Tab. The event is passed on, so the focus still moves in the usual
        // way.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) keyboardUsed.set(true);
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true for the keys it has dealt with, including presses that change nothing. After
// opening, the first Right only shows the highlight on Dark / Light change; the second moves it to
// the music card.
bool WelcomeView::cardKey(WelcomeChoice choice, QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            // The old value of `keyboardUsed` decides whether the focus moves, so it is set
            // afterwards. Set first, it would make the revealing press move the highlight as well.
            if (keyboardUsed()) moveFocus(event->key() == Qt::Key_Left ? -1 : 1);
            keyboardUsed.set(true);
            event->accept();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            // Repeats of a held key are swallowed. Otherwise holding Return would reveal the
            // highlight with the first press and pick the card with the next repeat.
            if (event->isAutoRepeat()) return true;
            if (keyboardUsed())
                pick(choice);
            else
                keyboardUsed.set(true);
            return true;
        case Qt::Key_Escape:
            event->accept();
            if (callbacks_.close) callbacks_.close();
            return true;
        default:
            return false;
    }
}

void WelcomeView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Handles keys that no child has taken. Return and Space are left out, since they pick the
    // card passed in and nothing here says that card has the keyboard. For the three keys listed
    // `cardKey` does not read its choice, so the fallback is harmless when no card is focused.
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Escape) {
        cardKey(focused().value_or(WelcomeChoice::darkLight), event);
        return;
    }
    QWidget::keyPressEvent(event);
}

void WelcomeView::moveFocus(int step) {
    const int count = int(allWelcomeChoices.size());
    const int at = focused() ? rawValue(*focused()) : 0;
    // Adding `count` keeps the left side from going negative, and the focus wraps at both ends:
    // Left from 0 gives (0 - 1 + 4) % 4 = 3, and Right from 3 gives 8 % 4 = 0. With no card
    // focused the count starts at 0, so Right leads to 1.
    const WelcomeChoice next = allWelcomeChoices[std::size_t((at + step + count) % count)];
    card(next).setFocus(Qt::OtherFocusReason);
    // Set here as well as in `focusInEvent`, because Qt sends no focus event while the window is
    // inactive and the highlight has to move all the same.
    focused.set(next);
}

void WelcomeView::pick(WelcomeChoice choice) {
    if (callbacks_.choose) callbacks_.choose(choice);
}

void WelcomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (focusedOnce_) return;
    // Only the first show chooses a card; when the view is hidden and shown again, the focus stays
    // where the user left it.
    focusedOnce_ = true;
    card(WelcomeChoice::darkLight).setFocus(Qt::OtherFocusReason);
    // The window may not have the keyboard yet, so the shared value is set without waiting for a
    // focus event.
    focused.set(WelcomeChoice::darkLight);
}

void WelcomeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    content_->setGeometry(rect());
    // The guide's link sits in the lower right corner, 14 points in.
    const QSize link = guideLink_->sizeHint();
    const int inset = int(std::lround(kit_.px(14)));
    // At one pixel a point, a link 60 by 12 in a view of 820 by 440 goes to x = 820 - 14 - 60 =
    // 746 and y = 440 - 14 - 12 = 414.
    guideLink_->setGeometry(width() - inset - link.width(), height() - inset - link.height(), link.width(),
                            link.height());
}

bool writeViewPNG(QWidget& view, const QString& path, double scale) {
    // A widget never shown has no layout yet: it is shown where no screen sees it.
    const bool wasShown = view.isVisible();
    if (!wasShown) {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
    }
    // Layout requests wait in the event queue. They are delivered now, so the picture shows the
    // widgets in their final places even if no event loop runs before the drawing.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A view of 820 by 440 at scale 2 gives 1640 by 880 pixels. An empty size skips the drawing,
    // and the function returns false.
    const QSize pixels(int(std::lround(view.width() * scale)), int(std::lround(view.height() * scale)));
    bool written = false;
    if (!pixels.isEmpty()) {
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        if (!picture.isNull()) {
            // Must precede `render`: with the ratio set, the view paints in its own units and
            // fills all the pixels instead of one corner.
            picture.setDevicePixelRatio(scale);
            picture.fill(Qt::transparent);
            view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
            // `writePNGAtomically` returns something that tests true when it fails, hence the
            // negation.
            written = !writePNGAtomically(picture, path);
        }
    }
    if (!wasShown) view.hide();
    return written;
}

namespace {

// A plain backing of one grey under the view, as a picture of the window shows it.
class RenderBacking : public QWidget {
  public:
    // One level from 0 for black to 1 for white, used for red, green and blue alike.
    RenderBacking(float white) : white_(white) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor::fromRgbF(white_, white_, white_));
    }

  private:
    float white_;
};

// The four action icons side by side with their captions, drawn at 8 pixels a point.
QImage iconSheet(bool dark) {
    // These measures are in points. The scale enters only through the image's pixel size and its
    // device pixel ratio, so everything below is placed in points too.
    constexpr double scale = 8;
    constexpr double inset = 16;
    constexpr double gap = 28;
    constexpr double iconSide = 24;
    constexpr double captionGap = 4;
    const QColor ink = dark ? Qt::white : Qt::black;
    QFont caption = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    caption.setPointSizeF(4);
    const QFontMetricsF metrics(caption);
    struct Tile {
        QString caption;
        std::function<void(QPainter&, const QRectF&)> draw;
    };
    // `outline` and `symbol` each return a function of the same form, so the loop below draws
    // every tile alike, whether its icon is a path or a symbol.
    const auto outline = [ink](std::function<QPainterPath(const QRectF&)> path) {
        return [ink, path = std::move(path)](QPainter& painter, const QRectF& frame) {
            QRectF box(0, 0, 23.75, 23.75);
            box.moveCenter(frame.center());
            strokeOutline(painter, path(box), ink, 1.5);
        };
    };
    const auto symbol = [ink](Symbol s) {
        return [ink, s](QPainter& painter, const QRectF& frame) {
            drawSymbol(painter, s, frame.center(), 19, ink);
        };
    };
    const std::vector<Tile> tiles{
        {QStringLiteral("Dark & Light"), symbol(Symbol::halfCircle)},
        {QStringLiteral("Music"), symbol(Symbol::playPause)},
        {QStringLiteral("Fidget"), outline(fidgetIconPath)},
        {QStringLiteral("Coffee (new)"),
         outline([](const QRectF& r) { return coffeeIconPath(r, CoffeeParts::whole); })},
    };
    std::vector<double> widths;
    // The margins and gaps come first: four tiles need 2 * 16 + 28 * 3 = 116 points, to which the
    // loop adds the columns.
    double width = 2 * inset + gap * double(tiles.size() - 1);
    for (const auto& tile : tiles) {
        // A column is as wide as the wider of icon and caption. Under a caption 40 wide, the icon
        // of 24 is moved in by (40 - 24) / 2 = 8.
        widths.push_back(std::max(iconSide, metrics.horizontalAdvance(tile.caption)));
        width += widths.back();
    }
    const double height = 2 * inset + iconSide + captionGap + metrics.height();
    QImage sheet(QSize(int(std::ceil(width * scale)), int(std::ceil(height * scale))), QImage::Format_ARGB32);
    // An image that could not be allocated cannot be painted on; it goes back null, and
    // `renderRound20` lists its file as missed.
    if (sheet.isNull()) return sheet;
    sheet.setDevicePixelRatio(scale);
    const float white = dark ? 0.14f : 0.95f;
    sheet.fill(QColor::fromRgbF(white, white, white));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(caption);
    double x = inset;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const QRectF frame(x + (widths[i] - iconSide) / 2, inset, iconSide, iconSide);
        tiles[i].draw(painter, frame);
        painter.setPen(ink);
        painter.drawText(QRectF(x, frame.bottom() + captionGap, widths[i], metrics.height()),
                         Qt::AlignHCenter, tiles[i].caption);
        x += widths[i] + gap;
    }
    return sheet;
}

}  // namespace

QStringList WelcomeView::renderRound20(const QString& folder) {
    (void)QDir().mkpath(folder);
    QStringList missed;
    const bool wasDark = AppearanceMode::shared().isDark();
    for (const bool dark : {false, true}) {
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Fixed before the view is built, so that building and painting both happen in the mode
        // named in the file.
        AppearanceMode::shared().setFixed(dark);
        RenderBacking backing(dark ? 0.14f : 0.95f);
        backing.resize(int(designedWidth), int(designedHeight));
        // Empty callbacks will do, since the view tests each one before calling it. The backing is
        // the parent and deletes the view at the end of each pass.
        auto* view = new WelcomeView(Callbacks{}, &backing);
        view->setGeometry(0, 0, int(designedWidth), int(designedHeight));
        const QString path = QDir(folder).filePath(QStringLiteral("welcome-four-choices-") + mode + ".png");
        if (!writeViewPNG(backing, path, 2)) missed << path;
    }
    for (const bool dark : {false, true}) {
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QImage sheet = iconSheet(dark);
        const QString path =
            QDir(folder).filePath(QStringLiteral("coffee-icon-with-the-others-") + mode + ".png");
        if (sheet.isNull() || writePNGAtomically(sheet, path)) missed << path;
    }
    // The harness quits after the pictures; the look it drew last stays fixed until then.
    AppearanceMode::shared().setFixed(wasDark);
    return missed;
}

}  // namespace pelm
