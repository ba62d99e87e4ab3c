/*
 * Composes a sample settings page from the kit's controls and turns it into widgets under the
 * caller's parent. buildGallery first puts a drawn picture in the model, then prepares the action
 * cards and icons, then describes the page as one Column and hands that to build with the model's
 * kit. Data runs in a circle: controls read published values of the model, and their callbacks set
 * those values again, which updates whatever follows them. The callbacks hold the model by
 * reference, so the model has to outlive the container that is returned.
 */
#include "kit_gallery.h"

#include <QPainter>

#include "ui/icon_shapes.h"
#include "ui/layout.h"
#include "ui/menu_bar_icon.h"

namespace pelm {

using namespace layout;

namespace {

// Draws a wallpaper in code, so that the gallery needs no picture file and looks the same on each
// run.
QImage landscape() {
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    // The gradient runs straight down: both its points have x 0, and y goes from 0 to 200, the
    // full height of the image. With other heights the end colours would be cut off or repeated as
    // a flat band.
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(255, 170, 90));
    sky.setColorAt(1, QColor(70, 60, 160));
    // A new QImage holds undefined pixels, so the sky has to cover the whole rectangle before
    // anything else is drawn.
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(30, 40, 60));
    painter.setPen(Qt::NoPen);
    // The centre lies 60 below the lower edge, so only the top of the ellipse shows, as a hill. It
    // peaks at y = 260 - 120 = 140 and starts at x = 240 - 200 = 40; on the right it runs out of
    // the picture.
    painter.drawEllipse(QPointF(240, 260), 200, 120);
    return image;
}

}  // namespace

