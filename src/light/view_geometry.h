#pragma once

// Where the cord, the art, the pull string and the handle go in a pose, and the room they may take:
// the geometry of the light's view, worked out from the design, its BulbGeometry, the view's scale and
// size. It holds no state; it reads the view's values for as long as it lives, so make one when needed.
//
// Content coordinates: the view's points divided by its size scale, origin at the bottom-left, y upward;
// the cord hangs from the top centre. Art units: the design's points, origin at the art's bottom-left.

#include "designs/design.h"
#include "light/bulb_geometry.h"
#include "light/light_pose.h"

namespace pelm {

struct CordPoints {
    Point top;
    Point end;
    double angle = 0;  // the lean, within the view's limit
};

struct StringPoints {
    Point top;        // where the string hangs from the art
    Point end;        // the top of the handle
    Point handle;     // the bottom of the handle
    Point direction;  // from the top toward the handle, of length 1
};

// The pendulum length of the light, and its part below the cord end.
struct SwingLength {
    double length = 0;
    double drop = 0;
};

// Where the art's body is drawn: its cord anchor at `position`, turned by `angle` and scaled by the
// design's art scale.
struct ArtPlacement {
    Point position;
    double angle = 0;
};

class ViewGeometry {
  public:
    // viewSize in the view's own points.
    ViewGeometry(const Design& design, const BulbGeometry& geometry, double sizeScale, Size viewSize);

    const Design& design() const { return design_; }
    const BulbGeometry& geometry() const { return geometry_; }
    double sizeScale() const { return scale_; }
    // The view's size in content points.
    Size contentSize() const { return content_; }

    bool showsPullString() const;
    // The size of the light's window in screen points, within largestWindow.
    Size preferredSize() const;
    // The first screen's size: the light's window is never larger.
    static Size largestWindow();
    // The largest lean the cord may take, radians.
    double maxSwingAngle(double cordLength) const;
    CordPoints cordPoints(const LightPose& pose) const;
    SwingLength swingLength() const;
    Point rotatedPullAnchor(Point cordEnd, double angle) const;
    StringPoints stringGeometry(const LightPose& pose) const;
    // The handle offset kept `margin` screen points inside the left, right and bottom edges.
    Point clampHandleOffset(const LightPose& pose, Point offset, double margin) const;
    bool handleFits(const LightPose& pose, double swingAngle, double margin) const;
    // The largest share of the swing angle at which the handle still fits; 0 when none does.
    double clampSwingAngle(const LightPose& pose, double swingAngle, double margin) const;
    ArtPlacement artPlacement(const LightPose& pose) const;
    // The bottom of the pull handle where it hangs, with the drift but not the handle's own offset or
    // swing; for a design without a string, three quarters down its hang. What hangs by the light (the
    // hint) is placed at it.
    Point handleBottom(const LightPose& pose) const;
    // A point in art units in content coordinates.
    Point contentPoint(const LightPose& pose, Point artPoint) const;
    // Whether a content point touches the handle or the string; false when the view shows none. The
    // art's own shape is tested by its layers.
    bool touchesPullString(const LightPose& pose, Point content, double slack) const;
    // Whether a content point lies near the middle of small art (art scale below 1), which is otherwise
    // hard to catch.
    bool touchesSmallArt(const LightPose& pose, Point content, double slack) const;
    // The two tests above for one pose, made once for testing many points.
    struct Touches {
        std::optional<StringPoints> string;
        double handleHalfWidth = 0;
        std::optional<Point> smallArtMiddle;
        double scale = 1;
        bool pullString(Point content, double slack) const;
        bool smallArt(Point content, double slack) const;
    };
    Touches touches(const LightPose& pose) const;

  private:
    const Design& design_;
    const BulbGeometry& geometry_;
    double scale_;
    Size content_;
};

// The distance from a point to the segment a-b.
double distanceToSegment(Point point, Point a, Point b);

}  // namespace pelm
