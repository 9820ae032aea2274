/*
 * Builds, multiplies, inverts and applies 4x4 float matrices. The elements are stored column by
 * column, so row r of column c is m[c * 4 + r] and a translation sits in m[12] to m[14]. Points
 * are column vectors, which means that in a product the right-hand matrix acts first. The builders
 * start from a default-constructed Mat4 and write only the elements that differ from the identity,
 * so they depend on that default.
 */
#include "engine/core/Mat4.h"

#include <algorithm>
#include <cmath>

namespace eng {

const Mat4 Mat4::IDENTITY{};

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scale(float sx, float sy, float sz) {
    Mat4 r;
    r.m[0] = sx;
    r.m[5] = sy;
    r.m[10] = sz;
    return r;
}

// Turns the x axis towards the y axis: at a quarter turn c is 0 and s is 1, so (1, 0) goes to (0,
// 1).
Mat4 Mat4::rotationZ(float radians) {
    Mat4 r;
    const float c = std::cos(radians), s = std::sin(radians);
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

// The sine signs are placed the other way round than in the X and Z rotations, because a positive
// angle turns z towards x: a quarter turn takes (0, 0, 1) to (1, 0, 0).
Mat4 Mat4::rotationY(float radians) {
    Mat4 r;
    const float c = std::cos(radians), s = std::sin(radians);
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

// A quarter turn takes (0, 1, 0) to (0, 0, 1).
Mat4 Mat4::rotationX(float radians) {
    Mat4 r;
    const float c = std::cos(radians), s = std::sin(radians);
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

// Maps the box onto -1 to 1 on each axis. With left 0 and right 800, x = 800 gives 2 - 1 = 1 and x
// = 0 gives -1. Depth is negated, so z = -nearZ lands on -1 and z = -farZ on 1. The two bounds of
// each pair must differ, since their difference is a divisor.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    r.m[0] = 2.f / (right - left);
    r.m[5] = 2.f / (top - bottom);
    r.m[10] = -2.f / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

// Gives x' = a * x + c * y + tx and y' = b * x + d * y + ty.
Mat4 Mat4::affine(float a, float b, float c, float d, float tx, float ty) {
    Mat4 r;
    r.m[0] = a;
    r.m[1] = b;
    r.m[4] = c;
    r.m[5] = d;
    r.m[12] = tx;
    r.m[13] = ty;
    return r;
}

// The right operand is applied first: translation(10, 0, 0) * scale(2, 2, 2) takes x = 1 to 2 and
// then to 12. The sums go into a separate matrix, so both operands stay intact while they are
// read.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.f;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

// Compares exactly, so two matrices that differ only by rounding are unequal.
bool Mat4::operator==(const Mat4& o) const {
    return std::equal(m, m + 16, o.m);
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion of the general 4x4 inverse.
    const float* a = m;
    // Holds the transposed cofactors, which become the inverse once they are divided by the
    // determinant.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors above: the first row of inv times the first column of a is the
    // determinant.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A singular matrix such as scale(0, 1, 1) has determinant 0. The caller then gets a default
    // matrix and no other sign that there was no inverse.
    if (det == 0.f || !std::isfinite(det))
        return Mat4{};
    Mat4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

Vec4 Mat4::transform(float x, float y, float z, float w) const {
    return {m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
            m[2] * x + m[6] * y + m[10] * z + m[14] * w,
            m[3] * x + m[7] * y + m[11] * z + m[15] * w};
}

// Divides by w to return from homogeneous coordinates. With w at 0 there is nothing to divide by,
// and x and y are returned as they are.
Vec2 Mat4::transformPoint(const Vec2& p) const {
    const Vec4 v = transform(p.x, p.y);
    if (v.w == 0.f)
        return {v.x, v.y};
    return {v.x / v.w, v.y / v.w};
}

// Returns the axis-aligned box around the four transformed corners. All four are needed because a
// rotation or a negative scale changes which corner is the smallest: a 2 x 1 rect at the origin,
// rotated by a quarter turn about z, becomes x -1, y 0, width 1, height 2.
Rect transformRect(const Rect& r, const Mat4& t) {
    const Vec2 corners[4] = {
        t.transformPoint({r.minX(), r.minY()}), t.transformPoint({r.maxX(), r.minY()}),
        t.transformPoint({r.minX(), r.maxY()}), t.transformPoint({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
