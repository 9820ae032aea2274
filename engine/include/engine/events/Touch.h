#pragma once
// One finger on the screen, followed from the moment it goes down until it lifts.

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

/// A touch point in design points (origin at the lower left, y up). The platform view keeps one
/// per finger and updates it as the finger moves.
class Touch : public Ref {
public:
    Touch() = default;
    static Touch* create();

    /// Moves the touch to (x, y). The first call also sets the start and previous locations;
    /// later calls keep the old current location as the previous one.
    void setTouchInfo(int id, float x, float y);

    /// The platform's pointer id, unique among the fingers currently down.
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previousLocation; }
    Vec2 getStartLocation() const { return m_startLocation; }
    /// The movement since the previous location.
    Vec2 getDelta() const { return m_location - m_previousLocation; }

private:
    int m_id = 0;
    bool m_started = false;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

}  // namespace eng
