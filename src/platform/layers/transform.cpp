#include "platform/layers/transform.h"

#include <array>
#include <cmath>

namespace pelm {

AffineTransform AffineTransform::rotation(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::concatenated(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverted() const {
    const double det = a * d - b * c;
    if (!(std::abs(det) > 1e-300) || !std::isfinite(det)) return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

namespace {

using Matrix = std::array<double, 16>;

Matrix toArray(const Transform3D& t) {
    return {t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24,
            t.m31, t.m32, t.m33, t.m34, t.m41, t.m42, t.m43, t.m44};
}

Transform3D fromArray(const Matrix& m) {
    return {m[0], m[1], m[2],  m[3],  m[4],  m[5],  m[6],  m[7],
            m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]};
}

struct Quaternion {
    double x = 0, y = 0, z = 0, w = 1;
};

// The rotation of an orthonormal row-vector matrix (rows r0, r1, r2) as a quaternion.
Quaternion quaternionOf(const double r[3][3]) {
    // The row-vector matrix is the transpose of the usual column-vector one.
    const double m00 = r[0][0], m01 = r[1][0], m02 = r[2][0];
    const double m10 = r[0][1], m11 = r[1][1], m12 = r[2][1];
    const double m20 = r[0][2], m21 = r[1][2], m22 = r[2][2];
    Quaternion q;
    const double trace = m00 + m11 + m22;
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return q;
}

Quaternion slerp(Quaternion a, Quaternion b, double f) {
    double dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0) {  // the shorter way round
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    double wa = 1 - f, wb = f;
    if (dot < 0.9995) {
        const double theta = std::acos(std::min(1.0, dot));
        const double s = std::sin(theta);
        wa = std::sin((1 - f) * theta) / s;
        wb = std::sin(f * theta) / s;
    }
    Quaternion q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n > 0) q = {q.x / n, q.y / n, q.z / n, q.w / n};
    return q;
}

struct Decomposed {
    double scale[3]{};
    Quaternion rotation;
    double translation[3]{};
};

bool decompose(const Transform3D& t, Decomposed& out) {
    double rows[3][3] = {{t.m11, t.m12, t.m13}, {t.m21, t.m22, t.m23}, {t.m31, t.m32, t.m33}};
    auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    auto length = [&](const double* u) { return std::sqrt(dot(u, u)); };
    // Gram-Schmidt: the scales are the row lengths once shear is taken out.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < i; ++j) {
            const double k = dot(rows[i], rows[j]);
            for (int c = 0; c < 3; ++c) rows[i][c] -= k * rows[j][c];
        }
        const double n = length(rows[i]);
        if (!(n > 1e-12)) return false;
        out.scale[i] = n;
        for (int c = 0; c < 3; ++c) rows[i][c] /= n;
    }
    const double det = rows[0][0] * (rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1]) -
                       rows[0][1] * (rows[1][0] * rows[2][2] - rows[1][2] * rows[2][0]) +
                       rows[0][2] * (rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0]);
    if (det < 0) {  // a mirror: carry it in the x scale
        out.scale[0] = -out.scale[0];
        for (int c = 0; c < 3; ++c) rows[0][c] = -rows[0][c];
    }
    out.rotation = quaternionOf(rows);
    out.translation[0] = t.m41;
    out.translation[1] = t.m42;
    out.translation[2] = t.m43;
    return true;
}

Transform3D compose(const Decomposed& d) {
    const auto& q = d.rotation;
    // Column-vector rotation matrix, transposed into rows below.
    const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const double r00 = 1 - 2 * (yy + zz), r01 = 2 * (xy - wz), r02 = 2 * (xz + wy);
    const double r10 = 2 * (xy + wz), r11 = 1 - 2 * (xx + zz), r12 = 2 * (yz - wx);
    const double r20 = 2 * (xz - wy), r21 = 2 * (yz + wx), r22 = 1 - 2 * (xx + yy);
    Transform3D t;
    t.m11 = d.scale[0] * r00, t.m12 = d.scale[0] * r10, t.m13 = d.scale[0] * r20;
    t.m21 = d.scale[1] * r01, t.m22 = d.scale[1] * r11, t.m23 = d.scale[1] * r21;
    t.m31 = d.scale[2] * r02, t.m32 = d.scale[2] * r12, t.m33 = d.scale[2] * r22;
    t.m41 = d.translation[0], t.m42 = d.translation[1], t.m43 = d.translation[2];
    return t;
}

