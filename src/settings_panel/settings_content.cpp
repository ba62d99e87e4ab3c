/*
 * Builds the settings panel's body around one PanelModel. makeSettingsContent puts the sidebar, a
 * dividing line and the page area side by side and turns their layout descriptions into widgets
 * with build. A click or an arrow key changes no other widget directly: it calls selectTab or
 * stepTab on the model, and the published tab then refreshes the rows, the Help tile, the page
 * title and the visible page. Rows and tiles take their measures from px, so they follow the shown
 * scale. Widgets and callbacks keep references to the model, which therefore has to outlive the
 * body.
 */
#include "settings_panel/settings_content.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "onboarding/updates.h"
#include "settings_panel/pages/page_links.h"
#include "store/web_addresses.h"
#include "ui/fonts.h"
#include "ui/kit_button.h"
#include "ui/layout.h"
#include "ui/marks.h"
#include "ui/rings.h"
#include "ui/rounded.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace pelm {
namespace {

using namespace layout;

// The sidebar's rows and the pages are both made from this array, so a tab missing here would get
// neither. The arrow keys go through the model's stepTab instead, whose order has to agree with
// this one for the selection to move row by row.
constexpr std::array<MenuTab, 5> tabOrder{MenuTab::pullAction, MenuTab::design, MenuTab::lookFeel,
                                          MenuTab::soundBehaviour, MenuTab::guide};

Symbol tabSymbol(MenuTab tab) {
    switch (tab) {
        case MenuTab::pullAction:
            return Symbol::handTap;
        case MenuTab::design:
            return Symbol::lightbulb;
        case MenuTab::lookFeel:
            return Symbol::paintBrush;
        case MenuTab::soundBehaviour:
            return Symbol::speakerOn;
        case MenuTab::guide:
            return Symbol::questionMark;
    }
    // Reached only by a value that is none of the enumerators. The switch has no default label, so
    // a compiler can warn when a tab is added without a symbol.
    return Symbol::questionMark;
}

// A tile's fill: the colour, a little lighter at the top.
QLinearGradient tileGradient(const QRectF& box, QColor colour) {
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, colour.lighter(118));
    gradient.setColorAt(1, colour);
    return gradient;
}

// Box, radius and symbol size are expected already scaled: the callers pass them through px. The
// symbol is drawn second, as the fill would cover it.
void paintIconTile(QPainter& painter, const QRectF& box, double radius, const QBrush& fill, Symbol symbol,
                   double symbolSize) {
    painter.fillPath(roundedRect(box, radius), fill);
    drawSymbol(painter, symbol, box.center(), symbolSize, Qt::white);
}

// One row of the tab list: a coloured tile and the title, on the accent while selected.
class TabRow final : public KitButton {
  public:
    TabRow(PanelModel& model, MenuTab tab, QWidget* parent)
        : KitButton(model.kit(), parent), model_(model), tab_(tab) {
        // A row never takes the keyboard itself; the surrounding TabList holds it for all the
        // rows.
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(tabLook(tab).title);
        // The click only changes the model. The row's own look follows from the refresh that
        // menuTab sets off, so a tab selected by an arrow key or by the Help tile looks the same
        // as a clicked one.
        setAction([this] { model_.selectTab(tab_); });
        const auto refresh = [this] {
            setChosen(model_.menuTab.value() == tab_);
            update();
        };
        model.menuTab.onChange(this, refresh);
        // The painted arrow is told to screen readers too.
        const auto markNew = [this] {
            setAccessibleDescription(model_.tabHasNew(tab_) ? QStringLiteral("New") : QString());
            update();
        };
        model.whatsNewUnseen.onChange(this, markNew);
        // These two calls give the row its first state; the handlers above cover the changes after
        // that.
        markNew();
        refresh();
        followKit(this, kit());
        // The highlight is worked out again when tourStep changes. The lambda copies the tab,
        // because the constructor's parameter is gone by the time it runs.
        RingLayer::highlight(
            this, Watch<bool>([&model, tab] { return model.tourPointsAtTab(tab); }, {&model.tourStep}), 9);
    }
    // The width is 20 points less than the sidebar's 228. The height is rounded up, so that a
    // fractional scale does not cut the row: at 0.9 the 30 points make 27, at 0.95 they make 28.5
    // and so 29.
    QSize sizeHint() const override { return QSize(int(px(208)), int(std::ceil(px(30)))); }

