#pragma once
// The native side of the phone application's Java class com.common.android.jni.STSystemFunction:
// keeps global references to the Java object and its class and calls its methods through JNI.

#include <jni.h>

#include <string>

class SystemFunctionManager {
public:
    static SystemFunctionManager* getInstance();
    /// Deletes the manager and its Java references; the next `getInstance` makes a new one that
    /// is not ready.
    static void destroyInstance(JNIEnv* env);

    /// Keeps a global reference to the class of `object`, looks up every Java method the bridge
    /// may call, then keeps a global reference to `object`. The first missing method logs
    /// "get Method <name> id Failed!" and makes the manager not ready; false then.
    bool init(JNIEnv* env, jobject object);
    bool isReady() const { return m_Object != nullptr; }

    /// Until a successful `init`, each operation logs "SystemFunctionManager::<name>() failed!"
    /// under "from jni" and does nothing; `getSdCardPath` then gives "" and `listAssetFiles` 0.
    std::string getSdCardPath();
    void popAlertDialog(const char* text);
    void showMoreGame();
    void newsBlast();
    void refreshDCIM(const char* path);
    int listAssetFiles(const char* folder);

private:
    // The Java methods, in the order `init` looks them up.
    enum Method {
        kSendMailByIntent,
        kPopAlertDialog,
        kMakeToast,
        kShowMoreGame,
        kGo2MarketDetail,
        kRating,
        kContactUs,
        kSendEmailAndAssetPic,
        kSendEmailAndFilePic,
        kGetSdCardPath,
        kCheckNetworkAvailable,
        kIsTabletAvailable,
        kDensityScale,
        kRateUs,
        kNewsBlast,
        kRefreshDCIM,
        kListAssetFiles,
        kMethodCount
    };

    SystemFunctionManager() = default;
    SystemFunctionManager(const SystemFunctionManager&) = delete;
    SystemFunctionManager& operator=(const SystemFunctionManager&) = delete;

    /// The calling thread's JNI environment when the manager is ready; otherwise logs the
    /// failure of `operation` and answers null.
    JNIEnv* environmentFor(const char* operation) const;
    void releaseReferences(JNIEnv* env);
    void callVoidWithText(const char* operation, Method method, const char* text);

    JavaVM* m_JavaVM = nullptr;
    jclass m_Class = nullptr;
    jobject m_Object = nullptr;
    jmethodID m_Methods[kMethodCount] = {};
};
