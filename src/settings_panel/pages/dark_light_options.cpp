// The Dark & Light sub-page: a wallpaper for each mode, where it goes, and the way back to the desktop
// pictures there were before.

#include "settings_panel/pages/page_parts.h"
#include "settings_panel/pages/page_rows.h"

namespace pelm::pages {

using namespace layout;

namespace {

// One mode's picture well. `dark` picks the entry in wallpaperThumbs, the mode's name in every
// text, and the wallpaper that choosing and clearing act on. The closures keep a reference to the
// model and a copy of the flag, so the model must outlive the row.
Item well(SettingsModel& m, bool dark) {
    const QString mode = dark ? QStringLiteral("Dark") : QStringLiteral("Light");
    const auto thumbnail = computed(
        [&m, dark] {
            const auto& thumbs = m.wallpaperThumbs();
            // A mode with no entry yields a null image, which the texts below read as "no
            // wallpaper yet". The lookup uses find so that asking never adds an entry.
            const auto found = thumbs.find(dark);
            return found == thumbs.end() ? QImage() : found->second;
        },
        m.wallpaperThumbs);
    // Makes a text that changes with the picture: `yes` while there is a thumbnail, `no` while
    // there is none. For the dark well the tooltip reads "Choose a wallpaper for Dark Mode" at
    // first and "Change the Dark Mode wallpaper" once a thumbnail arrives. The watch names
    // wallpaperThumbs as its source, since that is what the thumbnail is worked out from.
    auto text = [&m, thumbnail](QString yes, QString no) {
        return Watch<QString>(
            [thumbnail, yes = std::move(yes), no = std::move(no)] { return thumbnail().isNull() ? no : yes; },
            {&m.wallpaperThumbs});
    };
    return Well(thumbnail, "+ " + mode, mode, [&m, dark] { m.chooseWallpaper(dark); })
        .onClear([&m, dark] { m.clearWallpaper(dark); }, "Clear the " + mode + " Mode wallpaper", "Clear")
        .toolTip(text("Change the " + mode + " Mode wallpaper", "Choose a wallpaper for " + mode + " Mode"))
        .accessibleName(text(mode + " Mode wallpaper, change", "Add a wallpaper for " + mode + " Mode"))
        .height(44)
        .stretch(1);
}

}  // namespace

// The switch for which screens get the picture stands above the two wells, light before dark, with
// the note and the restore link beside them. The last note shows only while no pull action is Dark
// & Light.
Item darkLightOptions(SettingsModel& m) {
    return Group({
        Column{spacing(6),
               Row{spacing(10), SectionHeader("Wallpaper"), Stretch{4},
                   Segments<bool>(m.wallpaperAllScreens,
                                  {{"This screen only", false, "Wallpaper on this screen only"},
                                   {"All connected screens", true, "Wallpaper on all connected screens"}},
                                  [&m](bool all) { m.setWallpaperAllScreens(all); })
                       .switchWidth(270)},
               Row{spacing(10), well(m, false), well(m, true),
                   Column{spacing(3),
                          Note(computed(
                                   [&m] {
                                       // A problem outranks both other texts, and the note's ink
                                       // turns to the warning colour on the same condition, so
                                       // text and colour change together.
                                       if (const auto problem = m.wallpaperProblem()) return *problem;
                                       // The first call fetches the watched value and the second
                                       // reads it.
                                       return m.wallpaperSoonNote()()
                                                  ? QStringLiteral("Wallpapers coming soon")
                                                  : QStringLiteral("The picture goes on every workspace.");
                                   },
                                   m.wallpaperSoonNote(), m.wallpaperProblem))
                              .ink(computed([&m] { return m.wallpaperProblem() ? Ink::warning : Ink::soft; },
                                            m.wallpaperProblem)),
                          PageLink(
                              "Restore my wallpaper", [&m] { m.restoreWallpaper(); },
                              "Puts back the wallpaper you had before Pelm changed it")
                              .shown(m.hasOriginalWallpaper())}
                       .stretch(1)}},
        Note("These work when Pull action is Dark & Light.")
            .shown(computed([&m] { return m.actions()().count(Settings::Action::darkLight) == 0; },
                            m.actions())),
    });
}

}  // namespace pelm::pages
