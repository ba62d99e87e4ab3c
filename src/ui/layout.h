#pragma once

// A small nested-braces builder over Qt's layouts, so that a page reads like the screen it makes:
//
//     return Column{spacing(12),
//         SectionHeader{"Glow"},
//         ChoiceTiles{model.glowSize, glowChoices},
//         Row{Label{"Swing"}, Stretch{}, ChoiceTiles{model.swing, swingChoices}},
//     };
//
// Every piece is a value that makes its widget when the composition is built. Sizes are in points at
// the kit's scale and follow it; what a piece shows is a Watch, so it follows the published values it
// reads for as long as its widget lives.

#include <QImage>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "ui/buttons.h"
#include "ui/choice_card.h"
#include "ui/kit_container.h"
#include "ui/kit_context.h"
#include "ui/observable.h"
#include "ui/panel_style.h"
#include "ui/segment_switch.h"
#include "ui/symbols.h"

class QBoxLayout;
class QGridLayout;

namespace pelm::layout {

struct Margins {
    double top = 0, left = 0, bottom = 0, right = 0;
};

// How a piece's widget is sized and placed, in points.
struct Frame {
    std::optional<double> width, height, minWidth, minHeight;
    std::optional<Qt::Alignment> alignment;
    int stretch = 0;
    bool expands = false;
    bool keepsWidth = false;
    bool keepsPlace = false;
    std::optional<Watch<bool>> shown;
    std::optional<Watch<bool>> enabled;
    std::optional<Watch<QString>> toolTip;
    std::optional<Watch<QString>> accessibleName;
    std::optional<QString> hint;
    bool accessibilityHidden = false;
    std::optional<std::pair<Watch<bool>, double>> tourRing;
};

// Where pieces go while a composition is built: one box or grid, in a container widget.
class Assembly {
  public:
    Assembly(const KitContext& kit, KitContainer* host, QBoxLayout* box);
    Assembly(const KitContext& kit, KitContainer* host, QGridLayout* grid, int columns);

    const KitContext& kit() const { return kit_; }
    KitContainer* host() const { return host_; }
    bool isRow() const;

    void place(QWidget* widget, const Frame& frame);
    void addStretch(double minimum);
    void addSpace(double points);
    void setSpacing(double points);
    void setPadding(Margins margins);

  private:
    KitContext kit_;
    KitContainer* host_;
    QBoxLayout* box_ = nullptr;
    QGridLayout* grid_ = nullptr;
    int columns_ = 1;
    int next_ = 0;
};

// One piece of a composition.
class Item {
  public:
    using Make = std::function<void(Assembly&)>;
    explicit Item(Make make) : make_(std::move(make)) {}
    void addTo(Assembly& assembly) const { make_(assembly); }

  private:
    Make make_;
};

// The modifiers every widget-making piece has; each returns a changed copy.
template <class Self>
class Element {
  public:
    Self width(double points) const {
        return with([&](Frame& f) { f.width = points; });
    }
    Self height(double points) const {
        return with([&](Frame& f) { f.height = points; });
    }
    Self minWidth(double points) const {
        return with([&](Frame& f) { f.minWidth = points; });
    }
    Self minHeight(double points) const {
        return with([&](Frame& f) { f.minHeight = points; });
    }
    Self align(Qt::Alignment alignment) const {
        return with([&](Frame& f) { f.alignment = alignment; });
    }
    Self stretch(int factor) const {
        return with([&](Frame& f) { f.stretch = factor; });
    }
    // Takes all the width (in a row) or height (in a column) it is offered.
    Self expands() const {
        return with([](Frame& f) { f.expands = true; });
    }
    // Never narrower than it asks to be: in a row, the pieces that may be cut give way first.
    Self keepsWidth() const {
        return with([](Frame& f) { f.keepsWidth = true; });
    }
    Self shown(const Watch<bool>& when) const {
        return with([&](Frame& f) { f.shown = when; });
    }
    // Hidden, it still keeps its room, so the row around it does not move.
    Self keepsPlace() const {
        return with([](Frame& f) { f.keepsPlace = true; });
    }
    Self enabled(const Watch<bool>& when) const {
        return with([&](Frame& f) { f.enabled = when; });
    }
    Self toolTip(const Watch<QString>& text) const {
        return with([&](Frame& f) { f.toolTip = text; });
    }
    Self accessibleName(const Watch<QString>& name) const {
        return with([&](Frame& f) { f.accessibleName = name; });
    }
    Self hint(const QString& text) const {
        return with([&](Frame& f) { f.hint = text; });
    }
    Self accessibilityHidden() const {
        return with([](Frame& f) { f.accessibilityHidden = true; });
    }
    // The tour's ring round it while `on` reads true.
    Self tourRing(const Watch<bool>& on, double cornerRadius) const {
        return with([&](Frame& f) { f.tourRing = std::make_pair(on, cornerRadius); });
    }

