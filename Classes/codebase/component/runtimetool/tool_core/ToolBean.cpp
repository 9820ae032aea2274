/*
 * Makes the empty record that `ToolConfigRow::createBean` fills field by field.
 */
#include "codebase/component/runtimetool/tool_core/ToolBean.h"

ToolBean* ToolBean::create() {
    return eng::createWithInit<ToolBean>();
}
