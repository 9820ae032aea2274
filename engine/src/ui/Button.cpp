/*
 * Draws a push button from up to three pictures and an optional title. The loaders fill the
 * picture slots, and of these only the normal picture passes its size on to the widget. At each
 * draw currentPicture turns the enabled, bright and highlighted states into a picture, a scale and
 * a tint, and draw applies the same scale and tint to the title so that both change together.
 */
#include "engine/ui/Button.h"

#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "ui/Picture.h"

namespace eng::ui {

namespace {

constexpr Color3B DISABLED_TINT{128, 128, 128};

}  // namespace

Button* Button::create() {
    return createWithInit<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    Button* button = create();
    if (button)
        button->loadTextures(normal, pressed, disabled);
    return button;
}

bool Button::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

Button::~Button() {
    safeRelease(m_normal);
    safeRelease(m_pressed);
    safeRelease(m_disabled);
    safeRelease(m_title);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& path) {
    if (replacePicture(m_normal, path, getName()))
        adaptToPictureSize(m_normal->getContentSize());
}

void Button::loadTexturePressed(const std::string& path) {
    replacePicture(m_pressed, path, getName());
}

void Button::loadTextureDisabled(const std::string& path) {
    replacePicture(m_disabled, path, getName());
}

// The title label is made on first use, so buttons without a title never load a font.
Label* Button::title() {
    if (!m_title) {
        m_title = Label::createWithTTF(m_titleText, DEFAULT_TITLE_FONT, m_titleFontSize);
        // Pairs with the release of m_title in the destructor, so the label lives as long as the
        // button.
        m_title->retain();
    }
    return m_title;
}

void Button::setTitleText(const std::string& text) {
    // Stored before title() is called, because a label made there takes its text from m_titleText.
    // Empty text makes no label, but it does clear an existing one.
    m_titleText = text;
    if (m_title || !text.empty())
        title()->setString(text);
}

void Button::setTitleFontSize(float size) {
    // Kept even without a label, so that title() can create it at this size later.
    m_titleFontSize = size;
    if (m_title)
        m_title->setFontSize(size);
}

Sprite* Button::currentPicture(float& scale, Color3B& tint) const {
    scale = 1.f;
    tint = Color3B::WHITE;
    // Being disabled or not bright wins over being highlighted. The result may be null when no
    // normal picture is loaded, so draw checks it.
    if (!isEnabled() || !isBright()) {
        if (m_disabled)
            return m_disabled;
        tint = DISABLED_TINT;
        return m_normal;
    }
    if (isHighlighted()) {
        if (m_pressed)
            return m_pressed;
        // The scale stands in for a missing pressed picture; a loaded one is drawn at full size.
        scale = PRESSED_SCALE;
    }
    return m_normal;
}

void Button::draw(Renderer* renderer, const Mat4& transform) {
    float scale = 1.f;
    Color3B tint;
    Sprite* picture = currentPicture(scale, tint);
    const Size size = getContentSize();
    const Size drawn = size * scale;
    const Vec2 centre(size.width / 2, size.height / 2);
    if (picture) {
        // Scaling keeps the centre fixed: a width of 100 at scale 0.9 is drawn from 5 to 95.
        const Rect box(centre.x - drawn.width / 2, centre.y - drawn.height / 2, drawn.width,
                       drawn.height);
        drawPart(picture, renderer, transform, box, multiplyColors(tint, getDisplayedColor()));
    }
    if (m_title && !m_titleText.empty()) {
        const Size text = m_title->getContentSize() * scale;
        const Rect box(centre.x - text.width / 2, centre.y - text.height / 2, text.width,
                       text.height);
        drawPart(m_title, renderer, transform, box,
                 multiplyColors(m_titleColor, multiplyColors(tint, getDisplayedColor())));
    }
}

}  // namespace eng::ui
