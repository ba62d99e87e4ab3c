/*
 * Turns a tree of piece values into Qt widgets and layouts. build() makes an outer container and
 * hands the root Item an Assembly; a widget piece's Item calls its make() for the widget and then
 * place(), which applies the Frame and puts the widget in the box or grid. Pieces that nest others
 * run their items in order against an inner Assembly on a container of their own, while spacing,
 * padding and spaces only alter the box they stand in. Assemblies live on the stack during
 * building, so what goes on later, such as following the scale, is registered against a widget
 * instead.
 */
#include "ui/layout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QSpacerItem>
#include <cmath>

#include "ui/accessibility.h"
#include "ui/marks.h"
#include "ui/panel_slider.h"
#include "ui/rings.h"
#include "ui/scroll_view.h"
#include "ui/segment_switch.h"
#include "ui/text_field.h"
#include "ui/text_view.h"
#include "ui/toggles.h"

namespace pelm::layout {
namespace {

// Rounds to whole pixels, as Qt's layouts count in ints. Each length is rounded by itself, so sums
// can differ by a pixel: at scale 1.25, 5 points are 6.25 and become 6, twice that is 12, but 10
// points are 12.5 and become 13.
int pixels(const KitContext& kit, double points) {
    return int(std::lround(kit.px(points)));
}

// A box whose spacing, margins and fixed spaces are points, kept at the kit's scale.
class ScaledBox : public QBoxLayout {
  public:
    ScaledBox(const KitContext& kit, Direction direction, QWidget* host)
        : QBoxLayout(direction, host), kit_(kit) {
        // The callback captures this layout, so it is registered against the host, the widget that
        // owns the layout.
        kit_.scale().onChange(host, [this] { rescale(); });
        setSpacingPoints(8);
    }

    void setSpacingPoints(double points) {
        spacing_ = points;
        setSpacing(pixels(kit_, points));
    }
    void setMarginPoints(Margins margins) {
        margins_ = margins;
        rescale();
    }
    // The points run along the box: a width in a row, a height in a column. The item starts at
    // zero and resize() gives it its pixels at the end. A flexible space also gets stretch 1, set
    // on the item just added, so that it takes spare room ahead of the filler.
    void addSpacePoints(double points, bool flexible) {
        const bool across = direction() == LeftToRight || direction() == RightToLeft;
        const auto grow = flexible ? QSizePolicy::Expanding : QSizePolicy::Fixed;
        auto* item = across ? new QSpacerItem(0, 0, grow, QSizePolicy::Minimum)
                            : new QSpacerItem(0, 0, QSizePolicy::Minimum, grow);
        spaces_.push_back({item, points, across, grow});
        addItem(item);
        if (flexible) setStretch(count() - 1, 1);
        resize(spaces_.back());
    }
    // Room left over when nothing in the box wants it goes to the end, so the pieces keep their own
    // sizes and sit at the start, as they would on the screen they are drawn after.
    void endWithFiller() {
        const bool across = direction() == LeftToRight || direction() == RightToLeft;
        // The filler keeps stretch 0. QBoxLayout gives spare room to items with a positive stretch
        // first, so the filler stays at nothing beside a piece or flexible space that can take the
        // room. It has to be the last item of the box to hold the others at the start.
        addItem(across ? new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)
                       : new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    }

  private:
    // A space as it was asked for, in points, so that a change of scale starts from the exact
    // figure and rounding does not build up.
    struct Spaced {
        QSpacerItem* item;
        double points;
        bool across;
        QSizePolicy::Policy grow;
    };
    void resize(const Spaced& s) {
        const int size = pixels(kit_, s.points);
        if (s.across) {
            s.item->changeSize(size, 0, s.grow, QSizePolicy::Minimum);
        } else {
            s.item->changeSize(0, size, QSizePolicy::Minimum, s.grow);
        }
    }
    void rescale() {
        setSpacing(pixels(kit_, spacing_));
        // Margins lists top, left, bottom, right, while Qt takes left, top, right, bottom; the
        // fields are passed by name for that reason.
        setContentsMargins(pixels(kit_, margins_.left), pixels(kit_, margins_.top),
                           pixels(kit_, margins_.right), pixels(kit_, margins_.bottom));
        for (const auto& s : spaces_) resize(s);
        // QSpacerItem::changeSize() does not tell the layout, which would go on using its cached
        // sizes without this.
        invalidate();
    }

