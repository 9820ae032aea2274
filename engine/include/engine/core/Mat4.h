#pragma once
// Column-major 4x4 matrix for node transforms and projections.

#include "engine/core/Types.h"

namespace eng {

/// A point after a 4x4 transform, with its homogeneous coordinate kept.
struct Vec4 {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
};

/// A column-major 4x4 matrix (m[column * 4 + row]), the layout GL expects.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Mat4 IDENTITY;

    static Mat4 translation(float x, float y, float z = 0.f);
    static Mat4 scale(float sx, float sy, float sz = 1.f);
    /// Rotation about the z axis by `radians`, counter-clockwise.
    static Mat4 rotationZ(float radians);
    /// Rotation about the y axis by `radians`.
    static Mat4 rotationY(float radians);
    /// Rotation about the x axis by `radians`.
    static Mat4 rotationX(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ,
                             float farZ);
    /// The 2-D affine transform a b c d tx ty (x' = a x + c y + tx, y' = b x + d y + ty).
    static Mat4 affine(float a, float b, float c, float d, float tx, float ty);

    Mat4 operator*(const Mat4& o) const;
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }

    /// The inverse; the identity when the matrix is singular.
    Mat4 inverse() const;
    Vec4 transform(float x, float y, float z = 0.f, float w = 1.f) const;
    /// Transforms a point and divides by w.
    Vec2 transformPoint(const Vec2& p) const;
};

/// Transforms a rectangle and returns the bounding rectangle of its four corners.
Rect transformRect(const Rect& r, const Mat4& t);

}  // namespace eng
