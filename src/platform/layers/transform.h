#pragma once

// Transforms of the layer tree, in the conventions the art is written in:
// points are row vectors (p' = p x M), so m41 and m42 are the translation and m34 carries perspective;
// `a.concatenated(b)` applies a first, then b; `t.rotated(...)`, `t.scaled(...)`, `t.translated(...)`
// apply the new step first and t after. Angles are radians; with y
// upward a positive rotation about z turns counter-clockwise on screen.

#include <QTransform>

#include "platform/geometry.h"

namespace pelm {

// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double angle);

    AffineTransform concatenated(const AffineTransform& then) const;
    AffineTransform translated(double x, double y) const { return translation(x, y).concatenated(*this); }
    AffineTransform scaled(double sx, double sy) const { return scale(sx, sy).concatenated(*this); }
    AffineTransform rotated(double angle) const { return rotation(angle).concatenated(*this); }
    // The identity when this transform cannot be inverted.
    AffineTransform inverted() const;

    Point map(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool isIdentity() const { return *this == AffineTransform{}; }
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// A 4 x 4 transform of the layer tree.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static Transform3D identity() { return {}; }
    static Transform3D translation(double x, double y, double z = 0);
    static Transform3D scale(double sx, double sy, double sz = 1);
    // A rotation about the axis (x, y, z); a zero axis gives the identity.
    static Transform3D rotation(double angle, double x, double y, double z);
    // The usual perspective: m34 = -1 / eyeDistance, the eye on the z axis at that distance.
    static Transform3D perspective(double eyeDistance);
    static Transform3D fromAffine(const AffineTransform& t);

    Transform3D concatenated(const Transform3D& then) const;
    Transform3D translated(double x, double y, double z = 0) const {
        return translation(x, y, z).concatenated(*this);
    }
    Transform3D scaled(double sx, double sy, double sz = 1) const {
        return scale(sx, sy, sz).concatenated(*this);
    }
    Transform3D rotated(double angle, double x, double y, double z) const {
        return rotation(angle, x, y, z).concatenated(*this);
    }
    // The identity when this transform cannot be inverted.
    Transform3D inverted() const;

    bool isIdentity() const { return *this == Transform3D{}; }
    // True when the transform keeps z = 0 in its plane and has no perspective: it is its affine part.
    bool isAffine() const;
    AffineTransform affine() const { return {m11, m12, m21, m22, m41, m42}; }

    // Where a point of the z = 0 plane lands, projected back onto that plane.
    Point map(Point p) const;
    // The projective 2-D part that acts on the z = 0 plane (z is dropped, as a layer flattens).
    QTransform flattened() const { return QTransform(m11, m12, m14, m21, m22, m24, m41, m42, m44); }

    // The transform a share `f` (0 to 1) of the way to `to`: translation, scale and rotation (by the
    // shortest turn) are interpolated apart; a transform with perspective is
    // interpolated entry by entry.
    Transform3D interpolated(const Transform3D& to, double f) const;

    friend bool operator==(const Transform3D&, const Transform3D&) = default;
};

}  // namespace pelm
