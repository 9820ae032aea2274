/*
 * Shows a string by drawing a label that the widget retains but does not add as a child. Changes
 * of string or area size go to the label first, and fitToLabel then copies the label's size to the
 * widget, so that hit tests cover the text as it now stands.
 */
#include "engine/ui/Text.h"

#include "ui/Picture.h"

namespace eng::ui {

Text* Text::create() {
    return createWithInit<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* widget = new Text();
    return autoreleaseIfInitialised(widget, widget->init(text, fontFile, fontSize));
}

bool Text::init() {
    return init("", DEFAULT_FONT, 30.f);
}

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Widget::init())
        return false;
    m_label = Label::createWithTTF(text, fontFile, fontSize);
    // No parent holds the label, so this reference keeps it alive until the destructor.
    m_label->retain();
    fitToLabel();
    return true;
}

Text::~Text() {
    safeRelease(m_label);
}

void Text::setString(const std::string& text) {
    m_label->setString(text);
    fitToLabel();
}

const std::string& Text::getString() const {
    return m_label->getString();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    m_label->setHorizontalAlignment(alignment);
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    m_label->setVerticalAlignment(alignment);
}

void Text::setTextAreaSize(const Size& size) {
    m_label->setDimensions(size);
    fitToLabel();
}

void Text::fitToLabel() {
    setContentSize(m_label->getContentSize());
}

void Text::draw(Renderer* renderer, const Mat4& transform) {
    // The tint is multiplied in per channel: 200 in the text colour under 128 in the displayed
    // colour gives 200 * 128 / 255 = 100.
    drawPart(m_label, renderer, transform, Rect(Vec2(), getContentSize()),
             multiplyColors(m_textColor, getDisplayedColor()));
}

}  // namespace eng::ui
