#pragma once

// What the pages bind beyond single published values: the model's what's-new and tour readings with the
// values they follow, and the maker's site.

#include <QString>
#include <QUrl>

#include "settings_panel/settings_model.h"
#include "ui/observable.h"

namespace pelm::pages {

// The model's `isNew` for a control's arrow, read again whenever the unseen items change.
Watch<bool> isNew(const SettingsModel& model, MenuTab tab, const QString& part);
// The model's `tourHighlightsControl` for a control's ring, read again at every tour step.
Watch<bool> tourHighlights(const SettingsModel& model, const QString& control);

// Opens the maker's site in the default browser, only when it is a web address with a host.
void openMakerSite();
// Whether `url` may be handed to the browser: http or https, with a host.
bool isOpenableWebAddress(const QUrl& url);

}  // namespace pelm::pages