    operator Item() const {
        return Item([self = static_cast<const Self&>(*this)](Assembly& assembly) {
            assembly.place(self.make(assembly), self.frame_);
        });
    }

  protected:
    Frame frame_;

  private:
    template <class F>
    Self with(F change) const {
        Self copy = static_cast<const Self&>(*this);
        change(copy.frame_);
        return copy;
    }
};

// Builds `root` in a container of its own under `parent`.
KitContainer* build(const Item& root, const KitContext& kit, QWidget* parent = nullptr);

// Layout pieces: they shape the row or column they stand in.
Item spacing(double points);
Item padding(double all);
Item padding(Margins margins);

// Flexible room that pushes what follows to the far end; never narrower than `minimum` points.
struct Stretch {
    double minimum = 0;
    operator Item() const;
};

// Fixed room.
struct Space {
    double points;
    operator Item() const;
};

// Several pieces in place of one, such as the tiles of a list.
class Group {
  public:
    Group(std::vector<Item> items) : items_(std::move(items)) {}
    operator Item() const;

  private:
    std::vector<Item> items_;
};

template <class T, class F>
Group forEach(const std::vector<T>& values, F make) {
    std::vector<Item> items;
    items.reserve(values.size());
    for (const auto& value : values) items.push_back(Item(make(value)));
    return Group(std::move(items));
}

// Pieces one under another, each as wide as the column; 8 points apart unless spacing() says.
class Column : public Element<Column> {
  public:
    Column(std::initializer_list<Item> items) : items_(items) {}
    QWidget* make(Assembly& assembly) const;
    Column backing(KitContainer::Backing backing) const;

  private:
    std::vector<Item> items_;
    KitContainer::Backing backing_;
};

// Pieces side by side, centred on one another; 8 points apart unless spacing() says.
class Row : public Element<Row> {
  public:
    Row(std::initializer_list<Item> items) : items_(items) {}
    QWidget* make(Assembly& assembly) const;
    Row backing(KitContainer::Backing backing) const;

  private:
    std::vector<Item> items_;
    KitContainer::Backing backing_;
};

// Pieces in rows of `columns` equal flexible columns.
class Grid : public Element<Grid> {
  public:
    Grid(int columns, std::initializer_list<Item> items) : columns_(columns), items_(items) {}
    Grid spacing(double across, double down) const;
    QWidget* make(Assembly& assembly) const;

  private:
    int columns_;
    std::vector<Item> items_;
    double across_ = 10;
    double down_ = 10;
};

// Pieces that scroll up and down within the room the column gives them (see ScrollView): never less than
// `leastHeight` points of them show, and never more room is taken than they fill.
class Scroll : public Element<Scroll> {
  public:
    Scroll(double leastHeight, std::initializer_list<Item> items)
        : leastHeight_(leastHeight), items_(items) {}
    QWidget* make(Assembly& assembly) const;

  private:
    double leastHeight_;
    std::vector<Item> items_;
};

// A piece built again whenever one of `sources` changes (a list that grows, say).
class Rebuild : public Element<Rebuild> {
  public:
    Rebuild(std::vector<const Observable*> sources, std::function<Item()> make)
        : sources_(std::move(sources)), build_(std::move(make)) {}
    QWidget* make(Assembly& assembly) const;