    KitContext kit_;
    double spacing_ = 8;
    Margins margins_;
    std::vector<Spaced> spaces_;
};

class ScaledGrid : public QGridLayout {
  public:
    ScaledGrid(const KitContext& kit, QWidget* host, double across, double down)
        : QGridLayout(host), kit_(kit), across_(across), down_(down) {
        // A widget's own layout would otherwise take its margins from the style.
        setContentsMargins(0, 0, 0, 0);
        rescale();
        kit_.scale().onChange(host, [this] { rescale(); });
    }

  private:
    void rescale() {
        setHorizontalSpacing(pixels(kit_, across_));
        setVerticalSpacing(pixels(kit_, down_));
        invalidate();
    }
    KitContext kit_;
    double across_, down_;
};

// Focus moves through the window in the order the screen reads, also after a part is rebuilt (Qt
// would put new controls at the end of the window's order).
void orderFocusByTree(QWidget* window) {
    QWidget* previous = nullptr;
    // Goes depth first, a widget before its children, in the order of children(), which is the
    // order of creation unless widgets were raised or lowered. Each tab stop is chained to the one
    // before it: for a field followed by a row of two buttons, the calls are (field, first button)
    // and (first button, second button). A std::function holds the lambda so that it can call
    // itself.
    std::function<void(QWidget*)> walk = [&](QWidget* widget) {
        for (QObject* object : widget->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // A child that is a window of its own, such as a dialog, has its own focus chain, and
            // setTabOrder() works only within one window.
            if (!child || child->isWindow()) continue;
            if (child->focusPolicy() & Qt::TabFocus) {
                if (previous) QWidget::setTabOrder(previous, child);
                previous = child;
            }
            walk(child);
        }
    };
    walk(window);
}

// Shared by Column, Row and Scroll. The new host is a child of the assembly's host but not yet in
// its layout: the caller returns it for place() to add, or wraps it in a scroll view first. The
// filler goes in after the items, so that it ends the box.
KitContainer* container(Assembly& assembly, QBoxLayout::Direction direction, const std::vector<Item>& items,
                        KitContainer::Backing backing) {
    auto* host = new KitContainer(assembly.kit(), assembly.host());
    host->setBacking(backing);
    auto* box = new ScaledBox(assembly.kit(), direction, host);
    // The box's stored margins start at zero too, so a later rescale() keeps these unless a
    // padding piece among the items sets others.
    box->setContentsMargins(0, 0, 0, 0);
    Assembly inner(assembly.kit(), host, box);
    for (const auto& item : items) item.addTo(inner);
    box->endWithFiller();
    return host;
}

}  // namespace

Assembly::Assembly(const KitContext& kit, KitContainer* host, QBoxLayout* box)
    : kit_(kit), host_(host), box_(box) {}

// At least one column, since place() divides by the count.
Assembly::Assembly(const KitContext& kit, KitContainer* host, QGridLayout* grid, int columns)
    : kit_(kit), host_(host), grid_(grid), columns_(std::max(1, columns)) {}

// False for a grid as well, so there expands() acts on the height and a Divider lies flat.
bool Assembly::isRow() const {
    return box_ &&
           (box_->direction() == QBoxLayout::LeftToRight || box_->direction() == QBoxLayout::RightToLeft);
}

// The order of the steps matters. keepsWidth comes after expands and therefore wins in a row,
// leaving a fixed width; and the size policy has to be complete before it is read further down to
// choose the stretch.
void Assembly::place(QWidget* widget, const Frame& frame) {
    const KitContext kit = kit_;
    // Holds copies of the kit and the frame, because it runs again at later changes of scale, when
    // the assembly is gone and the piece may be. The copied kit still points at the same published
    // scale.
    auto size = [kit, frame](QWidget* w) {
        if (frame.width) w->setFixedWidth(pixels(kit, *frame.width));
        if (frame.height) w->setFixedHeight(pixels(kit, *frame.height));
        if (frame.minWidth) w->setMinimumWidth(pixels(kit, *frame.minWidth));
        if (frame.minHeight) w->setMinimumHeight(pixels(kit, *frame.minHeight));
    };
    size(widget);
    if (frame.width || frame.height || frame.minWidth || frame.minHeight) {
        kit_.scale().onChange(widget, [widget, size] { size(widget); });
    }
    if (frame.expands) {
        QSizePolicy policy = widget->sizePolicy();
        if (isRow()) {
            policy.setHorizontalPolicy(QSizePolicy::Expanding);
        } else {
            policy.setVerticalPolicy(QSizePolicy::Expanding);
        }
        widget->setSizePolicy(policy);
    }
    if (frame.keepsWidth) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Fixed);
        widget->setSizePolicy(policy);
    }
    if (frame.keepsPlace) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    if (frame.toolTip) frame.toolTip->bind(widget, [widget](const QString& t) { widget->setToolTip(t); });
    if (frame.accessibleName) {
        frame.accessibleName->bind(widget, [widget](const QString& n) { widget->setAccessibleName(n); });
    }
    // The hint is plain text set once, unlike the name and the tool tip, which are watched.
    if (frame.hint) widget->setAccessibleDescription(*frame.hint);
    if (frame.accessibilityHidden) hideFromAccessibility(widget);
    if (frame.enabled) frame.enabled->bind(widget, [widget](bool on) { widget->setEnabled(on); });
    if (frame.shown) frame.shown->bind(widget, [widget](bool on) { widget->setVisible(on); });
    if (frame.tourRing) RingLayer::highlight(widget, frame.tourRing->first, frame.tourRing->second);

    if (grid_) {
        // Cells fill row by row: with 3 columns the sixth piece has index 5 and lands in row 1,
        // column 2, both counted from zero. Without an alignment a piece fills its cell, and the
        // frame's stretch is not used here.
        const int row = next_ / columns_;
        const int column = next_ % columns_;
        ++next_;
        grid_->addWidget(widget, row, column, frame.alignment.value_or(Qt::Alignment()));
        return;
    }
    // In a row, pieces are centred on one another; in a column each is as wide as the column. A piece
    // that wants room shares what is left with the other such pieces and the stretches.
    const Qt::Alignment fallback = isRow() ? Qt::AlignVCenter : Qt::Alignment();
    const auto policy = widget->sizePolicy();
    const bool wants =
        (isRow() ? policy.horizontalPolicy() : policy.verticalPolicy()) & QSizePolicy::ExpandFlag;
    // An explicit stretch wins; otherwise a piece that wants room gets 1, since with 0 it would
    // have to share the room with the filler at the end. A piece with stretch(3) beside one that
    // only expands is weighted 3 to 1.
    box_->addWidget(widget,
                    frame.stretch > 0 ? frame.stretch
                    : wants           ? 1
                                      : 0,
                    frame.alignment.value_or(fallback));
}