// Replaces the model's light wallpaper on each call, so a picture set before the call is lost. One
// set afterwards stays and reaches the page through the Well that reads the value.
KitContainer* buildGallery(GalleryModel& m, QWidget* parent) {
    m.lightWallpaper.set(landscape());
    const auto& style = PanelStyle::shared();
    // The numbers are what m.action holds, so they must differ from each other, and 0 has to stay
    // in the list because the model starts with it. The coffee icon needs a lambda since its path
    // function takes a second argument, while the fidget path fits as it is.
    std::vector<Choice<int>> actions{
        {0, "Dark & Light", CardIcon::symbol(Symbol::halfCircle, 22), "Switch Dark and Light mode"},
        {1, "Music", CardIcon::symbol(Symbol::playPause, 22), "Play and pause music"},
        {2, "Fidget", CardIcon::outline(fidgetIconPath), "Just a fidget toy"},
        {3, "Coffee",
         CardIcon::outline([](const QRectF& r) { return coffeeIconPath(r, CoffeeParts::whole); }),
         "Coffee: keep the computer awake"},
        {4, "Open Website", CardIcon::symbol(Symbol::globe, 22), "Open a website"},
        {5, "Open Any App/File", CardIcon::symbol(Symbol::openOutward, 22), "Open any app, file or folder"},
    };
    std::vector<Item> actionCards;
    for (const auto& choice : actions) {
        // Copied out of the loop variable because the card's lambdas run long after the loop has
        // ended; a reference to choice would dangle by then.
        const int value = choice.value;
        // The reading compares the shared action with this card's number, and m.action after it
        // names the value to follow. A click on Coffee sets the action to 3: the reading of card 3
        // turns true and that of card 0 false, so one card is chosen at a time without the cards
        // knowing each other.
        actionCards.push_back(Card(choice.caption, choice.icon,
                                   computed([&m, value] { return m.action() == value; }, m.action),
                                   [&m, value] { m.action.set(value); })
                                  .toolTip(choice.caption)
                                  .accessibleName(choice.accessibleName));
    }
    // The preset is captured by value in the inner lambda, which is kept in the icon and called
    // after this helper has returned.
    auto swingIcon = [](SwingPreset preset) {
        return CardIcon::outline([preset](const QRectF& r) { return swingIconPath(preset, r); });
    };
    auto soundLetter = [&style](const char* letter) {
        return CardIcon::text(QString::fromLatin1(letter), PanelFont(19, 20, FontWeight::semibold));
    };
    Q_UNUSED(style);

    // The ink is the strong text colour of the given mode, so the icon stands out on the page's
    // background. A 36 pixel image goes into an 18 point Picture below, which gives two pixels to
    // a point.
    auto trayPicture = [](const MenuBarImage& image, Mode mode) {
        const QColor ink = PanelStyle::shared().colours(mode).strongText;
        return image.tinted(ink).pixmap(QSize(36, 36)).toImage();
    };
    // Pieces stand in the order of the page. Where a computed reads the model, the values it
    // follows are listed after the reading; one left out would leave the control stale. Size is
    // rounded as it is written: a slider at 99.6 stores 100, and both texts show 100. In the
    // coffee chips std::nullopt is a choice of its own, "Next pull", and the model starts on it.
    // The model also starts with recording true, so the second shortcut box opens with "Type the
    // keys…" until a press flips it. Empty callbacks belong to controls whose press changes
    // nothing here.
    auto root = Column{
        spacing(10),
        padding(Margins{16, 20, 16, 20}),
        Text("Pull action").font(PanelStyle::shared().pageTitle),
        Row{spacing(8),
            Segments<bool>(m.showsDarkLight,
                           {{"Action", false, "Show the pull actions"},
                            {"Dark & Light", true, "Show Dark and Light's options: Wallpaper"}})
                .switchWidth(240),
            NewArrow(), Stretch{16}, Label("Reverse"), NewArrow(),
            Toggle(m.reverse, [&m](bool on) { m.reverse.set(on); })
                .accessibleName(QStringLiteral("Reverse"))},
        Row{spacing(8), Label("Pull shortcut"),
            ShortcutBox(
                m.shortcut,
                computed([&m] { return m.shortcut().isEmpty() ? KeyBox::State::empty : KeyBox::State::set; },
                         m.shortcut),
                [] {})
                .minWidth(110),
            IconButton(Symbol::crossCircle, 13, [&m] { m.shortcut.set(QString()); })
                .accessibleName(QStringLiteral("Clear the pull shortcut")),
            Note("Press keys with ⌘, ⌥, ⌃ or ⇧. Esc stops, Delete clears.").wraps(2).expands()}
            .height(28),
        Grid{4, {Group(actionCards)}},
        SectionHeader("Coffee timer"),
        Chips<std::optional<int>>(m.coffeeMinutes,
                                  {{30, "30 min", "Coffee timer: 30 minutes"},
                                   {60, "1 hour", "Coffee timer: 1 hour"},
                                   {120, "2 hours", "Coffee timer: 2 hours"},
                                   {std::nullopt, "Next pull", "Coffee timer: until the next pull"}},
                                  [&m](std::optional<int> v) { m.coffeeMinutes.set(v); }),
        Field(
            m.website, [&m](const QString& t) { m.website.set(t); }, "pelmlight.example")
            .accessibleName(QStringLiteral("Website address")),
        Row{spacing(10),
            Well(m.lightWallpaper, "+ Light", "Light", [] {})
                .onClear([&m] { m.lightWallpaper.set(QImage()); }, "Clear the Light Mode wallpaper", "Clear")
                .stretch(1),
            Well(QImage(), "+ Dark", "Dark", [] {}).stretch(1),
            Note("The picture goes on every workspace.").stretch(1)},
        Row{spacing(8), Label("Size").width(60).accessibilityHidden(),
            Slider(m.size, 50, 150, [&m](double v) { m.size.set(std::round(v)); })
                .valueText(
                    computed([&m] { return QString::number(std::lround(m.size())) + " percent"; }, m.size))
                .accessibleName(QStringLiteral("Size")),
            ValueBox(computed([&m] { return QString::number(std::lround(m.size())) + "%"; }, m.size), 46)}
            .height(28),
        Segments<int>(m.lookPart, {{"Size", 0, "Show the Size setting", computed([] { return true; }),
                                    Watch<bool>(m.tourOnSize)},
                                   {"Cord", 1, "Show the Cord setting"},
                                   {"Glow", 2, "Show the Glow setting", Watch<bool>(true)},
                                   {"Swing", 3, "Show the Swing setting"}})
            .switchWidth(340),
        ChoiceTiles(m.glow,
                    {{GlowSize::small, "Small", CardIcon::symbol(Symbol::sun, 13), "Glow size small"},
                     {GlowSize::medium, "Medium", CardIcon::symbol(Symbol::sun, 18), "Glow size medium"},
                     {GlowSize::large, "Large", CardIcon::symbol(Symbol::sun, 24), "Glow size large"}}),
        ChoiceTiles(m.swing,
                    {{SwingPreset::stiff, "Stiff", swingIcon(SwingPreset::stiff), "Swing stiff"},
                     {SwingPreset::natural, "Natural", swingIcon(SwingPreset::natural), "Swing natural"},
                     {SwingPreset::loose, "Loose", swingIcon(SwingPreset::loose), "Swing loose"}}),
        Row{spacing(10),
            ChoiceTiles(
                m.cord,
                {{CordStyle::classic, "Classic", CardIcon::swatch(QColor::fromRgbF(0.71, 0.53, 0.24))},
                 {CordStyle::black, "Black", CardIcon::swatch(QColor::fromRgbF(0.067, 0.067, 0.067))}})
                .cardHeight(44)
                .stretch(2),
            ChoiceTiles(m.sound, {{0, "Sound A", soundLetter("A")},
                                  {1, "Sound B", soundLetter("B")},
                                  {2, "Sound off", CardIcon::symbol(Symbol::speakerOff, 18)}})
                .cardHeight(44)
                .stretch(3)},
        Divider(),
        Row{spacing(6), Text("1.").font(PanelStyle::shared().guideNumber).ink(Ink::soft).align(Qt::AlignTop),
            Text("Hold Alt (⌥) and drag the bulb sideways to move it. Reset Position puts it back. "
                 "Right-click the bulb, or click the bulb icon in the tray, to open these settings.")
                .font(PanelStyle::shared().guideText)
                .wraps()
                .expands()},
        Checkbox("Always still: Vaviv Everid's chillies don't swing when you pull", m.alwaysStill,
                 [&m](bool on) { m.alwaysStill.set(on); }),
        Row{spacing(8), Label("Click mode"), Stretch{},
            Toggle(m.clickMode, [&m](bool on) { m.clickMode.set(on); })},
        Row{spacing(8),
            ShortcutBox(
                computed([&m] { return m.recording() ? QStringLiteral("Type the keys…") : m.shortcut(); },
                         m.recording, m.shortcut),
                computed([&m] { return m.recording() ? KeyBox::State::recording : KeyBox::State::set; },
                         m.recording),
                [&m] { m.recording.set(!m.recording()); })
                .minWidth(110),
            ShortcutBox("Not set", KeyBox::State::empty, [] {}).minWidth(110),
            Field(
                QString(), [](const QString&) {}, "pelmlight.example"),
            Button("Check for updates", [] {}).enabled(false)},
        Row{spacing(14), SymbolImage(Symbol::handTap, 12), SymbolImage(Symbol::lightbulb, 12),
            SymbolImage(Symbol::paintBrush, 12), SymbolImage(Symbol::speakerOn, 12),
            SymbolImage(Symbol::questionMark, 12), SymbolImage(Symbol::power, 12.5),
            SymbolImage(Symbol::downloadArrow, 14), SymbolImage(Symbol::clockwiseArrow, 14),
            SymbolImage(Symbol::sparklesFilled, 11), SymbolImage(Symbol::triangleUp, 8),
            SymbolImage(Symbol::arrowUpLeft, 14), SymbolImage(Symbol::check, 14),
            Picture(trayPicture(MenuBarIcon::bulbDark(), PanelStyle::currentMode()), QSizeF(18, 18)),
            Picture(trayPicture(MenuBarIcon::bulbLit(), PanelStyle::currentMode()), QSizeF(18, 18)),
            Picture(trayPicture(MenuBarIcon::coffee(), PanelStyle::currentMode()), QSizeF(18, 18)),
            Stretch{}},
        Row{spacing(10), Link("Show the tour again", [] {}),
            Link("Settings", [] {}).font(PanelStyle::shared().label).ink(Ink::strong), Stretch{4},
            Pill("Change", [] {}), Pill("Install Update", [] {}).prominent(28),
            Button("Reset to default", [&m] { ++m.resets; })},
    };
    // The description is a local and ends with this function, while the widgets and their
    // callbacks live on. Lambdas in it may therefore hold m by reference, but other locals only by
    // value.
    auto* built = build(root, m.kit, parent);
    // The name lets the container be picked out among the parent's children with findChild.
    built->setObjectName(QStringLiteral("gallery"));
    return built;
}

}  // namespace pelm
