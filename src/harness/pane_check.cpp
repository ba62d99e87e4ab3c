/*
 * Measures by building: a page is made of real widgets under a host that is not shown, asked for
 * the height it wants at the page's width, and held against the body height. paneCheck drives the
 * live model from state to state and calls pageHeight right after each change, because a page is
 * built afresh from what the model holds at that moment. A state must therefore be set before its
 * line is made, and the values saved on the way are set back once their group is measured.
 */
#include "harness/pane_check.h"

#include <QWidget>
#include <cmath>
#include <memory>

#include "harness/runner_tools.h"
#include "settings_panel/pages/pages.h"
#include "settings_panel/panel_geometry.h"
#include "settings_panel/settings_content.h"
#include "settings_panel/settings_model.h"
#include "ui/layout.h"
#include "ui/panel_style.h"

namespace pelm::harness {
namespace {

using namespace layout;

constexpr double body = panel_geometry::bodyHeight;

// The limit itself counts as fitting: with a body of 420, a page of 420 fits and one of 421 is too
// tall.
QString verdict(const QString& what, double needed) {
    return QStringLiteral("%1: needs %2 of %3 pt: %4")
        .arg(what)
        .arg(needed, 0, 'f', 0)
        .arg(body, 0, 'f', 0)
        .arg(needed <= body ? QStringLiteral("fits") : QStringLiteral("TOO TALL"));
}

// The height an item takes at `width`, laid out as the panel lays it out, at scale 1.
double fittingHeight(const Item& item, double width) {
    // The host is the parent of what is built and dies at the end of the call, so nothing but the
    // number may leave here.
    auto host = std::make_unique<QWidget>();
    const KitContext kit = KitContext::standalone();
    KitContainer* content = build(item, kit, host.get());
    // Fonts and style settle on polishing, which Qt otherwise puts off until a widget is shown;
    // without it the height could be that of an unstyled page.
    content->ensurePolished();
    const int w = static_cast<int>(std::round(width));
    // Wrapped text grows taller as it gets narrower, so the width has to be asked about; content
    // without that dependence answers with its size hint.
    return content->hasHeightForWidth() ? content->heightForWidth(w) : content->sizeHint().height();
}

// A tab's page under its title, with the page area's margins, as the panel shows it.
double pageHeight(SettingsModel& model, Updates& updates, MenuTab tab) {
    const auto& style = PanelStyle::shared();
    const pages::PageHost host{model, updates};
    const Item area = Column{spacing(14), padding(20),
                             Row{spacing(8), Text(tabLook(tab).title).font(style.pageTitle), Stretch{}},
                             Widget([host, tab](const KitContext& kit, QWidget* parent) {
                                 return pages::buildPage(tab, host, kit, parent);
                             })};
    // The column pads 20 on either side, so 40 is added to leave the page itself its full
    // pageWidth.
    return fittingHeight(area, pages::pageWidth + 40);
}

}  // namespace

QStringList paneCheck(SettingsModel& model, Updates& updates) {
    model.reload();
    QStringList lines;
    const Settings::Actions savedActions = model.actions().value();
    const bool showedDarkLight = model.pullActionShowsDarkLight().value();
    // Off first, so that the loop measures the page of each pull choice and not the Dark & Light
    // options, which get their own line below.
    model.setPullActionShowsDarkLight(false);
    for (const PullChoice& choice : pullChoices) {
        model.setActions(choice.set());
        lines << verdict(QStringLiteral("Pull action, ") + QString::fromUtf8(choice.title),
                         pageHeight(model, updates, MenuTab::pullAction));
    }
    model.setActions(savedActions);

    const auto savedPart = model.lookPart().value();
    using Part = SettingsModel::LookPart;
    for (const auto& design : model.visibleDesigns()) {
        model.setCurrentDesignID(design.id);
        // The options follow the design, so they are refreshed before any of this design's pages
        // is built.
        model.refreshDesignOptions();
        for (const Part part : {Part::size, Part::cord, Part::glow, Part::swing}) {
            model.setLookPart(part);
            lines << verdict(QStringLiteral("Look & Feel (%1), %2")
                                 .arg(capitalised(SettingsModel::lookPartNames.raw(part)), design.name),
                             pageHeight(model, updates, MenuTab::lookFeel));
        }
        lines << verdict(QStringLiteral("Sound & Behaviour, ") + design.name,
                         pageHeight(model, updates, MenuTab::soundBehaviour));
    }
    model.reload();
    model.setLookPart(Part::size);
    const bool capped = model.sizeCapped.value();
    // Set by hand so that the page with the screen note is measured even when the present screen
    // does not cap the size.
    model.sizeCapped.set(true);
    lines << verdict(QStringLiteral("Look & Feel (Size, with the screen note)"),
                     pageHeight(model, updates, MenuTab::lookFeel));
    model.sizeCapped.set(capped);
    model.setLookPart(savedPart);

    model.setPullActionShowsDarkLight(true);
    lines << verdict(QStringLiteral("Pull action (Dark & Light)"),
                     pageHeight(model, updates, MenuTab::pullAction));
    model.setPullActionShowsDarkLight(showedDarkLight);
    lines << verdict(QStringLiteral("Design"), pageHeight(model, updates, MenuTab::design));
    lines << verdict(QStringLiteral("Help"), pageHeight(model, updates, MenuTab::guide));

    const double sidebar = fittingHeight(settingsSidebar(model), 228);
    lines << QStringLiteral("Sidebar: needs %1 of %2 pt: %3")
                 .arg(sidebar, 0, 'f', 0)
                 .arg(body, 0, 'f', 0)
                 .arg(sidebar <= body ? QStringLiteral("fits") : QStringLiteral("TOO TALL"));
    model.reload();
    return lines;
}

}  // namespace pelm::harness