  private:
    std::vector<const Observable*> sources_;
    std::function<Item()> build_;
};

// Text.
class Text : public Element<Text> {
  public:
    Text(Watch<QString> text);
    Text font(PanelFont font) const;
    Text ink(Watch<Ink> ink) const;
    Text oneLine(double minimumScale = 1, Qt::TextElideMode elide = Qt::ElideRight) const;
    Text wraps(int maxLines = 0, double minimumScale = 1) const;
    Text underlined() const;
    Text centred() const;
    Text evenDigits() const;
    Text heading() const;
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<QString> text_;
    PanelFont font_;
    Watch<Ink> ink_ = Ink::strong;
    std::optional<int> wraps_;
    double minimumScale_ = 1;
    Qt::TextElideMode elide_ = Qt::ElideRight;
    bool underline_ = false, centred_ = false, evenDigits_ = false, heading_ = false;
};

// A row's title: label font, strong ink, one line at its own width.
Text Label(Watch<QString> text);
// A note: caption font, soft ink, wrapped.
Text Note(Watch<QString> text);
// A section's title, read as a heading.
Text SectionHeader(Watch<QString> title);

// One selectable card.
class Card : public Element<Card> {
  public:
    Card(QString caption, CardIcon icon, Watch<bool> chosen, std::function<void()> action);
    Card cardHeight(double points) const;
    QWidget* make(Assembly& assembly) const;

  private:
    QString caption_;
    CardIcon icon_;
    Watch<bool> chosen_;
    std::function<void()> action_;
    double height_ = 66;
};

template <class T>
struct Choice {
    T value;
    QString caption;
    CardIcon icon;
    QString accessibleName = {};  // the caption when empty
    QString hint = {};
};

// A row of cards, one per choice, 10 points apart and sharing the width; the chosen one is the card of
// the current value.
template <class T>
class ChoiceTiles : public Element<ChoiceTiles<T>> {
  public:
    ChoiceTiles(Published<T>& value, std::vector<Choice<T>> choices)
        : current_(value), choices_(std::move(choices)), action_([&value](T v) { value.set(v); }) {}
    ChoiceTiles(Watch<T> current, std::vector<Choice<T>> choices, std::function<void(T)> action)
        : current_(std::move(current)), choices_(std::move(choices)), action_(std::move(action)) {}

    ChoiceTiles cardHeight(double points) const {
        auto copy = *this;
        copy.height_ = points;
        return copy;
    }
    ChoiceTiles onChoose(std::function<void(T)> action) const {
        auto copy = *this;
        copy.action_ = std::move(action);
        return copy;
    }

    QWidget* make(Assembly& assembly) const {
        std::vector<Item> cards;
        for (const auto& choice : choices_) {
            const T value = choice.value;
            const auto current = current_;
            const auto action = action_;
            Card card(choice.caption, choice.icon,
                      Watch<bool>([current, value] { return current() == value; }, current.sources()),
                      [action, value] { action(value); });
            auto named =
                card.cardHeight(height_)
                    .stretch(1)
                    .toolTip(choice.caption)
                    .accessibleName(choice.accessibleName.isEmpty() ? choice.caption : choice.accessibleName)
                    .hint(choice.hint);
            cards.push_back(named);
        }
        return Row{spacing(10), Group(std::move(cards))}.make(assembly);
    }

  private:
    Watch<T> current_;
    std::vector<Choice<T>> choices_;
    std::function<void(T)> action_;
    double height_ = 66;
};

template <class T>
ChoiceTiles(Published<T>&, std::vector<Choice<T>>) -> ChoiceTiles<T>;

template <class T>
struct Segment {
    QString title;
    T value;
    QString accessibleName = {};  // the title when empty
    std::optional<Watch<bool>> isNew = {};
    std::optional<Watch<bool>> tourRing = {};
};

// A segmented switch over a few values.
class SegmentsBase {
  protected:
    struct Made {
        QWidget* widget;
        std::vector<SegmentButton*> buttons;
    };
    static Made makeSwitch(Assembly& assembly, std::optional<double> width,
                           const std::vector<QString>& titles);
    static void bindSegment(SegmentButton* button, const Watch<bool>& chosen, std::function<void()> action,
                            const QString& accessibleName, const std::optional<Watch<bool>>& isNew,
                            const std::optional<Watch<bool>>& tourRing);
};

template <class T>
class Segments : public Element<Segments<T>>, SegmentsBase {
  public:
    Segments(Watch<T> current, std::vector<Segment<T>> segments, std::function<void(T)> action)
        : current_(std::move(current)), segments_(std::move(segments)), action_(std::move(action)) {}
    Segments(Published<T>& value, std::vector<Segment<T>> segments)
        : current_(value), segments_(std::move(segments)), action_([&value](T v) { value.set(v); }) {}
    // The width the segments share; without it each takes its own.
    Segments switchWidth(double points) const {
        auto copy = *this;
        copy.switchWidth_ = points;
        return copy;
    }
    QWidget* make(Assembly& assembly) const {
        std::vector<QString> titles;
        for (const auto& s : segments_) titles.push_back(s.title);
        auto made = makeSwitch(assembly, switchWidth_, titles);
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            const auto& s = segments_[i];
            const T value = s.value;
            const auto current = current_;
            const auto action = action_;
            bindSegment(
                made.buttons[i],
                Watch<bool>([current, value] { return current() == value; }, current.sources()),
                [action, value] { action(value); }, s.accessibleName.isEmpty() ? s.title : s.accessibleName,
                s.isNew, s.tourRing);
        }
        return made.widget;
    }

