/*
 * Reapplies the current logical size under ShowAll, so the layout keeps its dimensions while its
 * scale is refitted.
 */
#include "PhoneFrame.h"

#include "engine/director/Director.h"

void keepPhoneInResizedFrame() {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size phone = director->getWinSize();
    director->setDesignResolutionSize(phone.width, phone.height, eng::ResolutionPolicy::ShowAll);
}