// Does nothing in a grid, where box_ is null and so is the result of the cast. The same goes for
// the three methods below, so a grid ignores the layout pieces that call them.
void Assembly::addStretch(double minimum) {
    if (auto* box = dynamic_cast<ScaledBox*>(box_)) box->addSpacePoints(minimum, true);
}

void Assembly::addSpace(double points) {
    if (auto* box = dynamic_cast<ScaledBox*>(box_)) box->addSpacePoints(points, false);
}

void Assembly::setSpacing(double points) {
    if (auto* box = dynamic_cast<ScaledBox*>(box_)) box->setSpacingPoints(points);
}

void Assembly::setPadding(Margins margins) {
    if (auto* box = dynamic_cast<ScaledBox*>(box_)) box->setMarginPoints(margins);
}

// The outer box is there so that the root's own frame has an assembly to be placed by. Without
// margins or spacing it adds nothing around the root. With a null parent the container is a
// top-level widget that belongs to the caller.
KitContainer* build(const Item& root, const KitContext& kit, QWidget* parent) {
    installKitAccessibility();
    auto* host = new KitContainer(kit, parent);
    auto* box = new ScaledBox(kit, QBoxLayout::TopToBottom, host);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacingPoints(0);
    Assembly assembly(kit, host, box);
    root.addTo(assembly);
    box->endWithFiller();
    return host;
}

Item spacing(double points) {
    return Item([points](Assembly& a) { a.setSpacing(points); });
}

Item padding(double all) {
    return padding(Margins{all, all, all, all});
}

