// The library's native entry for the Android start-up: the platform calls it once the library
// is loaded, and the engine then drives the application object it creates.

#include <jni.h>

#include "SalonApplication.h"
#include "engine/core/Log.h"
#include "scenes/EnterScene.h"

extern "C" JNIEXPORT void JNICALL Java_com_common_android_jni_SalonActivity_nativeInit(JNIEnv*,
                                                                                       jobject) {
    eng::logTagged(eng::LogLevel::Debug, "main", "nativeInit: creating the application");
    // Lives as long as the process; the engine keeps it as its application.
    static SalonApplication* s_application = new SalonApplication(EnterScene::scene);
    (void)s_application;
}
