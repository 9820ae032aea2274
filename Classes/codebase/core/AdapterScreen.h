#pragma once
// Fits the 640 x 960 design area into screens of any aspect ratio and places nodes either in
// design coordinates or from an edge of the visible screen.

#include "engine/core/Types.h"

namespace eng {
class Node;
}

/// How a coordinate given to `_G_SetPositon` is measured. The x type uses None, Left or Right,
/// the y type None, Top or Bottom; values are bits so several can be tested in a fixed order.
enum BorderType {
    kBorderNone = 1,    ///< in the design area: the design offset is added
    kBorderLeft = 2,    ///< from the left edge of the visible area
    kBorderRight = 4,   ///< from the right edge, measured leftwards
    kBorderTop = 8,     ///< from the top edge, measured downwards
    kBorderBottom = 16  ///< from the bottom edge
};

/// The logical screen: widened to the device's aspect ratio so that it contains the design
/// area, which sits centred in it.
class AdapterScreen {
public:
    /// Created on first use, never destroyed.
    static AdapterScreen* getInstance();
    virtual ~AdapterScreen() = default;

    /// Sets the engine's design resolution to the frame's aspect ratio, at least
    /// `designWidth` x `designHeight`, and records where the design area lies in it.
    void setUpScreenAdapter(float designWidth, float designHeight);
    /// Sets `node`'s anchor to `anchor`, then places it as `_G_SetPositon` does.
    void setExactPosition(eng::Node* node, float x, float y, const eng::Vec2& anchor,
                          BorderType xType, BorderType yType);
    /// The logical position of (x, y) measured by the given border types.
    eng::Vec2 positionFor(float x, float y, BorderType xType, BorderType yType) const;

    /// Lower-left corner of the design area in the logical screen.
    eng::Vec2 m_DesignOffset;
    eng::Size m_DesignSize;
};

/// Places `node` at (x, y) measured by the border types (see `BorderType`).
void _G_SetPositon(eng::Node* node, float x, float y, BorderType xType, BorderType yType);
