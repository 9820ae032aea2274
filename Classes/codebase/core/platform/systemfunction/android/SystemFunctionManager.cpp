/*
 * Carries calls from C++ to one Java object over JNI. init() looks up every method id, the Java VM
 * and global references to the object and its class, and has to succeed before calls get through.
 * Each call then asks environmentFor() for the current thread's JNIEnv, invokes the method by its
 * index in m_Methods and clears any exception Java threw. Without an environment a call logs the
 * failure and gives nothing, an empty string or 0.
 */
#include "codebase/core/platform/systemfunction/android/SystemFunctionManager.h"

#include "engine/core/Log.h"

namespace {

constexpr const char* kLogTag = "from jni";

struct MethodSignature {
    const char* name;
    const char* signature;
};

// Indexed by SystemFunctionManager::Method; "rating" serves both rating and rate-us.
constexpr MethodSignature kSignatures[] = {
    {"sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"popAlertDialog", "(Ljava/lang/String;)V"},
    {"makeToast", "(Ljava/lang/String;)V"},
    {"showMoreGame", "()V"},
    {"go2MarketDetail", "(Ljava/lang/String;)V"},
    {"rating", "()V"},
    {"contactUs", "()V"},
    {"sendEmailAndAssetPic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"getSdCardPath", "()Ljava/lang/String;"},
    {"checkNetworkAvailable", "()Z"},
    {"isTabletAvailable", "()Z"},
    {"densityScale", "()F"},
    {"rating", "()V"},
    {"newsBlast", "()V"},
    {"refreshDCIM", "(Ljava/lang/String;)V"},
    {"listAssetFiles", "(Ljava/lang/String;)I"},
};

SystemFunctionManager* s_Instance = nullptr;

// A Java exception must not stay pending: the next JNI call would be undefined and the exception
// would surface in unrelated Java code.
bool clearJavaException(JNIEnv* env, const char* operation) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    eng::logTagged(eng::LogLevel::Error, kLogTag,
                   "SystemFunctionManager::%s() threw a Java exception", operation);
    return true;
}

}  // namespace

SystemFunctionManager* SystemFunctionManager::getInstance() {
    if (!s_Instance)
        s_Instance = new SystemFunctionManager();
    return s_Instance;
}

void SystemFunctionManager::destroyInstance(JNIEnv* env) {
    if (!s_Instance)
        return;
    // The references need a JNIEnv to be deleted, so they go before the instance does. Pointers
    // from earlier getInstance() calls are invalid afterwards; the next call makes a new manager
    // that needs init() again.
    s_Instance->releaseReferences(env);
    delete s_Instance;
    s_Instance = nullptr;
}

bool SystemFunctionManager::init(JNIEnv* env, jobject object) {
    // Catches a missing or extra row when compiling, but not two rows in the wrong order, which
    // would pair a method with another's id.
    static_assert(sizeof kSignatures / sizeof kSignatures[0] == kMethodCount,
                  "one signature per method");
    // A repeated init() would otherwise leak the global references of the previous one.
    releaseReferences(env);
    if (!object) {
        eng::logTagged(eng::LogLevel::Error, kLogTag,
                       "SystemFunctionManager::init() without an object");
        return false;
    }
    jclass objectClass = env->GetObjectClass(object);
    // The class is held globally because method ids stay valid only while their class is loaded.
    m_Class = static_cast<jclass>(env->NewGlobalRef(objectClass));
    env->DeleteLocalRef(objectClass);
    for (int method = 0; method < kMethodCount; ++method) {
        m_Methods[method] =
            env->GetMethodID(m_Class, kSignatures[method].name, kSignatures[method].signature);
        // All or nothing: one missing method drops everything gathered so far, including the ids
        // already found.
        if (!m_Methods[method]) {
            env->ExceptionClear();  // the NoSuchMethodError the lookup raised
            eng::logTagged(eng::LogLevel::Error, kLogTag, "get Method %s id Failed!",
                           kSignatures[method].name);
            releaseReferences(env);
            return false;
        }
    }
    if (env->GetJavaVM(&m_JavaVM) != JNI_OK) {
        eng::logTagged(eng::LogLevel::Error, kLogTag,
                       "SystemFunctionManager::init() has no Java VM");
        releaseReferences(env);
        return false;
    }
    // Set last, so none of the failure paths above leaves an object without its ids and VM.
    m_Object = env->NewGlobalRef(object);
    return true;
}

void SystemFunctionManager::releaseReferences(JNIEnv* env) {
    if (m_Object)
        env->DeleteGlobalRef(m_Object);
    if (m_Class)
        env->DeleteGlobalRef(m_Class);
    // Clearing the fields makes a second release harmless and keeps stale ids from being used.
    m_Object = nullptr;
    m_Class = nullptr;
    m_JavaVM = nullptr;
    for (jmethodID& id : m_Methods)
        id = nullptr;
}

JNIEnv* SystemFunctionManager::environmentFor(const char* operation) const {
    JNIEnv* env = nullptr;
    if (isReady()) {
        void* found = nullptr;
        // A JNIEnv belongs to one thread, so it is fetched for each call and not stored. GetEnv
        // succeeds on a thread the VM already knows; any other thread is attached here.
        if (m_JavaVM->GetEnv(&found, JNI_VERSION_1_6) == JNI_OK) {
            env = static_cast<JNIEnv*>(found);
        } else if (m_JavaVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) !=
                   JNI_OK) {
            env = nullptr;
        }
    }
    if (!env)
        eng::logTagged(eng::LogLevel::Error, kLogTag, "SystemFunctionManager::%s() failed!",
                       operation);
    return env;
}

