// Scene changes: replace, push, pop and transitions, with the lifecycle each causes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Transition.h"

using namespace eng;

namespace {

// Sixty steps make one second. A fade of 0.5 seconds takes 30 steps, plus the frame in which it
// enters, which is why the tests below run 31 frames for it.
constexpr float kStep = 1.f / 60.f;

// Writes its name and the lifecycle call into a journal shared by several scenes, so one
// comparison checks both which calls came and their order across scenes. The journal is not owned
// and must outlive the scenes.
class JournalScene : public Scene {
public:
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        auto* scene = createWithInit<JournalScene>();
        scene->setName(name);
        // The callbacks use the pointer unchecked, so a scene has to be made through create before
        // it goes on stage.
        scene->m_journal = journal;
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        m_journal->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        m_journal->push_back(getName() + ".finish");
    }
    void onExit() override {
        // Leaving is noted before the base class acts, entering after it, so the entries enclose
        // the time the scene is on stage.
        m_journal->push_back(getName() + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        m_journal->push_back(getName() + ".cleanup");
        Scene::cleanup();
    }

private:
    std::vector<std::string>* m_journal = nullptr;
};

class DirectorTest : public ::testing::Test {
protected:
    // The director is shared and its scenes point to the journal of this fixture. Resetting here
    // lets go of them while the journal still exists.
    void TearDown() override { director->reset(); }
    // Drives the loop with a fixed step, so the results do not depend on real time.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->mainLoop(kStep);
    }
    Director* director = Director::getInstance();
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(DirectorTest, ReplaceExitsAndCleansTheOldSceneAtTheNextFrame) {
    director->runWithScene(JournalScene::create("a", &journal));
    journal.clear();
    Scene* b = JournalScene::create("b", &journal);
    director->replaceScene(b);
    // The change is just noted at first; nothing is entered or left until the next frame.
    EXPECT_TRUE(journal.empty());
    frames(1);
    EXPECT_EQ(journal, (Journal{"a.exit", "a.cleanup", "b.enter", "b.finish"}));
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopUncoversIt) {
    Scene* a = JournalScene::create("a", &journal);
    director->runWithScene(a);
    director->pushScene(JournalScene::create("b", &journal));
    frames(1);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    journal.clear();
    director->popScene();
    frames(1);
    EXPECT_EQ(journal, (Journal{"b.exit", "b.cleanup", "a.enter", "a.finish"}));
    EXPECT_EQ(director->getRunningScene(), a);

    // Popping the last scene marks the director as ending at once, without waiting for a frame.
    director->popScene();
    EXPECT_TRUE(director->isEnding());
}

TEST_F(DirectorTest, ReplaceAllLeavesOnlyTheNewSceneAndCleansTheCoveredOnes) {
    Scene* a = JournalScene::create("a", &journal);
    a->retain();  // to see that the director lets go of it
    director->runWithScene(a);
    director->pushScene(JournalScene::create("b", &journal));
    frames(1);
    director->replaceScene(JournalScene::create("c", &journal));
    frames(1);
    // The stack is now a below c: b was replaced, while a stayed covered.
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    journal.clear();

    Scene* d = JournalScene::create("d", &journal);
    director->replaceAllScenes(TransitionFade::create(0.5f, d));
    // Covered scenes are cleaned up within the call, before any frame runs. There is no exit entry
    // because a had already left the stage.
    EXPECT_EQ(journal, (Journal{"a.cleanup"})) << "a left the stage when b covered it";
    EXPECT_EQ(a->getReferenceCount(), 1u) << "only the test holds the covered scene";
    frames(31);
    EXPECT_EQ(director->getRunningScene(), d);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(journal, (Journal{"a.cleanup", "d.enter", "c.exit", "d.finish", "c.cleanup"}));
    // Matches the retain above, which kept a alive so that its reference count could be read.
    a->release();

    director->popScene();
    EXPECT_TRUE(director->isEnding()) << "nothing is left below";
}

TEST_F(DirectorTest, FadeTransitionRunsItsDurationThenHandsOver) {
    director->runWithScene(JournalScene::create("a", &journal));
    journal.clear();
    Scene* b = JournalScene::create("b", &journal);
    director->replaceScene(TransitionFade::create(1.0f, b));
    frames(1);
    // The incoming scene is on stage at once; the leaving one stays until the end.
    EXPECT_EQ(journal, (Journal{"b.enter"}));
    // During the fade the running scene is the transition itself, which wraps both scenes.
    EXPECT_NE(dynamic_cast<TransitionScene*>(director->getRunningScene()), nullptr);

    // The transition steps from the frame after it entered: 60 steps make its second.
    frames(59);
    EXPECT_NE(director->getRunningScene(), b);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), b);
    // The old scene leaves when the fade ends and is cleaned up after the new one has finished
    // entering.
    EXPECT_EQ(journal, (Journal{"b.enter", "a.exit", "b.finish", "a.cleanup"}));
    // One more frame must not repeat the hand-over, so the journal stays at four entries.
    frames(1);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(DirectorTest, PushedTransitionKeepsTheSceneBelow) {
    Scene* a = JournalScene::create("a", &journal);
    director->runWithScene(a);
    journal.clear();
    Scene* b = JournalScene::create("b", &journal);
    director->pushScene(TransitionFade::create(0.5f, b));
    frames(31);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(journal, (Journal{"b.enter", "a.exit", "b.finish"}));  // no cleanup of a
    // Since a was not cleaned up, it can come back when b is popped.
    director->popScene();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), a);
}

