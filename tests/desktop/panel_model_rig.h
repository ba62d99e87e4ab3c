#pragma once

// The settings panel's model over a profile of its own, with the designs the bundle beside the program
// ships (or another bundle's): what a test needs to make the panel's pages in this process.

#include <QFileInfo>
#include <QTemporaryDir>

#include "onboarding/updates.h"
#include "platform/bundle.h"
#include "platform/global_keys.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_model.h"
#include "store/settings.h"
#include "system/hot_key.h"

struct PanelModelRig {
    // With the designs of the bundle in that folder: the one beside the program unless a test gives another.
    explicit PanelModelRig(
        const QString& bundleFolder = QFileInfo(QStringLiteral(PELM_EXECUTABLE)).absolutePath())
        : bundle(bundleFolder) {}

    QTemporaryDir folder;
    pelm::UserDefaults defaults{folder.path(), QStringLiteral("site.pelm.Pelmlight")};
    pelm::Settings settings{defaults};
    pelm::HotKey hotKey{pelm::GlobalKeys::shared()};
    pelm::Bundle bundle;
    pelm::SettingsModel model{
        settings, pelm::Design::loadAll(bundle.resourcePath(QStringLiteral("Designs"))).designs, &hotKey};
    pelm::Updates updates{defaults, {}, [](pelm::UpdaterDriver&, QStringList) { return nullptr; }};
};
