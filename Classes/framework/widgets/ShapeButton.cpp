/*
 * Decides by the alpha of a single pixel whether a touch belongs to a sprite. Creation loads the
 * picture and then draws it once off screen; a press is looked up in that snapshot, while a
 * release is checked against the bounding box alone. A picture changed later is still tested
 * against the old pixels.
 */
#include "framework/widgets/ShapeButton.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

using namespace eng;

const Color3B ShapeButton::kPressedColor{166, 166, 166};

ShapeButton* ShapeButton::create(const std::string& path) {
    auto* button = new ShapeButton();
    if (!button->initWithFile(path)) {
        logWarn("ShapeButton: picture %s not loaded; the button takes no taps", path.c_str());
        button->Sprite::init();
    }
    // Must follow the load, because the snapshot is drawn from the loaded picture.
    button->initButton();
    button->autorelease();
    return button;
}

ShapeButton::~ShapeButton() = default;

void ShapeButton::initButton() {
    // The end handler is given twice, for release and for cancel, so the pressed tint goes away in
    // both cases.
    auto* listener =
        createTouchListener(this, true, &ShapeButton::onTouchBegan, &ShapeButton::onTouchMoved,
                            &ShapeButton::onTouchEnded, &ShapeButton::onTouchEnded);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    takeHitSnapshot();
}

// Draws the picture alone into a canvas of its content size and keeps the pixels, top row
// first, for the alpha test.
void ShapeButton::takeHitSnapshot() {
    // Cleared first, so an early return leaves no snapshot and onTouchBegan refuses touches.
    m_HitImage.reset();
    const Size size = getContentSize();
    // A side below 1 would be cut to 0 pixels by the casts below.
    if (!getTexture() || size.width < 1 || size.height < 1)
        return;
    RenderTexture* canvas =
        RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!canvas)
        return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    canvas->beginWithClear(0, 0, 0, 0);
    const Vec2 placed = getPosition();
    // Moves the sprite so that it fills the canvas: a 100 x 60 picture with a centred anchor goes
    // to (50, 30). The old position is put back after drawing.
    setPosition(size.width / 2, size.height / 2);
    visit(renderer, Mat4::IDENTITY);
    setPosition(placed);
    canvas->end();
    m_HitImage = canvas->newImage();
}

bool ShapeButton::containsInParent(const Touch* touch) const {
    // The bounding box is in the parent's space, so the touch is converted to it; without a parent
    // the plain location serves.
    const Vec2 point =
        getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch->getLocation();
    return getBoundingBox().containsPoint(point);
}

bool ShapeButton::onTouchBegan(Touch* touch, Event*) {
    m_Clickable = false;
    if (!m_HitImage || !containsInParent(touch))
        return false;
    m_TouchColor = Color4B{0, 0, 0, 0};
    const Vec2 local = convertTouchToNodeSpace(touch);
    // Node space counts up from the bottom, the snapshot down from the top: at height 60, a local
    // y of 45 reads row 15.
    const float row = getContentSize().height - local.y;
    // On a rotated button the corners of the bounding box lie outside the picture and can give
    // negative values; the colour then stays transparent and the touch is refused.
    if (local.x >= 0 && row >= 0) {
        // Past the last column or row (a touch on the right or top edge) reads transparent.
        m_TouchColor = m_HitImage->getPixel(static_cast<int>(static_cast<unsigned>(local.x)),
                                            static_cast<int>(static_cast<unsigned>(row)));
    }
    if (m_TouchColor.a <= kAlphaThreshold)
        return false;
    m_Clickable = true;
    setColor(kPressedColor);
    return true;
}

void ShapeButton::onTouchMoved(Touch*, Event*) {}

void ShapeButton::onTouchEnded(Touch* touch, Event* event) {
    m_Clickable = false;
    setColor(Color3B::WHITE);
    // A touch the engine took back (a question box opened over the button) is no click.
    const auto* touchEvent = dynamic_cast<const EventTouch*>(event);
    if (touchEvent && touchEvent->isWithdrawal())
        return;
    if (containsInParent(touch) && m_ClickCall)
        m_ClickCall(this);
}
