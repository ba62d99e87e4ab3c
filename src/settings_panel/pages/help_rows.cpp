// The Help page's last rows: the version and the update check, and the pull log with the maker's link.

#include "onboarding/updates.h"
#include "settings_panel/pages/page_links.h"
#include "settings_panel/pages/page_parts.h"
#include "store/web_addresses.h"

namespace pelm::pages {

using namespace layout;
using Kind = Updates::Phase::Kind;

Item updatesRow(Updates& updates) {
    const auto& phase = updates.phase();
    const auto status = computed(
        [&phase] {
            switch (phase().kind) {
                case Kind::checking:
                    return QStringLiteral("Checking…");
                case Kind::upToDate:
                    return QStringLiteral("You're up to date");
                case Kind::failed:
                    return phase().message;
                default:
                    return QString();
            }
        },
        phase);
    const auto canCheck = computed(
        [&phase] {
            const Kind kind = phase().kind;
            return kind != Kind::checking && kind != Kind::downloading && kind != Kind::restarting;
        },
        phase);
    // A build without a feed or a key has no updater to ask: its row says so, in place of a check that
    // could do nothing.
    const Watch<bool> updating = updates.updatesItself();
    const auto notUpdating =
        computed([&updates] { return !updates.updatesItself()(); }, updates.updatesItself());
    return Group({
        Note("Version " + Updates::versionText()).oneLine().keepsWidth(),
        Button("Check for updates", [&updates] { updates.checkNow(); })
            .enabled(canCheck)
            .keepsWidth()
            .shown(updating),
        // Of the row, only a failed check's message may be cut; it has the room the others leave.
        Note(status).oneLine().shown(computed([status] { return !status().isEmpty(); }, phase)),
        Note("This build does not update itself").oneLine().shown(notUpdating),
        Stretch{4},
        Checkbox("Turn off automatic checks", updates.autoChecksOff(),
                 [&updates](bool off) { updates.setAutoChecksOff(off); })
            .hint("Off by default: Pelmlight looks for updates at launch and once a day")
            .keepsWidth()
            .shown(updating),
    });
}

Item pullLogRow(SettingsModel& m) {
    const auto note = computed([&m] { return m.reportNote()().value_or(QString()); }, m.reportNote());
    return Group({
        Button("Save a pull log", [&m] { m.savePullLog(); })
            .hint(
                "Writes a text file to your Desktop with your pulls in the last 10 minutes (app names only)")
            .keepsWidth(),
        Note(note).wraps(2).shown(computed([&m] { return m.reportNote()().has_value(); }, m.reportNote())),
        Stretch{4},
        Link("Made by Brindle Works", [] { openMakerSite(); })
            .accessibleName("Made by Brindle Works, opens " + QString::fromLatin1(web::makerHost) +
                            " in your browser")
            .keepsWidth(),
    });
}

}  // namespace pelm::pages