  private:
    Watch<T> current_;
    std::vector<Segment<T>> segments_;
    std::function<void(T)> action_;
    std::optional<double> switchWidth_;
};

// The small on-off switch of a settings row.
class Toggle : public Element<Toggle> {
  public:
    Toggle(Watch<bool> on, std::function<void(bool)> action)
        : on_(std::move(on)), action_(std::move(action)) {}
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<bool> on_;
    std::function<void(bool)> action_;
};

// A checkbox with its title.
class Checkbox : public Element<Checkbox> {
  public:
    Checkbox(QString title, Watch<bool> on, std::function<void(bool)> action)
        : title_(std::move(title)), on_(std::move(on)), action_(std::move(action)) {}
    Checkbox font(PanelFont font) const;
    QWidget* make(Assembly& assembly) const;

  private:
    QString title_;
    Watch<bool> on_;
    std::function<void(bool)> action_;
    PanelFont font_ = PanelStyle::shared().caption;
};

// A slider over a range of real numbers, showing the value the model holds.
class Slider : public Element<Slider> {
  public:
    Slider(Watch<double> value, double minimum, double maximum, std::function<void(double)> action)
        : value_(std::move(value)), minimum_(minimum), maximum_(maximum), action_(std::move(action)) {}
    Slider valueText(Watch<QString> text) const;
    Slider keyStep(double step) const;
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<double> value_;
    double minimum_, maximum_;
    std::function<void(double)> action_;
    std::optional<Watch<QString>> valueText_;
    double step_ = 1;
};

// A number in a small faint box beside a slider; screen readers pass over it, the slider says it.
Column ValueBox(Watch<QString> text, double width);

// The one-line text box.
class Field : public Element<Field> {
  public:
    Field(Watch<QString> text, std::function<void(const QString&)> action, QString placeholder = {})
        : text_(std::move(text)), action_(std::move(action)), placeholder_(std::move(placeholder)) {}
    // Holds at most that many characters: a longer text is cut there, as it is typed, pasted or shown.
    Field longest(int characters) const;
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<QString> text_;
    std::function<void(const QString&)> action_;
    QString placeholder_;
    std::optional<int> longest_;
};

// The panel's small text button.
class Button : public Element<Button> {
  public:
    Button(Watch<QString> title, std::function<void()> action)
        : title_(std::move(title)), action_(std::move(action)) {}
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<QString> title_;
    std::function<void()> action_;
};

// A capsule button: quiet, or prominent in the accent.
class Pill : public Element<Pill> {
  public:
    Pill(Watch<QString> title, std::function<void()> action)
        : title_(std::move(title)), action_(std::move(action)) {}
    Pill prominent(double height = 28) const;
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<QString> title_;
    std::function<void()> action_;
    PillButton::Look look_ = PillButton::Look::quiet;
    double height_ = 26;
};

// An in-panel link.
class Link : public Element<Link> {
  public:
    Link(Watch<QString> title, std::function<void()> action)
        : title_(std::move(title)), action_(std::move(action)) {}
    Link font(PanelFont font) const;
    Link ink(Watch<Ink> ink) const;
    // Plain text pressed like a link, with no underline.
    Link plain() const;
    Link titleAlign(Qt::Alignment alignment) const;
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<QString> title_;
    std::function<void()> action_;
    PanelFont font_ = PanelStyle::shared().caption;
    Watch<Ink> ink_ = Ink::soft;
    bool underlined_ = true;
    Qt::Alignment titleAlignment_ = Qt::AlignHCenter;
};

template <class T>
struct Chip {
    T value;
    QString title;
    QString accessibleName = {};
};