// Several paddings in one box do not add up: each sets all four margins, so the last one stands.
Item padding(Margins margins) {
    return Item([margins](Assembly& a) { a.setPadding(margins); });
}

Stretch::operator Item() const {
    // Copies the number instead of capturing this, as the Stretch may be a temporary that is gone
    // when the Item runs.
    return Item([minimum = minimum](Assembly& a) { a.addStretch(minimum); });
}

Space::operator Item() const {
    return Item([points = points](Assembly& a) { a.addSpace(points); });
}

// A group has no widget: its items go straight into the surrounding assembly and take its spacing,
// or a cell each. Three items in a grid of two columns fill the first row and start the second. An
// empty group adds nothing.
Group::operator Item() const {
    return Item([items = items_](Assembly& a) {
        for (const auto& item : items) item.addTo(a);
    });
}

QWidget* Column::make(Assembly& assembly) const {
    return container(assembly, QBoxLayout::TopToBottom, items_, backing_);
}

// Replaces the whole backing, so fields left out go back to their defaults instead of keeping what
// an earlier call set.
Column Column::backing(KitContainer::Backing backing) const {
    Column copy = *this;
    copy.backing_ = backing;
    return copy;
}

QWidget* Row::make(Assembly& assembly) const {
    return container(assembly, QBoxLayout::LeftToRight, items_, backing_);
}

Row Row::backing(KitContainer::Backing backing) const {
    Row copy = *this;
    copy.backing_ = backing;
    return copy;
}

Grid Grid::spacing(double across, double down) const {
    Grid copy = *this;
    copy.across_ = across;
    copy.down_ = down;
    return copy;
}

// Gaps come from Grid::spacing() alone, since the spacing, padding, Stretch and Space pieces have
// no effect in a grid's assembly.
QWidget* Grid::make(Assembly& assembly) const {
    auto* host = new KitContainer(assembly.kit(), assembly.host());
    auto* grid = new ScaledGrid(assembly.kit(), host, across_, down_);
    for (int c = 0; c < columns_; ++c) {
        // Equal stretch makes the columns share the width evenly, whatever their pieces would
        // prefer.
        grid->setColumnStretch(c, 1);
        grid->setColumnMinimumWidth(c, pixels(assembly.kit(), 10));
    }
    Assembly inner(assembly.kit(), host, grid, columns_);
    for (const auto& item : items_) item.addTo(inner);
    return host;
}

// The items build an ordinary column without a backing, which becomes the content of the scroll
// view. Only the scroll view is returned, so the frame applies to it, while spacing and padding
// among the items act inside, on the part that scrolls.
QWidget* Scroll::make(Assembly& assembly) const {
    KitContainer* content = container(assembly, QBoxLayout::TopToBottom, items_, {});
    return new ScrollView(assembly.kit(), content, leastHeight_, assembly.host());
}

// The host stays for good and only its contents are replaced, so the frame set on this piece and
// its place in the surrounding layout survive each rebuild.
QWidget* Rebuild::make(Assembly& assembly) const {
    auto* host = new KitContainer(assembly.kit(), assembly.host());
    auto* box = new ScaledBox(assembly.kit(), QBoxLayout::TopToBottom, host);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacingPoints(0);
    const KitContext kit = assembly.kit();
    // Captures copies and the two lasting objects, host and box, because it runs again long after
    // this Rebuild value and its assembly are gone.
    auto fill = [host, box, kit, make = build_] {
        // What was built before goes, later: the press that asked for this may come from inside it.
        while (QLayoutItem* old = box->takeAt(0)) {
            if (QWidget* w = old->widget()) {
                // Takes the old piece off the screen at once, as deleteLater() leaves it alive
                // until control returns to the event loop.
                w->hide();
                w->deleteLater();
            }
            // takeAt() hands over the item; deleting it leaves the widget it wrapped alone.
            delete old;
        }
        Assembly inner(kit, host, box);
        make().addTo(inner);
        box->endWithFiller();
        // New pieces in a window already on screen show now, not on the next turn of the event loop.
        for (QObject* object : host->children()) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (!widget || widget->isWindow()) continue;
            // A widget hidden by an explicit call stays hidden. That covers new pieces whose
            // shown() reads false, and also the old ones just hidden above, which are still
            // children of the host while they wait to be deleted.
            const bool keptHidden =
                widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden();
            if (!keptHidden && host->isVisible()) widget->show();
        }
    };
    fill();
    for (const auto* source : sources_) {
        source->onChange(host, [host, fill] {
            fill();
            // Covers the whole window, not just the host, because the new controls have to be
            // linked between the ones before and after this part.
            orderFocusByTree(host->window());
        });
    }
    return host;
}

