#pragma once
// Default effects: run once when a tool is registered; each ends by saving the pictures'
// places as the origins later effects return to.

#include "codebase/component/runtimetool/tool_effect/Effect.h"

DECLARE_TOOL_EFFECT(Default_1);
DECLARE_TOOL_EFFECT(Default_2);
DECLARE_TOOL_EFFECT(Default_3);
DECLARE_TOOL_EFFECT(Default_4);
DECLARE_TOOL_EFFECT(DefaultShadow_1);
DECLARE_TOOL_EFFECT(DefaultShadow_3);
DECLARE_TOOL_EFFECT(DefaultShadow_4);
DECLARE_TOOL_EFFECT(DefaultShadow_6);
DECLARE_TOOL_EFFECT(DefaultShadow_7);
DECLARE_TOOL_EFFECT(DefaultNext);
