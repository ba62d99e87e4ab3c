// Every control rendered in both modes at the three panel scales and two pixel densities: no text is cut
// and no glyph is missing. With PELM_KIT_SHEET set to a folder, the renders and a contact sheet of them
// are written there to be looked at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

#include "kit_fixture.h"
#include "kit_gallery.h"
#include "platform/appearance_mode.h"
#include "ui/choice_card.h"
#include "ui/kit_container.h"
#include "ui/layout.h"
#include "ui/marks.h"
#include "ui/segment_switch.h"
#include "ui/text_view.h"

using namespace pelm;

namespace {

// ContactSheet puts three renders in a row, one for each scale, so its row split depends on this
// count.
constexpr double scales[] = {0.8, 0.975, 1.15};

// The ground behind the controls, which are rendered without a window background of their own.
QColor backing(Mode mode) {
    return mode == Mode::dark ? QColor(40, 40, 43) : QColor(236, 236, 238);
}

// Sizes are rounded up so that a fractional ratio loses no edge: 101 points at 1.5 need 152
// pixels. The mode picks only the ground; the controls take theirs from AppearanceMode, so a
// caller must set both alike.
QImage render(QWidget* root, Mode mode, double ratio) {
    QImage image(QSize(int(std::ceil(root->width() * ratio)), int(std::ceil(root->height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(backing(mode));
    root->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A gallery laid out at one scale in a shown window. The model is declared first and so destroyed
// last, after the window whose controls were built on it.
struct Shown {
    std::unique_ptr<GalleryModel> model = std::make_unique<GalleryModel>();
    KitWindow window;
    KitContainer* gallery = nullptr;

    explicit Shown(double scale) {
        model->scale.set(scale);
        gallery = buildGallery(*model, window.window.get());
        RingLayer::install(window.window.get(), model->kit);
        const int width = int(std::lround(galleryWidth * scale));
        // heightForWidth is not positive when the layout's height does not depend on its width;
        // the size hint gives the height then.
        window.window->resize(width, gallery->heightForWidth(width) > 0 ? gallery->heightForWidth(width)
                                                                        : gallery->sizeHint().height());
        gallery->resize(window.window->size());
        window.window->show();
        // Layout work is partly posted as events; running them here settles the sizes before a
        // test measures.
        QApplication::processEvents();
    }
};

}  // namespace

TEST(Gallery, NoTextIsCutAtAnyScale) {
    for (double scale : scales) {
        Shown shown(scale);
        SCOPED_TRACE(scale);
        for (auto* text : shown.gallery->findChildren<TextView*>()) {
            // Only single-line text is checked here, since wrapped text is judged by its height
            // further down.
            if (text->isHidden() || text->hasHeightForWidth()) continue;
            EXPECT_EQ(text->fitted(text->width()).text, text->text());
            EXPECT_GE(text->height(), text->sizeHint().height()) << text->text().toStdString();
        }
        for (auto* card : shown.gallery->findChildren<ChoiceCard*>()) {
            EXPECT_EQ(card->shownCaption(), card->caption());
        }
        for (auto* button : shown.gallery->findChildren<QAbstractButton*>()) {
            // Cards are left out because they may shrink their caption to fit; the loop above
            // compares the caption itself. The one point of slack below allows for rounding to
            // whole points.
            if (button->isHidden() || qobject_cast<ChoiceCard*>(button)) continue;
            EXPECT_GE(button->width(), button->sizeHint().width() - 1) << button->text().toStdString();
        }
        for (auto* wrapped : shown.gallery->findChildren<TextView*>()) {
            if (wrapped->hasHeightForWidth() && !wrapped->isHidden()) {
                EXPECT_GE(wrapped->height(), wrapped->heightForWidth(wrapped->width()));
            }
        }
    }
}

TEST(Gallery, EveryGlyphTheKitWritesHasAFace) {
    KitWindow w;
    ASSERT_TRUE(spaceGroteskAvailable());
    // Space Grotesk lacks the modifier-key signs; each falls back to a face that has it.
    const QString text = QStringLiteral("⌘ ⌥ ⌃ ⇧ › … × “ ” ’ – Pull shortcut 100%");
    for (auto weight : {FontWeight::regular, FontWeight::medium, FontWeight::semibold, FontWeight::bold}) {
        QTextLayout layout(text, appFont(11, weight));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            // Index 0 is a font's missing-glyph box. The layout makes a separate run for each
            // fallback face, so every run has to be looked at.
            for (quint32 index : run.glyphIndexes())
                EXPECT_NE(index, 0u) << run.rawFont().familyName().toStdString();
            glyphs += run.glyphIndexes().size();
        }
        // Each character here is a single UTF-16 unit and should give one glyph, spaces included,
        // so the sum equals the string's length.
        EXPECT_EQ(glyphs, text.size());
    }
}

// A picture drawn at one pixel a point and doubled repeats every pixel in pairs along a row.
bool doubled(const QImage& image) {
    // The pairs may start at an even or an odd column. A row A A B B matches at offset 0, and A B
    // B C C at offset 1; one unequal pair in any row rules an offset out.
    for (int offset : {0, 1}) {
        bool pairs = true;
        for (int y = 0; y < image.height() && pairs; ++y) {
            for (int x = offset; x + 1 < image.width(); x += 2) {
                if (image.pixel(x, y) != image.pixel(x + 1, y)) {
                    pairs = false;
                    break;
                }
            }
        }
        // A blank image passes as doubled too, which is why the caller also checks that something
        // was drawn.
        if (pairs) return true;
    }
    return false;
}

TEST(Gallery, SymbolsAreDrawnAtThePicturesOwnDensity) {
    KitWindow w;
    auto* root = layout::build(layout::Row{layout::SymbolImage(Symbol::globe, 22)}, w.kit, w.window.get());
    w.window->resize(root->sizeHint());
    root->resize(root->sizeHint());
    w.show();
    // Twice the size in pixels with a ratio of 2: a symbol stretched from one pixel a point would
    // show up here as equal pairs.
    QImage image(root->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    w.window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
    }
    EXPECT_GT(inked, 200);
    EXPECT_FALSE(doubled(image));
}

TEST(Gallery, ItChangesWithTheModeAtOnce) {
    Shown shown(0.975);
    AppearanceMode::shared().setFixed(false);
    // The same widgets are rendered before and after the switch with no events run in between, so
    // the new colours may not wait for the event loop.
    const QImage light = render(shown.gallery, Mode::light, 1);
    AppearanceMode::shared().setFixed(true);
    const QImage dark = render(shown.gallery, Mode::dark, 1);
    // A chosen card's caption is near black in Light Mode and white in Dark Mode.
    auto* card = shown.gallery->findChildren<ChoiceCard*>().first();
    // Twelve points above the card's lower edge, where the caption runs. The renders have a ratio
    // of 1, so this point serves directly as a pixel position.
    const QPoint inside = card->mapTo(shown.gallery, QPoint(card->width() / 2, card->height() - 12));
    // Scans 41 pixels along the row, since a single one could fall between two letters.
    auto darkest = [&](const QImage& image) {
        int least = 255;
        for (int dx = -20; dx <= 20; ++dx)
            least = std::min(least, qGray(image.pixel(inside + QPoint(dx, 0))));
        return least;
    };
    auto lightest = [&](const QImage& image) {
        int most = 0;
        for (int dx = -20; dx <= 20; ++dx) most = std::max(most, qGray(image.pixel(inside + QPoint(dx, 0))));
        return most;
    };
    EXPECT_LT(darkest(light), 90);
    EXPECT_GT(lightest(dark), 200);
    // The mode is shared by the whole process; a fixed one left behind would carry over to the
    // tests that follow.
    AppearanceMode::shared().setFixed(std::nullopt);
}

TEST(Gallery, ContactSheet) {
    const QString folder = qEnvironmentVariable("PELM_KIT_SHEET");
    if (folder.isEmpty()) GTEST_SKIP() << "set PELM_KIT_SHEET to a folder to write the renders";
    QDir().mkpath(folder);
    std::vector<std::pair<QString, QImage>> sheet;
    for (Mode mode : {Mode::light, Mode::dark}) {
        // Set before the gallery is built, and to the same mode that render gets for the ground.
        AppearanceMode::shared().setFixed(mode == Mode::dark);
        for (double scale : scales) {
            Shown shown(scale);
            // One card with the keyboard's ring, and the tour's ring on a segment.
            shown.model->tourOnSize.set(true);
            auto* card = shown.gallery->findChildren<ChoiceCard*>().at(1);
            card->setFocus(Qt::TabFocusReason);
            // The ring needs both the focus and the keyboard marked as in use; no key is sent
            // here, so the model is told directly.
            shown.model->keyboardUsed.set(true);
            QApplication::processEvents();
            for (double ratio : {1.0, 2.0}) {
                // Gives names such as kit-dark-0.800-x2.png, with three decimals for each scale.
                const QString name = QStringLiteral("kit-%1-%2-x%3.png")
                                         .arg(mode == Mode::dark ? "dark" : "light")
                                         .arg(scale, 0, 'f', 3)
                                         .arg(int(ratio));
                QImage image = render(shown.window.window.get(), mode, ratio);
                image.save(folder + QLatin1Char('/') + name);
                // Only the double-density renders go on the sheet: three light ones, then three
                // dark. They are drawn at half their pixel size, hence the halves below.
                if (ratio == 2.0) sheet.emplace_back(name, image);
            }
        }
    }
    AppearanceMode::shared().setFixed(std::nullopt);
    int width = 0;
    int height = 0;
    for (const auto& [name, image] : sheet) {
        width += image.width() / 2 + 20;
        height = std::max(height, image.height() / 2);
    }
    // The 60 is three gaps of 20. With a height of 500 the rows start at 20 and 540, and the sheet
    // ends at 1060, 20 below the second row.
    QImage contact(width + 20, 2 * height + 60, QImage::Format_RGB32);
    contact.fill(QColor(128, 128, 128));
    QPainter painter(&contact);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    int x = 20;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const auto& [name, image] = sheet[i];
        const int row = i < 3 ? 0 : 1;
        // The first dark render starts the second row back at the left margin.
        if (i == 3) x = 20;
        const QSize half = image.size() / 2;
        painter.drawImage(QRect(QPoint(x, 20 + row * (height + 20)), half), image);
        x += half.width() + 20;
    }
    painter.end();
    EXPECT_TRUE(contact.save(folder + QStringLiteral("/kit-contact-sheet.png")));
}
