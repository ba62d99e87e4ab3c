#pragma once

// What the pages read and do beyond the model's own operations: the what's-new arrows and the tour's
// rings they carry, switching the tab, showing what's new again, and the maker's site.

#include <QString>
#include <QUrl>

#include "settings_panel/settings_model.h"
#include "ui/observable.h"

namespace pelm::pages {

// True while the what's-new item of that tab and part is unseen.
Watch<bool> isNew(const SettingsModel& model, MenuTab tab, const QString& part);
// True while a tour step that points at the control `id` shows.
Watch<bool> tourHighlights(const SettingsModel& model, const QString& id);

// Shows another tab; what was new on the page being left counts as seen.
void selectTab(SettingsModel& model, MenuTab tab);
// The arrows of the running build's new items show again, as after an update, from this opening on.
void showWhatsNewAgain(SettingsModel& model);

// Opens the maker's site in the default browser, only when it is a web address with a host.
void openMakerSite();
// Whether `url` may be handed to the browser: http or https, with a host.
bool isOpenableWebAddress(const QUrl& url);

}  // namespace pelm::pages
