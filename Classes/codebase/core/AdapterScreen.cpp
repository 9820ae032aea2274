/*
 * Computes a logical screen with the frame's aspect ratio that holds the whole design area, and
 * converts coordinates for placing nodes in it. setUpScreenAdapter() has to run first, since it
 * records the offset that positionFor() adds to design coordinates. Both placing functions take
 * their position from positionFor(), which asks the director for the visible area on each call.
 */
#include "codebase/core/AdapterScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"

using namespace eng;

AdapterScreen* AdapterScreen::getInstance() {
    static AdapterScreen* s_instance = new AdapterScreen();
    return s_instance;
}

void AdapterScreen::setUpScreenAdapter(float designWidth, float designHeight) {
    m_DesignSize = Size(designWidth, designHeight);
    Director* director = Director::getInstance();
    const Size frame = director->getFrameSize();
    if (frame.width <= 0 || frame.height <= 0 || designWidth <= 0 || designHeight <= 0) {
        logWarn("AdapterScreen: no usable frame (%.0f x %.0f) for a %.0f x %.0f design",
                frame.width, frame.height, designWidth, designHeight);
        return;
    }
    // The smaller ratio keeps both logical sides at least as long as the design's. A 1536 x 2048
    // frame with a 640 x 960 design gives min(2.4, 2.133) = 2.133, so 720 x 960 and an offset of
    // (40, 0).
    const float scale = std::min(frame.width / designWidth, frame.height / designHeight);
    director->setDesignResolutionSize(frame.width / scale, frame.height / scale,
                                      ResolutionPolicy::NoBorder);
    // Read only after the resolution is set, because the offset is measured in the new logical
    // size.
    const Size win = director->getWinSize();
    m_DesignOffset = Vec2((win.width - designWidth) / 2, (win.height - designHeight) / 2);
}

Vec2 AdapterScreen::positionFor(float x, float y, BorderType xType, BorderType yType) const {
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    Vec2 position(x, y);
    // None is tested first and wins over other bits; a type with no x bit leaves x as given. With
    // a visible area 720 wide starting at 0, Right and x = 20 give 700.
    if (xType & kBorderNone) {
        position.x = x + m_DesignOffset.x;
    } else if (xType & kBorderLeft) {
        position.x = x + origin.x;
    } else if (xType & kBorderRight) {
        position.x = origin.x + visible.width - x;
    }
    if (yType & kBorderNone) {
        position.y = y + m_DesignOffset.y;
    } else if (yType & kBorderBottom) {
        position.y = y + origin.y;
    } else if (yType & kBorderTop) {
        position.y = origin.y + visible.height - y;
    }
    return position;
}

void AdapterScreen::setExactPosition(Node* node, float x, float y, const Vec2& anchor,
                                     BorderType xType, BorderType yType) {
    if (!node) {
        logWarn("AdapterScreen::setExactPosition: no node");
        return;
    }
    node->setAnchorPoint(anchor);
    node->setPosition(positionFor(x, y, xType, yType));
}

void _G_SetPositon(Node* node, float x, float y, BorderType xType, BorderType yType) {
    if (!node) {
        logWarn("_G_SetPositon: no node");
        return;
    }
    node->setPosition(AdapterScreen::getInstance()->positionFor(x, y, xType, yType));
}
