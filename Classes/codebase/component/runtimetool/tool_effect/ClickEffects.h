#pragma once
// Click effects: run when a tool is released before its use started.

#include "codebase/component/runtimetool/tool_effect/Effect.h"

DECLARE_TOOL_EFFECT(Click_1);
DECLARE_TOOL_EFFECT(Click_2);
DECLARE_TOOL_EFFECT(Click_3);
DECLARE_TOOL_EFFECT(Click_4);
DECLARE_TOOL_EFFECT(ClickShadow_1);
DECLARE_TOOL_EFFECT(ClickShadow_2);
DECLARE_TOOL_EFFECT(ClickShadow_3);
