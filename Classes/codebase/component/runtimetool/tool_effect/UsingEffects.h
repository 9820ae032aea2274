#pragma once
// Using effects: run when the use of a tool starts; most bring the use picture under the
// finger.

#include "codebase/component/runtimetool/tool_effect/Effect.h"

DECLARE_TOOL_EFFECT(Using_1);
DECLARE_TOOL_EFFECT(Using_2);
DECLARE_TOOL_EFFECT(Using_3);
DECLARE_TOOL_EFFECT(Using_4);
DECLARE_TOOL_EFFECT(Using_5);
DECLARE_TOOL_EFFECT(Using_6);
DECLARE_TOOL_EFFECT(UsingShadow_3);
DECLARE_TOOL_EFFECT(UsingShadow_4);
DECLARE_TOOL_EFFECT(UsingShadow_5);
DECLARE_TOOL_EFFECT(UsingShadow_6);
DECLARE_TOOL_EFFECT(UsingShadow_7);
DECLARE_TOOL_EFFECT(UsingShadow_8);
DECLARE_TOOL_EFFECT(UsingShadow_9);
DECLARE_TOOL_EFFECT(UsingShadow_10);
DECLARE_TOOL_EFFECT(UsingShadow_11);