  protected:
    double shapeRadius() const override { return px(9); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& c = colours();
        const bool selected = isChosen();
        const QRectF box = QRectF(rect());
        // Selection comes before hovering, so the selected row keeps its accent under the pointer.
        if (selected)
            painter.fillPath(roundedRect(box, px(9)), c.accent);
        else if (isHovered())
            painter.fillPath(roundedRect(box, px(9)), faded(c.primary, 0.05));
        // Centred in the height: in a row of 30 at scale 1 the tile of 24 has 3 above and 3 below,
        // and spans 4 to 28 across.
        const QRectF tile(px(4), (box.height() - px(24)) / 2, px(24), px(24));
        const QColor colour = tabLook(tab_).colour;
        paintIconTile(painter, tile, px(6),
                      selected ? QBrush(tileGradient(tile, colour)) : QBrush(c.idleIconFill), tabSymbol(tab_),
                      px(12));
        if (selected) strokeInside(painter, tile, px(6), QColor(255, 255, 255, 89), px(0.5));
        // The right limit of the title. It starts 8 points inside the row and moves left when the
        // arrow takes its place, so title and arrow cannot overlap.
        double right = box.width() - px(8);
        if (model_.tabHasNew(tab_)) {
            const double side = symbolSide(px(10));
            drawSymbol(painter, Symbol::newArrow, QPointF(right - side / 2, box.center().y()), px(10),
                       selected ? QColor(Qt::white) : c.accent);
            right -= side + px(2);
        }
        // The title shrinks to 0.8 of its size before it is cut.
        const double left = tile.right() + px(10);
        const QString title = tabLook(tab_).title;
        QFont font = PanelStyle::shared().tabTitle.at(kit().scale().value());
        // At scale 1 in a row 208 wide without an arrow, the title runs from 38 to 200, which
        // leaves 162.
        const double room = right - left;
        const double natural = QFontMetricsF(font).horizontalAdvance(title);
        // With 162 of room, a title 180 wide is set at 0.9 of its size; one 270 wide would need
        // 0.6, is held at 0.8 and gets cut below. The font is a local copy, so the shared style
        // keeps its size.
        if (natural > room) font.setPointSizeF(font.pointSizeF() * std::max(0.8, room / natural));
        painter.setFont(font);
        painter.setPen(selected ? QColor(Qt::white) : c.strongText);
        // Measured again with the font as it is now: a title held at 0.8 may still be too wide,
        // and text does not shrink in exact proportion to its point size.
        const QString shown = QFontMetricsF(font).elidedText(title, Qt::ElideRight, room);
        painter.drawText(QRectF(left, 0, room, box.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }

  private:
    PanelModel& model_;
    MenuTab tab_;
};

// The tab list: one stop for the keyboard, whose arrows step through the tabs.
class TabList final : public QWidget, public RingShape {
  public:
    TabList(PanelModel& model, QWidget* parent) : QWidget(parent), model_(model) {
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Settings sections"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        // The layout holds whole pixels and knows nothing of the scale, so the gap is computed
        // again at each change of shownScale.
        const auto spacing = [this, column] { column->setSpacing(int(std::round(model_.kit().px(2)))); };
        for (MenuTab tab : tabOrder) column->addWidget(new TabRow(model, tab, this));
        spacing();
        model.shownScale.onChange(this, spacing);
        // The focus ring depends on whether the keyboard was used, so the list is repainted when
        // that changes.
        model.keyboardUsed.onChange(this, [this] { update(); });
    }
    Ring focusRing() const override {
        return ringAround(QRectF(rect()), model_.kit().px(8), 3, 2, 0.5, model_.shownScale.value());
    }

  protected:
    // Every opening gives the list the keyboard, whichever control had it when the panel last closed, so
    // that the first arrow key already steps through the tabs; the window hands it over once it is key.
    void showEvent(QShowEvent*) override { setFocus(Qt::OtherFocusReason); }
    void keyPressEvent(QKeyEvent* event) override {
        const int step = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
        // The base class leaves a key it does not use ignored, and Qt then offers it to the parent
        // widget; swallowing it here would keep keys such as Escape from the panel.
        if (step == 0) return QWidget::keyPressEvent(event);
        // Set before the step and also at either end of the list, where the selection may stay
        // put: the key press still counts as keyboard use, so the rings show.
        model_.keyboardUsed.set(true);
        model_.stepTab(step);
        event->accept();
    }

  private:
    PanelModel& model_;
};

// A footer tile: Help on the guide's colour, with a red dot while an update waits, or Quit.
class FooterTile final : public KitButton {
  public:
    enum class Kind { help, quit };
    FooterTile(PanelModel& model, Kind kind, QWidget* parent)
        : KitButton(model.kit(), parent), model_(model), kind_(kind) {
        if (kind == Kind::help) {
            // Help has no window of its own: it selects the guide's tab, and the tile then shows
            // itself as chosen through refresh.
            setAction([this] { model_.selectTab(MenuTab::guide); });
            const auto refresh = [this] {
                const bool waiting = updateWaits();
                setToolTip(waiting ? QStringLiteral("Help (an update is waiting)") : QStringLiteral("Help"));
                setAccessibleName(waiting ? QStringLiteral("Help, an update is waiting")
                                          : QStringLiteral("Help"));
                setChosen(model_.menuTab.value() == MenuTab::guide);
                update();
            };
            model.menuTab.onChange(this, refresh);
            // The model may have no update driver. The tile then follows the tab alone, and
            // updateWaits answers false.
            if (Updates* updates = model.updates()) updates->available().onChange(this, refresh);
            refresh();
        } else {
            setAction([] { QApplication::quit(); });
            setToolTip(QStringLiteral("Quit Pelmlight"));
            setAccessibleName(QStringLiteral("Quit Pelmlight"));
            setAccessibleDescription(QStringLiteral("Quits Pelmlight"));
        }
        followKit(this, kit());
    }
    QSize sizeHint() const override {
        // Room round the tile for the update dot, which stands out of its corner.
        const int side = int(std::ceil(px(28)));
        // At scale 1 this is 33 by 33: the tile's 28 and 5 more. The dot painted below reaches
        // exactly to the top and right edges, so a smaller allowance would clip it.
        return QSize(side + int(std::ceil(px(5))), side + int(std::ceil(px(5))));
    }

  protected:
    // The button's shape is the tile, not the whole widget with the spare room for the dot.
    QRectF shapeRect() const override { return tileRect(); }
    double shapeRadius() const override { return px(7); }
    RingLook ringLook() const override { return {3, 2, 0.7}; }
    Ring focusRing() const override {
        return ringAround(tileRect(), px(7), 3, 2, 0.7, kit().scale().value());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& c = colours();
        const QRectF tile = tileRect();
        if (kind_ == Kind::help) {
            paintIconTile(painter, tile, px(7), tileGradient(tile, tabLook(MenuTab::guide).colour),
                          Symbol::questionMark, px(13));
        } else {
            painter.fillPath(roundedRect(tile, px(7)), isDown() ? faded(c.primary, 0.14) : c.faintFill);
            drawSymbol(painter, Symbol::power, tile.center(), px(12.5), c.strongText);
        }
        if (kind_ == Kind::help && updateWaits()) {
            // At scale 1 the tile spans 2 to 30 across and 3 to 31 down, so the dot spans 24 to 33
            // and 0 to 9, standing 3 points out of the corner.
            const QRectF dot(tile.right() - px(9) + px(3), tile.top() - px(3), px(9), px(9));
            painter.setBrush(QColor::fromRgbF(1, 0.27f, 0.23f));
            painter.setPen(QPen(Qt::white, px(1.5)));
            // A pen paints half its width on each side of the outline; drawing the ellipse 0.75
            // further in keeps the white rim of 1.5 within the dot's 9 points.
            painter.drawEllipse(dot.adjusted(px(0.75), px(0.75), -px(0.75), -px(0.75)));
        }
        // The selected Help tab is marked by the tile's ring, whatever the keyboard did.
        if (kind_ == Kind::help && isChosen()) {
            // The same measures as in focusRing, so that the mark and the keyboard's ring lie on
            // the same line.
            const Ring ring = ringAround(tile, px(7), 3, 2, 0.7, kit().scale().value());
            strokeInside(painter, ring.rect, ring.radius, faded(c.accent, 0.7), ring.width);
        }
    }

  private:
    QRectF tileRect() const {
        const double inset = px(3);
        // Placed from the bottom edge, so rounding in the widget's height goes to the room above
        // the tile. At scale 1 the left is 3 - 1 = 2 and the top is 33 - 28 - 3 + 1 = 3.
        return QRectF(inset - px(1), height() - px(28) - inset + px(1), px(28), px(28));
    }
    bool updateWaits() const {
        const Updates* updates = model_.updates();
        return updates && updates->available().value().has_value();
    }
    PanelModel& model_;
    Kind kind_;
};

// The sidebar's quiet backdrop.
class SidebarBackdrop final : public QWidget {
  public:
    explicit SidebarBackdrop(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inside the window's rounded corners, which the backdrop's own rectangle would square off.
        const QRectF windowBox = QRectF(window()->rect()).translated(-QPointF(mapTo(window(), QPoint(0, 0))));
        // The box is the window's rectangle in this widget's coordinates: for a backdrop 10 to the
        // right of the window's edge it starts at -10. The radius is the number in
        // panel_geometry::cornerRadius, written out here, so the two have to be changed together.
        painter.setClipPath(roundedRect(windowBox, 22));
        painter.fillRect(rect(), faded(PanelStyle::shared().colours().primary, 0.04));
    }
};

// One of three pieces shows at a time. While the note is up it hides the other two; after that a
// moved light gets the link and an unmoved one the hint. The conditions exclude each other, so the
// line is neither empty nor doubled. They refer to the model's published values rather than
// copying them, and name both as sources so that a change of either is noticed.
Item positionLine(PanelModel& model) {
    const auto& style = PanelStyle::shared();
    const Published<bool>& note = model.resetNote;
    const Published<bool>& moved = model.isMoved();
    const Watch<bool> showsNote = note;
    const Watch<bool> showsReset =
        computed([&note, &moved] { return !note.value() && moved.value(); }, note, moved);
    const Watch<bool> showsHint =
        computed([&note, &moved] { return !note.value() && !moved.value(); }, note, moved);
    return Row{
        spacing(4),
        padding({8, 6, 0, 6}),
        Text(QStringLiteral("Back to default")).font(style.caption).ink(Ink::soft).oneLine().shown(showsNote),
        Link(QStringLiteral("Reset position"), [&model] { model.resetPosition(); })
            .accessibleName(QStringLiteral("Reset Position"))
            .hint(QStringLiteral("Moves the bulb back to its starting place"))
            .shown(showsReset),
        Text(QStringLiteral("Press ⌥ (Alt) to move"))
            .font(style.caption)
            .ink(Ink::soft)
            .oneLine()
            .accessibleName(QStringLiteral("To move the bulb, hold Alt and drag it sideways"))
            .shown(showsHint),
        Stretch{2}};
}

}  // namespace

// Only describes the sidebar; the list and the tiles are created when build runs the Widget
// callbacks. The stretch between the list and the divider takes the spare height, which keeps the
// footer at the bottom.
layout::Item settingsSidebar(PanelModel& model) {
    const auto& style = PanelStyle::shared();
    const QString domain = QString::fromLatin1(web::makerHost);
    return Column{
        spacing(0),
        padding({16, 10, 10, 10}),
        Row{spacing(6), padding({0, 6, 12, 6}),
            Column{spacing(1), Text(QStringLiteral("Pelmlight")).font(style.appTitle).heading(),
                   Link(QStringLiteral("Brindle Works"), [] { pages::openMakerSite(); })
                       .font(style.makerLine)
                       .plain()
                       .titleAlign(Qt::AlignLeft)
                       .toolTip(QStringLiteral("Opens ") + domain)
                       .accessibleName(QStringLiteral("Brindle Works, opens ") + domain +
                                       QStringLiteral(" in your browser"))},
            Stretch{}},
        Widget([&model](const KitContext&, QWidget* parent) { return new TabList(model, parent); }),
        Stretch{6},
        Column{padding({0, 4, 0, 4}), Divider{}},
        Space{8},
        Row{spacing(8), padding({0, 6, 0, 6}), Widget([&model](const KitContext&, QWidget* parent) {
                // The tile is created with the parent it is handed, so Qt deletes it along with
                // that parent. It takes its kit from the model, hence the unnamed argument.
                return new FooterTile(model, FooterTile::Kind::help, parent);
            }),
            Widget([&model](const KitContext&, QWidget* parent) {
                return new FooterTile(model, FooterTile::Kind::quit, parent);
            }),
            Stretch{}},
        positionLine(model),
    }
        .expands();
}

namespace {

// The selected tab's page under its title; every page is made once and the others wait hidden, so a tab
// change only shows and hides. The shown page is offered all the height under the title: a page that
// wants it (the Pull action page keeps its last row at the foot) takes it, the others stay at the top.
Item pageArea(PanelModel& model) {
    const auto& style = PanelStyle::shared();
    const Published<MenuTab>& tab = model.menuTab;
    std::vector<Item> pages;
    for (MenuTab t : tabOrder) {
        // The loop's tab is captured by value, since it is gone after the pass, while the
        // published tab is captured by reference, so that each evaluation reads the current
        // selection.
        const Watch<bool> shown = computed([&tab, t] { return tab.value() == t; }, tab);
        pages.push_back(Widget([&model, t](const KitContext& kit, QWidget* parent) {
                            return model.makePage(t, kit, parent);
                        })
                            .shown(shown)
                            .stretch(1));
    }
    return Column{spacing(14), padding(20),
                  Row{spacing(8),
                      Text(computed([&tab] { return tabLook(tab.value()).title; }, tab))
                          .font(style.pageTitle)
                          .heading(),
                      Stretch{}},
                  Group(std::move(pages))}
        .expands();
}

}  // namespace

// The one source of the tabs' titles and colours: the rows, the Help tile and the page title all
// read it, so a change here reaches them together.
TabLook tabLook(MenuTab tab) {
    switch (tab) {
        case MenuTab::pullAction:
            return {QStringLiteral("Pull action"), QColor::fromRgbF(0.55f, 0.36f, 0.96f)};
        case MenuTab::design:
            return {QStringLiteral("Design"), QColor::fromRgbF(0.96f, 0.55f, 0.13f)};
        case MenuTab::lookFeel:
            return {QStringLiteral("Look & Feel"), QColor::fromRgbF(0.2f, 0.68f, 0.33f)};
        case MenuTab::soundBehaviour:
            return {QStringLiteral("Sound & Behaviour"), QColor::fromRgbF(0.92f, 0.27f, 0.42f)};
        case MenuTab::guide:
            return {QStringLiteral("Help"), QColor::fromRgbF(0.2f, 0.5f, 0.95f)};
    }
    // A value outside the enumerators gets an empty title and an invalid colour.
    return {};
}

QWidget* makeSettingsContent(PanelModel& model, QWidget* parent) {
    // The sidebar and the page both take the body's whole height; the row is laid out by hand, since a
    // row of the builder centres its pieces.
    auto* body = new QWidget(parent);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const KitContext kit = model.kit();
    auto* side = new SidebarBackdrop(body);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    KitContainer* sideContent = build(settingsSidebar(model), kit, side);
    // The content has to be willing to grow, or the stretch in the sidebar would have no spare
    // height to give out and the footer would not reach the bottom.
    sideContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sideColumn->addWidget(sideContent);
    side->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Rounded to whole pixels: 228 at a scale of 0.9 is 205.2 and becomes 205. The lambda keeps
    // its own copy of the kit, because it runs again long after this function has returned.
    const auto width = [side, kit] { side->setFixedWidth(int(std::round(kit.px(228)))); };
    // The first width is set directly; the subscription after it handles later changes of scale.
    width();
    kit.scale().onChange(side, width);
    row->addWidget(side);
    row->addWidget(new DividerLine(kit, Qt::Vertical, body));
    KitContainer* page = build(pageArea(model), kit, body);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Only the page has a stretch factor and the sidebar's width is fixed, so the page takes the
    // rest: of 756 points, 528 less the dividing line.
    row->addWidget(page, 1);
    return body;
}

}  // namespace pelm
