/*
 * Poses the light on a stage, writes each pose as a PNG under a given folder and gathers the
 * captioned frames into contact sheets. One entry point does all its work in a loop and returns an
 * exit code. The other two take their still pictures first, then release the light and let timed
 * callbacks photograph the swing; the last callback restores the settings, puts the stage back and
 * quits with the exit code. Their state sits in a shared pointer that the callbacks hold, so it
 * lives as long as they need it.
 */
#include "harness/bulb_rounds.h"

#include <QDir>
#include <memory>

#include "designs/image_art.h"
#include "harness/light_stage.h"
#include "harness/picture_files.h"
#include "harness/runner_tools.h"
#include "harness/swing_frames.h"
#include "light/bulb_view.h"
#include "light/pull_controller.h"
#include "platform/system_log.h"
#include "store/settings.h"

namespace pelm::harness {
namespace {

QString fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// Copies the designs in their given order, so the sheets list them in that order too.
std::vector<Design> undrafted(const std::vector<Design>& designs) {
    std::vector<Design> kept;
    for (const Design& design : designs)
        if (design.status != Design::Status::draft) kept.push_back(design);
    return kept;
}

// How far below the top of the window the light's own top hangs at rest, for the guide line.
double guideDepth(const LightStage& stage) {
    // Reads the pose the view has now, so the light must already be held at rest. Layout values
    // are in art points measured up from the bottom, and the scale turns them into window points:
    // with height 600, cord end 150, hang 30 and scale 2, the depth is 600 - 120 · 2 = 360.
    const BulbView& view = stage.view();
    const CordPoints cord = view.layout().cordPoints(view.pose);
    return view.height() - (cord.end.y - view.design().objectHang) * view.sizeScale();
}

const QString edisonID = QStringLiteral("00-edison");

}  // namespace

// Takes two pictures of each design, drafts included, one per backdrop. The result is whatever the
// picture files report at the end, for the caller to use as its exit code.
int renderBulbChecks(PullController& pull, const QString& folder) {
    LightStage stage(pull);
    PictureFiles files;
    const QDir dir(folder);
    const std::vector<Design> designs = pull.designs();
    for (const Design& design : designs) {
        stage.show(design);
        for (const Backdrop& backdrop : {brightBackdrop(), darkBackdrop()}) {
            stage.light();
            // A pull far beyond the design's travel: its longest.
            const MotionTargets targets = pull.targetsFor(10000, 0);
            // The stretch has to be in the pose before the handle is clamped, because the clamp is
            // given that pose to work from. The huge pull above is thus brought down to what the
            // layout allows.
            LightPose pose;
            pose.stretch = targets.stretch;
            pose.handleOffset = stage.view().layout().clampHandleOffset(pose, targets.knob, 4);
            pull.holdStill(pose, targets.knob);
            files.writePNG(stage.framedPicture(backdrop),
                           dir.filePath(QStringLiteral("glow_check/") + design.id + QStringLiteral("_") +
                                        backdrop.name + QStringLiteral("_longest-pull.png")));
            // Ends the held pull, so the next backdrop or design does not start from a stretched
            // cord.
            stage.rest();
        }
    }
    stage.putBack();
    return files.finish(QStringLiteral("Pelmlight bulb pictures written to ") + folder);
}

namespace {

// Round 18's state while its swing frames are taken.
struct EdisonRound {
    // The round is built with a positional brace list, so a new or moved field must be matched
    // there.
    LightStage stage;
    PictureFiles files;
    QDir dir;
    QString folder;
    ArtSize sizeBefore;
    // True means hidden, the opposite sense of setPullCordShown, so it is negated when put back.
    bool cordHiddenBefore;
    // Filled one frame at a time during the swing and laid out on the sheet only after the last
    // one.
    std::vector<LightStage::TakenFrame> swing;
};

// Holds the pull first, since the caption reads the stretch from the resulting pose. `share` is
// the part of the full pull travel, 0 to 1. Both distances are multiplied by the size scale to
// give points on screen: a travel of 40 at share 0.5 and scale 1.5 reads "pull 30.0 pt".
void posePull(LightStage& stage, const QString& label, double share, const QString& path, SheetRow& row,
              PictureFiles& files) {
    stage.holdPull(share);
    const BulbView& view = stage.view();
    const double travel = stage.pullTravel();
    const QString caption = label + QStringLiteral(": pull ") + fixed(travel * share * view.sizeScale(), 1) +
                            QStringLiteral(" pt, design down ") +
                            fixed(view.pose.stretch * view.sizeScale(), 1) + QStringLiteral(" pt");
    stage.addFramed(files, path, caption, row);
}

}  // namespace

// Makes three sheets for one design: three pulls at each size, the light with its cord hidden, and
// the swing after a release. The stored size and cord setting are changed along the way and go
// back only in the last swing callback, so a new early return after the first change would have to
// restore them itself.
void renderEdisonRound(PullController& pull, const QString& folder) {
    Settings& settings = pull.settings();
    const auto edison = std::find_if(pull.designs().begin(), pull.designs().end(),
                                     [](const Design& d) { return d.id == edisonID; });
    // Leaves before any setting has been touched, so there is nothing to restore.
    if (edison == pull.designs().end()) {
        systemLog(QStringLiteral("Pelmlight: no design ") + edisonID + QStringLiteral(" to picture in ") +
                  folder);
        return quit(1);
    }
    // The size and the hidden flag are read here, ahead of the first change to either; reading
    // them later would save the round's own values.
    auto round = std::shared_ptr<EdisonRound>(new EdisonRound{LightStage(pull),
                                                              {},
                                                              QDir(folder),
                                                              folder,
                                                              Settings::artSizeOf(settings.sizePercent()),
                                                              settings.hiddenPullCords().contains(edisonID),
                                                              {}});
    LightStage& stage = round->stage;
    PictureFiles& files = round->files;
    const Design& design = *edison;
    // The size sheets picture the cord, so it is shown even if the stored setting hides it.
    settings.setPullCordShown(edisonID, true);

    struct Pose {
        double share;
        const char* label;
        const char* suffix;
    };
    // The suffix ends the file name, so it must differ between poses: half pull at one size gives
    // "frames/edison-", the size's name, then "-50.png".
    static constexpr Pose poses[] = {
        {0.0, "at rest", "0"}, {0.5, "half pull", "50"}, {1.0, "full pull", "100"}};
    std::vector<SheetRow> sizeRows;
    for (const ArtSize size : sizeLevels) {
        const QString name = artSizeNames.raw(size);
        settings.setSizePercent(Settings::percentOf(size));
        stage.show(design);
        stage.light();
        // The guide line's depth is taken from the current pose. Holding a pull of 0 first makes
        // it mark the resting height, against which the pulled frames in the same row can be
        // compared.
        stage.holdPull(0);
        SheetRow row{QStringLiteral("Edison ") + capitalised(name), {}, guideDepth(stage)};
        for (const Pose& pose : poses) {
            posePull(stage, QLatin1String(pose.label), pose.share,
                     round->dir.filePath(QStringLiteral("frames/edison-") + name + QStringLiteral("-") +
                                         QLatin1String(pose.suffix) + QStringLiteral(".png")),
                     row, files);
        }
        sizeRows.push_back(std::move(row));
    }
    files.writePNG(contactSheet(sizeRows),
                   round->dir.filePath(QStringLiteral("edison-pull-small-medium-large.png")));

    // The size loop ended on its last level, so the size is set again for the hidden-cord and
    // swing pictures, whose captions say Large.
    settings.setSizePercent(150);
    settings.setPullCordShown(edisonID, false);
    stage.show(design);
    stage.light();
    stage.holdPull(0);
    SheetRow hidden{QStringLiteral("Edison, Show pull cord off (Large)"), {}, guideDepth(stage)};
    stage.addFramed(files, round->dir.filePath(QStringLiteral("frames/edison-hidden-rest.png")),
                    QStringLiteral("cord hidden, at rest"), hidden);
    stage.holdPull(0.6);
    stage.addFramed(files, round->dir.filePath(QStringLiteral("frames/edison-hidden-drag.png")),
                    QStringLiteral("mid-drag: pull ") + fixed(stage.pullTravel() * 0.6, 1) +
                        QStringLiteral(" pt, design down ") + fixed(stage.view().pose.stretch, 1) +
                        QStringLiteral(" pt"),
                    hidden);
    files.writePNG(contactSheet({hidden}), round->dir.filePath(QStringLiteral("edison-cord-hidden.png")));

    // Undoes the hidden cord of the sheet before, and the design is shown again with the new
    // setting.
    settings.setPullCordShown(edisonID, true);
    stage.show(design);
    stage.light();
    // The swing needs a full pull to let go of, and the release must come right before the frames
    // start, as the captions count seconds from there.
    stage.holdPull(1.0);
    pull.letGoStill();
    SwingFrames::start(
        {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 1.0, 1.3, 1.7},
        [round](int index, Seconds elapsed) {
            const QString path = round->dir.filePath(QStringLiteral("frames/swing-") +
                                                     QString::number(index) + QStringLiteral(".png"));
            // Only takes the frame and its angle at this moment; writing waits for the closing
            // callback. The index, not the time, goes into the file name, so the eleven times give
            // swing-0 to swing-10.
            round->swing.push_back(round->stage.take(
                path, fixed(elapsed, 1) + QStringLiteral(" s: ") +
                          fixed(degrees(round->stage.view().pose.swingAngle), 1) + QStringLiteral("°")));
        },
        [round] {
            SheetRow first{
                QStringLiteral("Swing after release (Large): a frame every 0.1 s, then later"), {}, 0};
            SheetRow rest;
            // The first six frames, 0 to 0.5 s, fill the evenly spaced row, and the five from 0.6
            // to 1.7 s go in the second. Changing the list of times means changing this 6 as well.
            for (std::size_t i = 0; i < round->swing.size(); ++i)
                LightStage::addTaken(round->files, round->swing[i], i < 6 ? first : rest);
            round->files.writePNG(contactSheet({first, rest}),
                                  round->dir.filePath(QStringLiteral("edison-swing-frames.png")));
            // Settings go back before the stage does, and quitting comes last because it ends the
            // run with the files' exit code.
            Settings& stored = round->stage.settings();
            stored.setSizePercent(Settings::percentOf(round->sizeBefore));
            stored.setPullCordShown(edisonID, !round->cordHiddenBefore);
            round->stage.putBack();
            quit(round->files.finish(QStringLiteral("Pelmlight round 18 pictures written to ") +
                                     round->folder));
        });
}

namespace {

// Round 19's state while its swings are taken, one design after another.
struct LeanRound {
    // Also filled by a positional brace list, so the order of fields matters.
    LightStage stage;
    PictureFiles files;
    QDir dir;
    QString folder;
    ArtSize sizeBefore;
    // A copy held by the round, so indices and references into it stay good from one callback to
    // the next.
    std::vector<Design> designs;
    std::vector<SheetRow> swingRows;
    // Frames of the design now swinging; emptied before the next design starts.
    std::vector<LightStage::TakenFrame> taken;
};

// Reached once, when the index runs past the last design, or at once if there are no designs.
void finishLeanRound(const std::shared_ptr<LeanRound>& round) {
    round->files.writePNG(contactSheet(round->swingRows),
                          round->dir.filePath(QStringLiteral("lean-swing-frames.png")));
    round->stage.settings().setSizePercent(Settings::percentOf(round->sizeBefore));
    round->stage.putBack();
    quit(round->files.finish(QStringLiteral("Pelmlight round 19 pictures written to ") + round->folder));
}

// Photographs one design's swing, and its closing callback calls this again with the next index,
// so the designs swing strictly one after another on the one stage. With three designs, index 3
// finds none left and finishes the round.
void swingDesign(const std::shared_ptr<LeanRound>& round, std::size_t index) {
    if (index >= round->designs.size()) return finishLeanRound(round);
    const Design& design = round->designs[index];
    LightStage& stage = round->stage;
    stage.show(design);
    stage.light();
    // The same targets as the full lean in the still pictures, so the swing starts from a pose the
    // lean sheet shows.
    stage.holdTargets(300, 300);
    stage.pull().letGoStill();
    // The row must exist before the frames start, because the closing callback adds them to the
    // last row.
    round->swingRows.push_back({design.name + QStringLiteral(": swing after a full lean is let go"), {}, 0});
    SwingFrames::start(
        {0, 0.3, 0.6, 0.9, 1.2, 1.5, 1.8, 2.4},
        [round, id = design.id](int frame, Seconds elapsed) {
            // The design's own lean and the cord's swing are separate angles in the pose, so the
            // caption gives both. The id is captured by value for the file name.
            const BulbView& view = round->stage.view();
            round->taken.push_back(round->stage.take(
                round->dir.filePath(QStringLiteral("frames/swing-") + id + QStringLiteral("-") +
                                    QString::number(frame) + QStringLiteral(".png")),
                fixed(elapsed, 1) + QStringLiteral(" s: design ") + fixed(degrees(view.pose.angle), 1) +
                    QStringLiteral("°, cord ") + fixed(degrees(view.pose.swingAngle), 1) +
                    QStringLiteral("°")));
        },
        [round, index] {
            // The last row is still this design's, since the next one is added only by the call
            // below.
            for (const LightStage::TakenFrame& frame : round->taken)
                LightStage::addTaken(round->files, frame, round->swingRows.back());
            // Must happen before the next design begins, or its row would repeat these frames.
            round->taken.clear();
            swingDesign(round, index + 1);
        });
}

}  // namespace

// Makes the glow sheet, then the lean sheet, then starts the chain of swings that ends the run.
// The size stays at 150 through all three and is restored by the chain's end, while the glow size
// is put back as soon as its sheet is written.
void renderGlowAndLeanRound(PullController& pull, const QString& folder) {
    Settings& settings = pull.settings();
    auto round = std::shared_ptr<LeanRound>(new LeanRound{LightStage(pull),
                                                          {},
                                                          QDir(folder),
                                                          folder,
                                                          Settings::artSizeOf(settings.sizePercent()),
                                                          undrafted(pull.designs()),
                                                          {},
                                                          {}});
    LightStage& stage = round->stage;
    PictureFiles& files = round->files;
    // Read before the loop below sets each glow level in turn.
    const GlowSize glowBefore = settings.glowSize();
    settings.setSizePercent(150);

    std::vector<SheetRow> glowRows;
    for (const Design& design : round->designs) {
        SheetRow row{design.name + QStringLiteral(", Size Large, lit (Dark Mode)"), {}, 0};
        for (const GlowSize glow : glowLevels) {
            const QString name = glowSizeNames.raw(glow);
            // Set before the design is shown, so the picture, the window size and the edge alpha
            // in the caption all belong to this level.
            stage.setGlowSize(glow);
            stage.show(design);
            stage.light();
            stage.setDark(true);
            stage.holdTargets(0, 0);
            // Measured on the glow's picture in the pose just held. A value above zero means some
            // glow still reaches the picture's edge instead of fading out before it.
            const double edge = LightStage::edgeAlpha(stage.glowPicture(2));
            stage.addFramed(files,
                            round->dir.filePath(QStringLiteral("frames/glow-") + design.id +
                                                QStringLiteral("-") + name + QStringLiteral(".png")),
                            QStringLiteral("Glow ") + capitalised(name) + QStringLiteral(": window ") +
                                fixed(stage.view().width(), 0) + QStringLiteral(" x ") +
                                fixed(stage.view().height(), 0) + QStringLiteral(" pt, largest edge alpha ") +
                                fixed(edge, 4),
                            row);
        }
        glowRows.push_back(std::move(row));
    }
    files.writePNG(contactSheet(glowRows), round->dir.filePath(QStringLiteral("glow-sizes-all-designs.png")));
    // The lean and swing pictures that follow therefore use the stored glow size, not the last
    // level of the loop.
    stage.setGlowSize(glowBefore);

    struct Lean {
        const char* label;
        double pulledDown;
        double sideways;
    };
    // The sideways distance, with no decimals, ends the file name as 0, 40 or 300. Two entries
    // that round to the same number would overwrite each other's frame.
    static constexpr Lean leans[] = {{"at rest", 0, 0},
                                     {"mid-lean (hand 40 pt right)", 300, 40},
                                     {"full lean (hand far right)", 300, 300}};
    std::vector<SheetRow> leanRows;
    for (const Design& design : round->designs) {
        stage.show(design);
        stage.light();
        SheetRow row{design.name + QStringLiteral(", Size Large"), {}, 0};
        for (const Lean& lean : leans) {
            // The pose must be held before the measurement, because a leaning light can bring its
            // glow nearer the window's edge than a hanging one.
            stage.holdTargets(lean.pulledDown, lean.sideways);
            const double edge = LightStage::edgeAlpha(stage.glowPicture(2));
            stage.addFramed(
                files,
                round->dir.filePath(QStringLiteral("frames/lean-") + design.id + QStringLiteral("-") +
                                    fixed(lean.sideways, 0) + QStringLiteral(".png")),
                QLatin1String(lean.label) + QStringLiteral(": ") +
                    fixed(degrees(stage.view().pose.angle), 1) + QStringLiteral("°, glow edge alpha ") +
                    fixed(edge, 4),
                row);
        }
        leanRows.push_back(std::move(row));
    }
    files.writePNG(contactSheet(leanRows), round->dir.filePath(QStringLiteral("lean-all-designs.png")));

    // Comes last, since this chain reuses the stage and quits the program when it is done.
    swingDesign(round, 0);
}

}  // namespace pelm::harness
