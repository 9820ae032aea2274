// Native methods of the Java bridge test: they drive the game's system functions the way the
// scenes do and hand the bridge's log lines back to the Java side.

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codebase/core/FileUtility.h"
#include "codebase/core/platform/systemfunction/STSystemFunction.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "support/LogCapture.h"
#include "support/TestImages.h"

namespace {

// The bridge's log lines since the Java side asked for them; never destroyed, so that no
// line written while the process ends finds it gone.
eng::test::LogCapture& bridgeLog() {
    static auto* capture = new eng::test::LogCapture(false);
    return *capture;
}

std::string toString(JNIEnv* env, jstring text) {
    std::string result;
    if (const char* chars = text ? env->GetStringUTFChars(text, nullptr) : nullptr) {
        result = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    return result;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_bridgetest_BridgeTest_nativeCaptureLog(JNIEnv*, jclass) {
    bridgeLog().clear();
    bridgeLog().start();
}

JNIEXPORT jstring JNICALL Java_bridgetest_BridgeTest_nativeTakeLog(JNIEnv* env, jclass) {
    const std::string joined = bridgeLog().text();
    bridgeLog().clear();
    return env->NewStringUTF(joined.c_str());
}

// Answers how the save callback was called: -1 never, 0 false, 1 true, 2 more than once.
JNIEXPORT jint JNICALL Java_bridgetest_BridgeTest_nativeSaveToAlbum(JNIEnv* env, jclass, jint width,
                                                                    jint height, jstring album) {
    int calls = 0;
    bool saved = false;
    STSystemFunction::saveToAlbum(
        eng::test::gradientImage(width, height),
        [&](bool result) {
            ++calls;
            saved = result;
        },
        toString(env, album));
    if (calls == 0)
        return -1;
    if (calls > 1)
        return 2;
    return saved ? 1 : 0;
}

// Shows the alert `times` times within one native call, so a Java string kept alive per call
// would pile up in this frame's local references.
JNIEXPORT void JNICALL Java_bridgetest_BridgeTest_nativePopAlertDialog(JNIEnv* env, jclass,
                                                                       jstring text, jint times) {
    const std::string message = toString(env, text);
    for (int i = 0; i < times; ++i)
        STSystemFunction::popAlertDialog(message);
}

JNIEXPORT void JNICALL Java_bridgetest_BridgeTest_nativeShowMoreGame(JNIEnv*, jclass) {
    STSystemFunction::showMoreGame();
}

JNIEXPORT void JNICALL Java_bridgetest_BridgeTest_nativeShowNewsBlast(JNIEnv*, jclass, jint mode) {
    STSystemFunction::showNewsBlast(mode);
}

JNIEXPORT jint JNICALL Java_bridgetest_BridgeTest_nativeListAssetFiles(JNIEnv* env, jclass,
                                                                       jstring folder, jint times) {
    const std::string path = toString(env, folder);
    int count = 0;
    for (int i = 0; i < times; ++i)
        count = STSystemFunction::listAssetFiles(path);
    return count;
}

JNIEXPORT jint JNICALL Java_bridgetest_BridgeTest_nativeImgFileCount(JNIEnv* env, jclass,
                                                                     jstring folder) {
    return FileUtility::getImgFileCount(toString(env, folder));
}

}  // extern "C"
