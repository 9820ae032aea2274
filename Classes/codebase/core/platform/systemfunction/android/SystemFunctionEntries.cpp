// The native methods of the application's Java class com.common.android.jni.STSystemFunction.

#include <jni.h>

#include "codebase/core/platform/systemfunction/android/SystemFunctionManager.h"
#include "engine/core/Log.h"

extern "C" {

// Hands the calling Java object to the manager, which takes its own global reference because
// `object` is valid only during this call.
JNIEXPORT void JNICALL Java_com_common_android_jni_STSystemFunction_nativeInit(JNIEnv* env,
                                                                               jobject object) {
    eng::logTagged(eng::LogLevel::Error, "from jni", "%s", __func__);
    SystemFunctionManager::getInstance()->init(env, object);
}

// The object argument is unused: the manager deletes the global references it holds and then
// itself.
JNIEXPORT void JNICALL Java_com_common_android_jni_STSystemFunction_nativeDestroy(JNIEnv* env,
                                                                                  jobject) {
    SystemFunctionManager::destroyInstance(env);
}

}  // extern "C"