Text::Text(Watch<QString> text) : text_(std::move(text)), font_(PanelStyle::shared().label) {}

Text Text::font(PanelFont font) const {
    Text copy = *this;
    copy.font_ = font;
    return copy;
}

Text Text::ink(Watch<Ink> ink) const {
    Text copy = *this;
    copy.ink_ = std::move(ink);
    return copy;
}

// Clears wraps_, so whichever of oneLine() and wraps() is called last decides.
Text Text::oneLine(double minimumScale, Qt::TextElideMode elide) const {
    Text copy = *this;
    copy.wraps_.reset();
    copy.minimumScale_ = minimumScale;
    copy.elide_ = elide;
    return copy;
}

// Presence of a value is what makes the text wrap, not its size: wraps(0) still reaches setWraps()
// in make(), with 0 as its line count. The elide mode is kept but goes unused while the text
// wraps.
Text Text::wraps(int maxLines, double minimumScale) const {
    Text copy = *this;
    copy.wraps_ = maxLines;
    copy.minimumScale_ = minimumScale;
    return copy;
}

Text Text::underlined() const {
    Text copy = *this;
    copy.underline_ = true;
    return copy;
}

Text Text::centred() const {
    Text copy = *this;
    copy.centred_ = true;
    return copy;
}

Text Text::evenDigits() const {
    Text copy = *this;
    copy.evenDigits_ = true;
    return copy;
}

Text Text::heading() const {
    Text copy = *this;
    copy.heading_ = true;
    return copy;
}

QWidget* Text::make(Assembly& assembly) const {
    auto* view = new TextView(assembly.kit(), font_, assembly.host());
    if (wraps_) {
        view->setWraps(*wraps_, minimumScale_);
    } else {
        view->setOneLine(minimumScale_, elide_);
    }
    view->setUnderline(underline_);
    view->setEvenDigits(evenDigits_);
    view->setHeading(heading_);
    if (centred_) view->setAlignment(Qt::AlignCenter);
    // A new text changes the size the view asks for, so updateGeometry() has the surrounding
    // layout measure it again, and update() repaints it even when the size comes out the same.
    text_.bind(view, [view](const QString& t) {
        view->setText(t);
        view->updateGeometry();
        view->update();
    });
    ink_.bind(view, [view](Ink i) { view->setInk(i); });
    return view;
}

Text Label(Watch<QString> text) {
    return Text(std::move(text));
}

Text Note(Watch<QString> text) {
    return Text(std::move(text)).font(PanelStyle::shared().caption).ink(Ink::soft).wraps();
}

// Differs from Label only in the heading flag; font and ink are the same defaults.
Text SectionHeader(Watch<QString> title) {
    return Text(std::move(title)).heading();
}

Card::Card(QString caption, CardIcon icon, Watch<bool> chosen, std::function<void()> action)
    : caption_(std::move(caption)),
      icon_(std::move(icon)),
      chosen_(std::move(chosen)),
      action_(std::move(action)) {}

Card Card::cardHeight(double points) const {
    Card copy = *this;
    copy.height_ = points;
    return copy;
}

// height_ goes to the card itself and is separate from the frame's height, which place() applies
// afterwards as a fixed height if one is set.
QWidget* Card::make(Assembly& assembly) const {
    auto* card = new ChoiceCard(assembly.kit(), icon_, caption_, height_, assembly.host());
    card->setAction(action_);
    chosen_.bind(card, [card](bool on) { card->setChosen(on); });
    return card;
}

// Returns one button per title, in the order of the titles. Segments relies on this when it pairs
// button i with segment i.
SegmentsBase::Made SegmentsBase::makeSwitch(Assembly& assembly, std::optional<double> width,
                                            const std::vector<QString>& titles) {
    auto* widget = new SegmentSwitch(assembly.kit(), width, assembly.host());
    Made made{widget, {}};
    for (const auto& title : titles) made.buttons.push_back(widget->addSegment(title));
    return made;
}

