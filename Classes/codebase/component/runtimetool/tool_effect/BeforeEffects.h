#pragma once
// Before effects: run when a touch takes a tool.

#include "codebase/component/runtimetool/tool_effect/Effect.h"

DECLARE_TOOL_EFFECT(BeforeEffect_None);
DECLARE_TOOL_EFFECT(BeforeEffect_3);
DECLARE_TOOL_EFFECT(Before_1);
DECLARE_TOOL_EFFECT(Before_2);
DECLARE_TOOL_EFFECT(Before_3);
DECLARE_TOOL_EFFECT(BeforeNext);
