#pragma once
// A perspective turn of a node about its own vertical axis, as used for card flips.

#include "engine/actions/ActionInterval.h"

namespace eng {

/// Turns the target about the vertical axis through its centre by `angleZ + deltaAngleZ * t`
/// degrees and tilts it about the horizontal axis by `angleX + deltaAngleX * t`, seen in
/// perspective from an eye in front of the node. The result goes to the node's camera
/// transform: at angle 0 it is the identity, at 90 the node is edge-on, between 90 and 270 its
/// back (a mirror image) shows. `radius + deltaRadius * t` scales the eye's distance (1: 1.1
/// times the node's larger side), which changes the perspective depth, not the size. The last
/// camera transform stays after the action ends.
class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    /// A radius that is not positive (at either end) is logged and fails (null).
    bool init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
              float angleX, float deltaAngleX);

    void update(float t) override;

    OrbitCamera() = default;

protected:
    ~OrbitCamera() override = default;

private:
    float m_radius = 1.f, m_deltaRadius = 0.f;
    float m_angleZ = 0.f, m_deltaAngleZ = 0.f;
    float m_angleX = 0.f, m_deltaAngleX = 0.f;
};

}  // namespace eng