// Wires one segment without knowing the value type: the template has already turned "current
// equals this value" into a Watch<bool> and the choice into an action without arguments. The two
// optional watches are left unbound when absent.
void SegmentsBase::bindSegment(SegmentButton* button, const Watch<bool>& chosen, std::function<void()> action,
                               const QString& accessibleName, const std::optional<Watch<bool>>& isNew,
                               const std::optional<Watch<bool>>& tourRing) {
    button->setAction(std::move(action));
    button->setAccessibleName(accessibleName);
    chosen.bind(button, [button](bool on) { button->setChosen(on); });
    if (isNew) isNew->bind(button, [button](bool on) { button->setMarkedNew(on); });
    if (tourRing) RingLayer::highlight(button, *tourRing, 5);
}

// The two directions are separate: the action carries the user's change out, and the watch brings
// the model's value in through setValue().
QWidget* Toggle::make(Assembly& assembly) const {
    auto* toggle = new ToggleSwitch(assembly.kit(), assembly.host());
    toggle->setAction(action_);
    on_.bind(toggle, [toggle](bool on) { toggle->setValue(on); });
    return toggle;
}

Checkbox Checkbox::font(PanelFont font) const {
    Checkbox copy = *this;
    copy.font_ = font;
    return copy;
}

QWidget* Checkbox::make(Assembly& assembly) const {
    auto* box = new TickBox(assembly.kit(), title_, font_, assembly.host());
    box->setAction(action_);
    on_.bind(box, [box](bool on) { box->setValue(on); });
    return box;
}

Slider Slider::valueText(Watch<QString> text) const {
    Slider copy = *this;
    copy.valueText_ = std::move(text);
    return copy;
}

Slider Slider::keyStep(double step) const {
    Slider copy = *this;
    copy.step_ = step;
    return copy;
}

// The number and its spoken or shown text are separate watches; without a valueText() the slider
// is given no text from here.
QWidget* Slider::make(Assembly& assembly) const {
    auto* slider = new PanelSlider(assembly.kit(), minimum_, maximum_, assembly.host());
    slider->setKeyStep(step_);
    value_.bind(slider, [slider](double v) { slider->setNumber(v); });
    slider->setAction(action_);
    if (valueText_) valueText_->bind(slider, [slider](const QString& t) { slider->setValueText(t); });
    return slider;
}

// The text expands so that it fills the box's height and can be centred in it; at its own height
// it would sit at the top, above the filler. Both the text and the box are hidden from screen
// readers, as each is a widget of its own.
Column ValueBox(Watch<QString> text, double width) {
    return Column{spacing(0), Text(std::move(text))
                                  .font(PanelStyle::shared().segmentChosen)
                                  .evenDigits()
                                  .centred()
                                  .expands()
                                  .accessibilityHidden()}
        .backing({Fill::faint, 5, Fill::hairline, 0.5})
        .width(width)
        .height(20)
        .accessibilityHidden();
}

QWidget* Field::make(Assembly& assembly) const {
    auto* field = new TextField(assembly.kit(), placeholder_, assembly.host());
    // Set before the text is bound, so that the limit already holds for the first text shown.
    if (longest_) field->setMaxLength(*longest_);
    text_.bind(field, [field](const QString& t) { field->showText(t); });
    field->setAction(action_);
    return field;
}

Field Field::longest(int characters) const {
    Field copy = *this;
    copy.longest_ = characters;
    return copy;
}

QWidget* Button::make(Assembly& assembly) const {
    auto* button = new PanelButton(assembly.kit(), QString(), assembly.host());
    title_.bind(button, [button](const QString& t) { button->setTitle(t); });
    button->setAction(action_);
    return button;
}

// Sets the look and the height together: with no argument a pill goes from 26 to 28 points.
Pill Pill::prominent(double height) const {
    Pill copy = *this;
    copy.look_ = PillButton::Look::prominent;
    copy.height_ = height;
    return copy;
}

QWidget* Pill::make(Assembly& assembly) const {
    auto* pill = new PillButton(assembly.kit(), QString(), look_, height_, assembly.host());
    title_.bind(pill, [pill](const QString& t) { pill->setTitle(t); });
    pill->setAction(action_);
    return pill;
}

