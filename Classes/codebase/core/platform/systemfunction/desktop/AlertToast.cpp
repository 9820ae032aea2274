#include "codebase/core/platform/systemfunction/desktop/AlertToast.h"

#include <algorithm>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

constexpr char kAlertName[] = "alert";
// Above every layer of the game, the dialog and the loading screen included.
constexpr int kAlertZOrder = 10000;
// The smallest box; a longer text widens it up to the screen's width less a margin, then wraps
// and makes it taller.
const Size kBoxSize(440, 120);
const Size kTextPadding(40, 20);
constexpr float kScreenMargin = 40;
constexpr float kBottomMargin = 16;
const Color3B kBoxColour{122, 74, 90};
constexpr float kFontSize = 34;
constexpr float kFadeIn = 0.2f, kShown = 1.6f, kFadeOut = 0.4f;

ui::Layout* alertBox(const std::string& text, float screenWidth) {
    ui::Text* label = ui::Text::create(text, ui::Text::DEFAULT_FONT, kFontSize);
    label->setTextColor(Color3B::WHITE);
    label->setTextHorizontalAlignment(TextHAlignment::CENTER);
    label->setTextVerticalAlignment(TextVAlignment::CENTER);
    // Unwrapped first: the widest line says how wide the box must be.
    const float widest = label->getContentSize().width + kTextPadding.width;
    // With a 960 wide screen the upper limit is 880: a 300 wide line asks for 340 and gets the
    // minimum 440, while a 1000 wide line gets 880 and wraps at 840. The minimum is applied last,
    // so a screen narrower than 520 still gets a 440 wide box.
    const float boxWidth =
        std::max(kBoxSize.width, std::min(widest, screenWidth - 2 * kScreenMargin));
    // Height 0 leaves the height open, so the content size read next is that of the wrapped text.
    // The area is fixed afterwards to the box less its padding, which gives the vertical centring
    // room to work in.
    label->setTextAreaSize(Size(boxWidth - kTextPadding.width, 0));
    const Size box(boxWidth,
                   std::max(kBoxSize.height, label->getContentSize().height + kTextPadding.height));
    label->setTextAreaSize(Size(box.width - kTextPadding.width, box.height - kTextPadding.height));
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(box.width / 2, box.height / 2));

    ui::Layout* layout = ui::Layout::create();
    layout->setName(kAlertName);
    layout->setBackgroundColor(kBoxColour);
    layout->setContentSize(box);
    layout->setAnchorPoint(Vec2(0.5f, 0.5f));
    layout->addChild(label);
    return layout;
}

}  // namespace

void showAlertToast(const std::string& text) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene)
        return;
    if (Node* shown = scene->getChildByName(kAlertName))
        shown->removeFromParentAndCleanup(true);
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    ui::Layout* box = alertBox(text, visible.width);
    // Low on the screen, as a phone shows its toasts: the middle, where the girl's outfit
    // stands in the photo scene, stays in sight.
    const float boxHeight = box->getContentSize().height;
    box->setPosition(origin + Vec2(visible.width / 2, kBottomMargin + boxHeight / 2));
    box->setOpacity(0);
    scene->addChild(box, kAlertZOrder);
    box->runAction(Sequence::create({FadeTo::create(kFadeIn, 235), DelayTime::create(kShown),
                                     FadeOut::create(kFadeOut), RemoveSelf::create()}));
}
