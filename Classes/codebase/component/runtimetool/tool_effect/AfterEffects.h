#pragma once
// After effects: run when the use of a tool ends or the tool is let go; most return the
// tool to its place on the shelf.

#include "codebase/component/runtimetool/tool_effect/Effect.h"

DECLARE_TOOL_EFFECT(After_1);
DECLARE_TOOL_EFFECT(After_2);
DECLARE_TOOL_EFFECT(After_3);
DECLARE_TOOL_EFFECT(After_4);
DECLARE_TOOL_EFFECT(After_5);
DECLARE_TOOL_EFFECT(After_6);
DECLARE_TOOL_EFFECT(AfterShadow_1);
DECLARE_TOOL_EFFECT(AfterShadow_2);
DECLARE_TOOL_EFFECT(AfterShadow_4);
DECLARE_TOOL_EFFECT(AfterNext);