Link Link::font(PanelFont font) const {
    Link copy = *this;
    copy.font_ = font;
    return copy;
}

Link Link::ink(Watch<Ink> ink) const {
    Link copy = *this;
    copy.ink_ = std::move(ink);
    return copy;
}

Link Link::plain() const {
    Link copy = *this;
    copy.underlined_ = false;
    return copy;
}

Link Link::titleAlign(Qt::Alignment alignment) const {
    Link copy = *this;
    copy.titleAlignment_ = alignment;
    return copy;
}

// The constructor needs a title and an ink, so it gets an empty title and soft ink, and the
// bindings supply the piece's own.
QWidget* Link::make(Assembly& assembly) const {
    auto* link = new LinkButton(assembly.kit(), QString(), font_, Ink::soft, assembly.host());
    link->setUnderlined(underlined_);
    link->setTitleAlignment(titleAlignment_);
    ink_.bind(link, [link](Ink i) { link->setInk(i); });
    title_.bind(link, [link](const QString& t) { link->setTitle(t); });
    link->setAction(action_);
    return link;
}

// Changes the button's side only, 22 points by default; the symbol keeps the size given to the
// constructor.
IconButton IconButton::side(double points) const {
    IconButton copy = *this;
    copy.side_ = points;
    return copy;
}

IconButton IconButton::ink(Ink ink) const {
    IconButton copy = *this;
    copy.ink_ = ink;
    return copy;
}

QWidget* IconButton::make(Assembly& assembly) const {
    auto* button = new SymbolButton(assembly.kit(), symbol_, size_, side_, assembly.host());
    button->setInk(ink_);
    button->setAction(action_);
    return button;
}

// present() takes the text and the state together, so one function reads both and is registered
// with both watches: a change of either shows the current pair. It copies the watches because this
// piece need not outlive the build.
QWidget* ShortcutBox::make(Assembly& assembly) const {
    auto* box = new KeyBox(assembly.kit(), assembly.host());
    auto text = text_;
    auto state = state_;
    auto show = [box, text, state] { box->present(text(), state()); };
    show();
    text_.onChange(box, show);
    state_.onChange(box, show);
    box->setAction(action_);
    return box;
}

Well Well::onClear(std::function<void()> clear, QString accessibleName, QString toolTip) const {
    Well copy = *this;
    copy.clear_ = std::move(clear);
    copy.clearName_ = std::move(accessibleName);
    copy.clearTip_ = std::move(toolTip);
    return copy;
}

// The clear button gets its action, name and tool tip only when onClear() was given an action; an
// empty function leaves all three unset.
QWidget* Well::make(Assembly& assembly) const {
    auto* well = new PictureWell(assembly.kit(), placeholder_, badge_, assembly.host());
    well->setAction(action_);
    if (clear_) {
        well->clearButton()->setAction(clear_);
        well->clearButton()->setAccessibleName(clearName_);
        well->clearButton()->setToolTip(clearTip_);
    }
    picture_.bind(well, [well](const QImage& picture) { well->setPicture(picture); });
    return well;
}

QWidget* NewArrow::make(Assembly& assembly) const {
    auto* mark = new NewArrowMark(assembly.kit(), false, assembly.host());
    onAccent_.bind(mark, [mark](bool on) { mark->setOnAccent(on); });
    return mark;
}

// The line stands upright between the pieces of a row and lies flat in a column or a grid.
QWidget* Divider::make(Assembly& assembly) const {
    return new DividerLine(assembly.kit(), assembly.isRow() ? Qt::Vertical : Qt::Horizontal, assembly.host());
}

// Hidden from screen readers whatever the frame says, so a symbol that carries meaning needs words
// beside it. Picture below does the same.
QWidget* SymbolImage::make(Assembly& assembly) const {
    auto* view = new SymbolView(assembly.kit(), symbol_, size_, ink_, assembly.host());
    hideFromAccessibility(view);
    return view;
}

QWidget* Picture::make(Assembly& assembly) const {
    auto* view = new PictureView(assembly.kit(), box_, assembly.host());
    hideFromAccessibility(view);
    picture_.bind(view, [view](const QImage& picture) { view->setPicture(picture); });
    return view;
}

}  // namespace pelm::layout
