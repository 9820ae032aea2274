/*
 * Turns touches on a node into press states and reports. A touch is accepted only if the widget is
 * enabled for it, visible, hit and not clipped away by an ancestor. Events then reach the widget's
 * own callback through report, and the interceptTouchEvent of the widget and its widget ancestors
 * through propagate. A container can call cancelTouch from there, after which the press reports
 * nothing more, though its events still propagate until the touch ends.
 */
#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"

namespace eng::ui {

namespace {

// Null when the parent is not a widget, so the upward walks stop there even if another widget
// stands higher up.
Widget* parentWidget(const Node* node) {
    return dynamic_cast<Widget*>(node->getParent());
}

// Searches depth first: a child's whole branch comes before its next sibling. Nodes that are not
// widgets are searched through, and the root itself is not compared.
Widget* seekWidgetNamed(const Node* root, const std::string& name) {
    for (Node* child : root->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && widget->getName() == name)
            return widget;
        if (Widget* found = seekWidgetNamed(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

Widget* Widget::create() {
    return createWithInit<Widget>();
}

bool Widget::init() {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    m_touchListener = createTouchListener(this, true, &Widget::onTouchBegan, &Widget::onTouchMoved,
                                          &Widget::onTouchEnded, &Widget::onTouchCancelled);
    m_touchListener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    return true;
}

// The node's own destructor takes the listener out of the dispatcher.
Widget::~Widget() {
    safeRelease(m_touchListener);
}

void Widget::addTouchEventListener(TouchCallback callback) {
    m_touchCallback = std::move(callback);
}

void Widget::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
}

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled)
        setHighlighted(false);
    // Runs even when nothing changed, and for the second time when a highlighted widget is
    // disabled, so overrides must bear repeated calls.
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    m_bright = bright;
    onPressStateChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    m_ignoreContentAdaptWithSize = ignore;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

Vec2 Widget::getWorldPosition() const {
    return convertToWorldSpace(getAnchorPointInPoints());
}

Widget* Widget::seekWidgetByName(const std::string& name) const {
    return seekWidgetNamed(this, name);
}

void Widget::cancelTouch() {
    if (!m_touchHeld || m_pressCancelled)
        return;
    // Set before the callback runs, so a nested call returns at once and the later end of the
    // touch is not reported. m_touchHeld stays true because the finger is still down.
    m_pressCancelled = true;
    setHighlighted(false);
    report(TouchEventType::CANCELLED);
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

void Widget::adaptToPictureSize(const Size& pictureSize) {
    if (m_ignoreContentAdaptWithSize)
        setContentSize(pictureSize);
}

// Stretches the part over rect: a part 50 wide drawn into a rect 100 wide at x 10 is scaled by 2,
// then moved by 10. A part without area is skipped, which also keeps the divisions below from
// dividing by zero.
void Widget::drawPart(Node* part, Renderer* renderer, const Mat4& transform, const Rect& rect,
                      const Color3B& color) {
    const Size size = part->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f)
        return;
    part->setColor(color);
    part->setOpacity(getDisplayedOpacity());
    const Mat4 placed = transform * Mat4::translation(rect.origin.x, rect.origin.y) *
                        Mat4::scale(rect.size.width / size.width, rect.size.height / size.height);
    part->draw(renderer, placed);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    const Vec2 location = touch->getLocation();
    if (!m_touchEnabled || !m_enabled || !isVisibleWithAncestors() || !hitTest(location) ||
        !isInsideClippingAncestors(location)) {
        return false;
    }
    m_touchHeld = true;
    // A cancel from the previous touch would otherwise silence this one.
    m_pressCancelled = false;
    retain();  // a callback may remove this widget from the tree
    setHighlighted(true);
    report(TouchEventType::BEGAN);
    propagate(TouchEventType::BEGAN, touch);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    retain();
    // A scroll view above may take the touch over on this move; then the move is not reported.
    propagate(TouchEventType::MOVED, touch);
    if (!m_pressCancelled) {
        setHighlighted(hitTest(touch->getLocation()));
        report(TouchEventType::MOVED);
    }
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    retain();
    // Taken before any callback runs, since a callback may move or resize the widget.
    const bool inside = hitTest(touch->getLocation());
    m_touchHeld = false;
    setHighlighted(false);
    if (!m_pressCancelled) {
        if (inside) {
            // Comes before the report, so the callback sees whatever the release changed. A
            // release outside is reported as CANCELLED, which leaves ENDED to mean a completed
            // click.
            onReleasedInside();
            report(TouchEventType::ENDED);
        } else {
            report(TouchEventType::CANCELLED);
        }
    }
    // Sent even after a cancelled press, because a scroll view that took the touch over needs it
    // to end its drag.
    propagate(TouchEventType::ENDED, touch);
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    retain();
    m_touchHeld = false;
    setHighlighted(false);
    if (!m_pressCancelled)
        report(TouchEventType::CANCELLED);
    propagate(TouchEventType::CANCELLED, touch);
    release();
}

void Widget::report(TouchEventType type) {
    if (m_touchCallback) {
        const TouchCallback callback = m_touchCallback;  // the callback may replace itself
        callback(this, type);
    }
}

// Begins with this widget, so a container touched directly handles its own touch too. The sender
// stays the touched widget all the way up.
void Widget::propagate(TouchEventType type, Touch* touch) {
    for (Widget* widget = this; widget; widget = parentWidget(widget))
        widget->interceptTouchEvent(type, this, touch);
}

bool Widget::isInsideClippingAncestors(const Vec2& worldPoint) const {
    // Begins at the parent, as the widget's own area was already checked by hitTest.
    for (const Widget* widget = parentWidget(this); widget; widget = parentWidget(widget)) {
        if (widget->clipsChildTouches() && !widget->hitTest(worldPoint))
            return false;
    }
    return true;
}

void Widget::setHighlighted(bool highlighted) {
    // Moves within the widget repeat the same state; only a real change is passed on.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    onPressStateChanged();
}

}  // namespace eng::ui
