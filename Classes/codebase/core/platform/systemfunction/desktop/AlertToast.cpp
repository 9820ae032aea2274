#include "codebase/core/platform/systemfunction/desktop/AlertToast.h"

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
const Size kBoxSize(440, 120);
const Color3B kBoxColour{122, 74, 90};
constexpr float kFontSize = 34;
constexpr float kFadeIn = 0.2f, kShown = 1.6f, kFadeOut = 0.4f;

ui::Layout* alertBox(const std::string& text) {
    ui::Layout* box = ui::Layout::create();
    box->setName(kAlertName);
    box->setBackgroundColor(kBoxColour);
    box->setContentSize(kBoxSize);
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    ui::Text* label = ui::Text::create(text, ui::Text::DEFAULT_FONT, kFontSize);
    label->setTextColor(Color3B::WHITE);
    label->setTextHorizontalAlignment(TextHAlignment::CENTER);
    label->setTextVerticalAlignment(TextVAlignment::CENTER);
    label->setTextAreaSize(Size(kBoxSize.width - 40, kBoxSize.height - 20));
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(kBoxSize.width / 2, kBoxSize.height / 2));
    box->addChild(label);
    return box;
}

}  // namespace

void showAlertToast(const std::string& text) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene)
        return;
    if (Node* shown = scene->getChildByName(kAlertName))
        shown->removeFromParentAndCleanup(true);
    ui::Layout* box = alertBox(text);
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    box->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    box->setOpacity(0);
    scene->addChild(box, kAlertZOrder);
    box->runAction(Sequence::create({FadeTo::create(kFadeIn, 235), DelayTime::create(kShown),
                                     FadeOut::create(kFadeOut), RemoveSelf::create()}));
}