bool hasPerspective(const Transform3D& t) {
    return t.m14 != 0 || t.m24 != 0 || t.m34 != 0 || t.m44 != 1;
}

}  // namespace

Transform3D Transform3D::translation(double x, double y, double z) {
    Transform3D t;
    t.m41 = x, t.m42 = y, t.m43 = z;
    return t;
}

Transform3D Transform3D::scale(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx, t.m22 = sy, t.m33 = sz;
    return t;
}

Transform3D Transform3D::rotation(double angle, double x, double y, double z) {
    const double n = std::sqrt(x * x + y * y + z * z);
    if (!(n > 0)) return {};
    x /= n, y /= n, z /= n;
    const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    Transform3D t;
    t.m11 = c + x * x * k, t.m12 = y * x * k + z * s, t.m13 = z * x * k - y * s;
    t.m21 = x * y * k - z * s, t.m22 = c + y * y * k, t.m23 = z * y * k + x * s;
    t.m31 = x * z * k + y * s, t.m32 = y * z * k - x * s, t.m33 = c + z * z * k;
    return t;
}

Transform3D Transform3D::perspective(double eyeDistance) {
    Transform3D t;
    if (eyeDistance > 0) t.m34 = -1 / eyeDistance;
    return t;
}

Transform3D Transform3D::fromAffine(const AffineTransform& a) {
    Transform3D t;
    t.m11 = a.a, t.m12 = a.b, t.m21 = a.c, t.m22 = a.d, t.m41 = a.tx, t.m42 = a.ty;
    return t;
}

Transform3D Transform3D::concatenated(const Transform3D& then) const {
    const Matrix a = toArray(*this), b = toArray(then);
    Matrix r{};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] +
                           a[i * 4 + 3] * b[12 + j];
        }
    }
    return fromArray(r);
}

Transform3D Transform3D::inverted() const {
    const Matrix m = toArray(*this);
    Matrix inv;
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (!(std::abs(det) > 1e-300) || !std::isfinite(det)) return {};
    for (double& v : inv) v /= det;
    return fromArray(inv);
}

bool Transform3D::isAffine() const {
    return m13 == 0 && m23 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m43 == 0 && !hasPerspective(*this);
}

Point Transform3D::map(Point p) const {
    const double x = p.x * m11 + p.y * m21 + m41;
    const double y = p.x * m12 + p.y * m22 + m42;
    const double w = p.x * m14 + p.y * m24 + m44;
    if (w == 1) return {x, y};
    if (!(std::abs(w) > 1e-12)) return {x, y};
    return {x / w, y / w};
}

Transform3D Transform3D::interpolated(const Transform3D& to, double f) const {
    if (f <= 0) return *this;
    if (f >= 1) return to;
    Decomposed a, b;
    if (hasPerspective(*this) || hasPerspective(to) || !decompose(*this, a) || !decompose(to, b)) {
        const Matrix x = toArray(*this), y = toArray(to);
        Matrix r;
        for (int i = 0; i < 16; ++i) r[i] = x[i] + (y[i] - x[i]) * f;
        return fromArray(r);
    }
    Decomposed m;
    for (int i = 0; i < 3; ++i) {
        m.scale[i] = a.scale[i] + (b.scale[i] - a.scale[i]) * f;
        m.translation[i] = a.translation[i] + (b.translation[i] - a.translation[i]) * f;
    }
    m.rotation = slerp(a.rotation, b.rotation, f);
    return compose(m);
}

}  // namespace pelm
