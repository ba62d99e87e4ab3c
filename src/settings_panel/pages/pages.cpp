#include "settings_panel/pages/pages.h"

namespace pelm::pages {

using namespace layout;

Item page(MenuTab tab, const PageHost& host) {
    switch (tab) {
        case MenuTab::pullAction:
            return Column{spacing(10), pullActionPage(host.model)}.expands();
        case MenuTab::design:
            return Column{spacing(10), designPage(host.model)}.expands();
        case MenuTab::lookFeel:
            return Column{spacing(12), lookFeelPage(host.model)};
        case MenuTab::soundBehaviour:
            return Column{spacing(8), soundBehaviourPage(host.model)};
        case MenuTab::guide:
            // Its text runs taller in this face than the page was drawn for: 4 points apart, it fits.
            return Column{spacing(4), helpPage(host)};
    }
    return Column{};
}

QWidget* buildPage(MenuTab tab, const PageHost& host, const KitContext& kit, QWidget* parent) {
    return build(page(tab, host), kit, parent);
}

}  // namespace pelm::pages