void SystemFunctionManager::callVoidWithText(const char* operation, Method method,
                                             const char* text) {
    JNIEnv* env = environmentFor(operation);
    if (!env)
        return;
    jstring javaText = env->NewStringUTF(text ? text : "");
    // NewStringUTF returns null with an exception pending, which must be cleared before going
    // back.
    if (!javaText) {
        clearJavaException(env, operation);
        return;
    }
    env->CallVoidMethod(m_Object, m_Methods[method], javaText);
    // DeleteLocalRef is among the few JNI calls permitted while an exception is pending, so the
    // string is freed before the check. Without this, local references would pile up on a native
    // thread that does not return to Java.
    env->DeleteLocalRef(javaText);
    clearJavaException(env, operation);
}

std::string SystemFunctionManager::getSdCardPath() {
    JNIEnv* env = environmentFor(__func__);
    if (!env)
        return "";
    auto javaPath =
        static_cast<jstring>(env->CallObjectMethod(m_Object, m_Methods[kGetSdCardPath]));
    // The exception check comes first, because the returned reference means nothing if the Java
    // method threw. A null path ends as "", which saveToAlbum() treats as no storage.
    if (clearJavaException(env, __func__) || !javaPath)
        return "";
    std::string path;
    if (const char* chars = env->GetStringUTFChars(javaPath, nullptr)) {
        // Copied into the string before the release, after which `chars` is no longer valid.
        path = chars;
        env->ReleaseStringUTFChars(javaPath, chars);
    }
    env->DeleteLocalRef(javaPath);
    return path;
}

void SystemFunctionManager::popAlertDialog(const char* text) {
    callVoidWithText(__func__, kPopAlertDialog, text);
}

void SystemFunctionManager::showMoreGame() {
    if (JNIEnv* env = environmentFor(__func__)) {
        env->CallVoidMethod(m_Object, m_Methods[kShowMoreGame]);
        clearJavaException(env, __func__);
    }
}

void SystemFunctionManager::newsBlast() {
    if (JNIEnv* env = environmentFor(__func__)) {
        env->CallVoidMethod(m_Object, m_Methods[kNewsBlast]);
        clearJavaException(env, __func__);
    }
}

void SystemFunctionManager::refreshDCIM(const char* path) {
    callVoidWithText(__func__, kRefreshDCIM, path);
}

int SystemFunctionManager::listAssetFiles(const char* folder) {
    JNIEnv* env = environmentFor(__func__);
    if (!env)
        return 0;
    jstring javaFolder = env->NewStringUTF(folder ? folder : "");
    if (!javaFolder) {
        clearJavaException(env, __func__);
        return 0;
    }
    const jint count = env->CallIntMethod(m_Object, m_Methods[kListAssetFiles], javaFolder);
    env->DeleteLocalRef(javaFolder);
    // After an exception `count` is undefined, so 0 is returned in its place.
    if (clearJavaException(env, __func__))
        return 0;
    return count;
}