// A scene change asked for while a fade runs (by a timer, a callback or a key) waits for the fade
// to hand over, then happens once: every scene is entered and left exactly once.
TEST_F(DirectorTest, SceneChangesAskedForDuringATransitionWaitForItsEnd) {
    struct Case {
        const char* name;
        // Gets a new scene c to show; the pop case has no use for it.
        std::function<void(Scene* c)> ask;
        Journal expected;  // after the set-up's fade into b has begun
        const char* running;
        size_t depth;
    };
    const Journal fadeIntoB{"b.enter", "a.exit", "b.finish", "a.cleanup"};
    // Puts the four entries of the first fade in front of what the waiting change adds, so each
    // case lists just its own part.
    auto after = [&](Journal tail) {
        Journal all = fadeIntoB;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // The stack holds base and b once the fade is over. A replace therefore leaves 2, a push 3, a
    // pop 1, and replacing all leaves c alone.
    const std::vector<Case> cases = {
        {"replace", [&](Scene* c) { director->replaceScene(c); },
         after({"b.exit", "b.cleanup", "c.enter", "c.finish"}), "c", 2},
        {"push", [&](Scene* c) { director->pushScene(c); },
         after({"b.exit", "c.enter", "c.finish"}), "c", 3},
        {"replace all", [&](Scene* c) { director->replaceAllScenes(c); },
         after({"base.cleanup", "b.exit", "b.cleanup", "c.enter", "c.finish"}), "c", 1},
        {"pop", [&](Scene*) { director->popScene(); },
         after({"b.exit", "b.cleanup", "base.enter", "base.finish"}), "base", 1},
        {"second fade", [&](Scene* c) { director->replaceScene(TransitionFade::create(0.5f, c)); },
         after({"c.enter", "b.exit", "c.finish", "b.cleanup"}), "c", 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        director->runWithScene(JournalScene::create("base", &journal));
        director->pushScene(JournalScene::create("a", &journal));
        frames(1);
        journal.clear();
        director->replaceScene(TransitionFade::create(1.0f, JournalScene::create("b", &journal)));
        // The first frame enters the fade and the second makes one of its 60 steps, so the request
        // below comes well before its end.
        frames(2);
        ASSERT_TRUE(director->isInTransition());
        test.ask(JournalScene::create("c", &journal));
        // Enough for the longest case: about 59 frames finish the first fade and some 31 more run
        // the second.
        frames(100);
        EXPECT_EQ(journal, test.expected);
        EXPECT_FALSE(director->isInTransition());
        EXPECT_EQ(director->getRunningScene()->getName(), test.running);
        EXPECT_EQ(director->getSceneStackSize(), test.depth);
        // The reset comes before the clear, so that whatever the scenes write while they leave is
        // dropped too and the next case starts empty.
        director->reset();
        journal.clear();
    }
}

// A fade made while another runs leads away from the scene shown when it starts.
TEST_F(DirectorTest, AWaitingFadeLeadsAwayFromTheSceneThatIsShownWhenItStarts) {
    director->runWithScene(JournalScene::create("a", &journal));
    Scene* b = JournalScene::create("b", &journal);
    director->replaceScene(TransitionFade::create(0.5f, b));
    frames(2);
    // The first fade is still the running scene at this point, so the scene to lead away from
    // cannot simply be the one running now.
    auto* second = TransitionFade::create(0.5f, JournalScene::create("c", &journal));
    director->replaceScene(second);
    // Together with the two frames above this makes 33: the first fade is over after 31, and the
    // second has begun but is far from its end.
    frames(31);
    ASSERT_EQ(director->getRunningScene(), second);
    EXPECT_EQ(second->getOutScene(), b);
}

TEST_F(DirectorTest, StoppedAnimationFreezesTheFrameLoop) {
    director->runWithScene(Scene::create());
    // The count belongs to the shared director, so differences are compared.
    const unsigned before = director->getTotalFrames();
    director->stopAnimation();
    frames(3);
    EXPECT_EQ(director->getTotalFrames(), before);
    director->startAnimation();
    frames(3);
    // Exactly three more: the frames asked for while stopped are not made up for later.
    EXPECT_EQ(director->getTotalFrames(), before + 3);
}

}  // namespace