// A row of chips, one per option, sharing the width 4 points apart.
template <class T>
class Chips : public Element<Chips<T>> {
  public:
    Chips(Watch<T> current, std::vector<Chip<T>> chips, std::function<void(T)> action)
        : current_(std::move(current)), chips_(std::move(chips)), action_(std::move(action)) {}
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<T> current_;
    std::vector<Chip<T>> chips_;
    std::function<void(T)> action_;
};

// A symbol that is a button.
class IconButton : public Element<IconButton> {
  public:
    IconButton(Symbol symbol, double symbolSize, std::function<void()> action)
        : symbol_(symbol), size_(symbolSize), action_(std::move(action)) {}
    IconButton side(double points) const;
    IconButton ink(Ink ink) const;
    QWidget* make(Assembly& assembly) const;

  private:
    Symbol symbol_;
    double size_;
    std::function<void()> action_;
    double side_ = 22;
    Ink ink_ = Ink::soft;
};

// The keyboard-shortcut box.
class ShortcutBox : public Element<ShortcutBox> {
  public:
    ShortcutBox(Watch<QString> text, Watch<KeyBox::State> state, std::function<void()> action)
        : text_(std::move(text)), state_(std::move(state)), action_(std::move(action)) {}
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<QString> text_;
    Watch<KeyBox::State> state_;
    std::function<void()> action_;
};

// A picture well, with a clear button while it holds a picture.
class Well : public Element<Well> {
  public:
    Well(Watch<QImage> picture, QString placeholder, QString badge, std::function<void()> action)
        : picture_(std::move(picture)),
          placeholder_(std::move(placeholder)),
          badge_(std::move(badge)),
          action_(std::move(action)) {}
    Well onClear(std::function<void()> clear, QString accessibleName, QString toolTip) const;
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<QImage> picture_;
    QString placeholder_, badge_;
    std::function<void()> action_;
    std::function<void()> clear_;
    QString clearName_, clearTip_;
};

// The what's-new arrow.
class NewArrow : public Element<NewArrow> {
  public:
    explicit NewArrow(Watch<bool> onAccent = false) : onAccent_(std::move(onAccent)) {}
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<bool> onAccent_;
};

// A line across a column.
class Divider : public Element<Divider> {
  public:
    QWidget* make(Assembly& assembly) const;
};

// A system symbol.
class SymbolImage : public Element<SymbolImage> {
  public:
    SymbolImage(Symbol symbol, double size, Ink ink = Ink::strong)
        : symbol_(symbol), size_(size), ink_(ink) {}
    QWidget* make(Assembly& assembly) const;

  private:
    Symbol symbol_;
    double size_;
    Ink ink_;
};

// A picture fitted into a frame of points.
class Picture : public Element<Picture> {
  public:
    Picture(Watch<QImage> picture, QSizeF box) : picture_(std::move(picture)), box_(box) {}
    QWidget* make(Assembly& assembly) const;

  private:
    Watch<QImage> picture_;
    QSizeF box_;
};

// Any widget of the caller's, made with the host as its parent.
class Widget : public Element<Widget> {
  public:
    explicit Widget(std::function<QWidget*(const KitContext&, QWidget* parent)> make)
        : make_(std::move(make)) {}
    QWidget* make(Assembly& assembly) const { return make_(assembly.kit(), assembly.host()); }

  private:
    std::function<QWidget*(const KitContext&, QWidget*)> make_;
};

template <class T>
QWidget* Chips<T>::make(Assembly& assembly) const {
    std::vector<Item> items;
    for (const auto& chip : chips_) {
        const T value = chip.value;
        const auto current = current_;
        const auto action = action_;
        const QString title = chip.title;
        const QString name = chip.accessibleName.isEmpty() ? chip.title : chip.accessibleName;
        const Watch<bool> chosen([current, value] { return current() == value; }, current.sources());
        items.push_back(Item(Widget([=](const KitContext& kit, QWidget* parent) -> QWidget* {
                                 auto* button = new ChipButton(kit, title, parent);
                                 button->setAccessibleName(name);
                                 button->setAction([action, value] { action(value); });
                                 chosen.bind(button, [button](bool on) { button->setChosen(on); });
                                 return button;
                             }).stretch(1)));
    }
    return Row{spacing(4), Group(std::move(items))}.make(assembly);
}

}  // namespace pelm::layout
