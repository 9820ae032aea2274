#pragma once
// A painting node that paints where a finger goes.

#include "codebase/component/scribble/ScribbleNode.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace eng

/// Paints a dab where a touch begins and ends and along every move. Its single-touch listener
/// has fixed priority 1 and swallows the touches it claims; a disabled node claims none.
class ScribbleTouchNode : public ScribbleNode {
public:
    static ScribbleTouchNode* create(const eng::Size& size);

    using ScribbleNode::init;
    bool init(const eng::Size& size) override;

    virtual bool touchBegan(eng::Touch* touch, eng::Event* event);
    virtual void touchMoved(eng::Touch* touch, eng::Event* event);
    virtual void touchEnded(eng::Touch* touch, eng::Event* event);

    /// Stops touch painting for good.
    void disable() { m_Enabled = false; }
    bool isEnabled() const { return m_Enabled; }

protected:
    ~ScribbleTouchNode() override;

    bool m_Enabled = true;
    bool m_PaintOnBegan = true;
    bool m_PaintOnMoved = true;
    bool m_PaintOnEnded = true;
    eng::EventListenerTouchOneByOne* m_TouchListener = nullptr;
};
