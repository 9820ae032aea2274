#include "engine/actions/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mat4.h"
#include "engine/nodes/Node.h"

namespace eng {

namespace {
// The eye's distance from the node at radius 1, in units of the node's larger side.
constexpr float kEyeDistanceFactor = 1.1f;

bool isWholeTurn(float degrees) {
    return std::fmod(degrees, 360.f) == 0.f;
}

// Keeps x, y and z and sets w = 1 - z / eyeDistance: after the divide by w, points nearer the
// eye (positive z) grow and farther ones shrink, as seen from an eye on the positive z axis.
Mat4 perspectiveDivide(float eyeDistance) {
    Mat4 m;
    m.m[2 * 4 + 3] = -1.f / eyeDistance;
    return m;
}
}  // namespace

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    return createWithInit<OrbitCamera>(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX,
                                       deltaAngleX);
}

bool OrbitCamera::init(float duration, float radius, float deltaRadius, float angleZ,
                       float deltaAngleZ, float angleX, float deltaAngleX) {
    if (!(radius > 0.f) || !(radius + deltaRadius > 0.f)) {
        logWarn("OrbitCamera::create: radius %g + %g must stay positive", radius, deltaRadius);
        return false;
    }
    m_radius = radius;
    m_deltaRadius = deltaRadius;
    m_angleZ = angleZ;
    m_deltaAngleZ = deltaAngleZ;
    m_angleX = angleX;
    m_deltaAngleX = deltaAngleX;
    return initWithDuration(duration);
}

void OrbitCamera::update(float t) {
    if (!m_target)
        return;
    const float angleZ = m_angleZ + m_deltaAngleZ * t;
    const float angleX = m_angleX + m_deltaAngleX * t;
    // Exactly the identity at rest, so the node draws as if no camera were set.
    if (isWholeTurn(angleZ) && isWholeTurn(angleX)) {
        m_target->setCameraTransform(&Mat4::IDENTITY);
        return;
    }
    const Size& size = m_target->getContentSize();
    const float radius = m_radius + m_deltaRadius * t;
    const float eyeDistance =
        std::max({size.width, size.height, 1.f}) * kEyeDistanceFactor * radius;
    const float centreX = size.width / 2, centreY = size.height / 2;
    const Mat4 camera = Mat4::translation(centreX, centreY) * perspectiveDivide(eyeDistance) *
                        Mat4::rotationX(degreesToRadians(angleX)) *
                        Mat4::rotationY(degreesToRadians(angleZ)) *
                        Mat4::translation(-centreX, -centreY);
    m_target->setCameraTransform(&camera);
}

}  // namespace eng
