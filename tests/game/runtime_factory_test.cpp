// The runtime class registry: exact names, a new object per call, the first registration wins.

#include "GameTestSupport.h"
#include "codebase/component/runtimetool/tool_core/RuntimeFactory.h"
#include "engine/core/Ref.h"

namespace {

// A small reference-counted class is registered by a static object and then looked up by name
// through the shared factory. Each creator passes its own number to the object it builds, so a
// test can tell from the result which creator ran. Names registered here stay taken for later
// lookups.
class RuntimeFactoryTestObject : public eng::Ref {
public:
    // 1 and 2 tell the creators apart; 0 makes `init` fail.
    explicit RuntimeFactoryTestObject(int maker = 1) : m_Maker(maker) {}
    bool init() { return m_Maker != 0; }
    static void* createRuntime() { return create(1); }
    static void* createOther() { return create(2); }
    static void* createFailing() { return create(0); }
    static CreateDynamic RuntimeFactoryTestObjectgd;

    int m_Maker;

private:
    static RuntimeFactoryTestObject* create(int maker) {
        auto* object = new RuntimeFactoryTestObject(maker);
        return eng::autoreleaseIfInitialised(object, object->init());
    }
};

CreateDynamic RuntimeFactoryTestObject::RuntimeFactoryTestObjectgd(
    "RuntimeFactoryTestObject", &RuntimeFactoryTestObject::createRuntime);

// Creators return `void*` converted from this exact type, so the cast back is valid; a null result
// passes through.
RuntimeFactoryTestObject* make(const std::string& name) {
    return static_cast<RuntimeFactoryTestObject*>(
        RuntimeFactory::getInstance()->getRuntimeByName(name));
}

using RuntimeFactoryTest = game_test::GameStateTest;

TEST_F(RuntimeFactoryTest, ALoadTimeRegistrationMakesANewAutoreleasedObjectPerCall) {
    RuntimeFactoryTestObject* first = make("RuntimeFactoryTestObject");
    RuntimeFactoryTestObject* second = make("RuntimeFactoryTestObject");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the pool holds the only reference";
}

TEST_F(RuntimeFactoryTest, OnlyTheExactNameFindsAClass) {
    // The first two differ from the registered name only in case and by a trailing space.
    for (const char* name : {"runtimefactorytestobject", "RuntimeFactoryTestObject ", "", "Nope"})
        EXPECT_EQ(make(name), nullptr) << "'" << name << "'";
}

TEST_F(RuntimeFactoryTest, TheFirstCreatorStaysAndAFailedInitYieldsNothing) {
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    factory->registRuntime("RuntimeFactoryTestObject", &RuntimeFactoryTestObject::createOther);
    // 2 here would mean the later registration had replaced the first.
    EXPECT_EQ(make("RuntimeFactoryTestObject")->m_Maker, 1);

    factory->registRuntime("RuntimeFactoryTest_Failing", &RuntimeFactoryTestObject::createFailing);
    EXPECT_EQ(make("RuntimeFactoryTest_Failing"), nullptr);
    factory->registRuntime("RuntimeFactoryTest_Failing", &RuntimeFactoryTestObject::createOther);
    // `createOther` would yield an object, so null shows that a failed creation does not free the
    // name.
    EXPECT_EQ(make("RuntimeFactoryTest_Failing"), nullptr) << "the failing creator stays";
}

}  // namespace
