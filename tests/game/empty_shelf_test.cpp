// The spa and make-up scenes with a tool file that gives no tools: the shelf stays empty, and
// the touch blocker of the opening scroll must not stay behind with nothing to scroll.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "GameData.h"
#include "SceneTestSupport.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "framework/widgets/PopDialog.h"
#include "scenes/MakeUp.h"
#include "scenes/Spa.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct ToolFile {
    const char* what;
    /// Writes the tool file at `path`.
    std::function<void(const fs::path& path)> make;
};

const ToolFile kToolFiles[] = {
    {"empty file", [](const fs::path& path) { std::ofstream{path}; }},
    {"header only",
     [](const fs::path& path) {
         std::ofstream{path} << "defaultImg,selectImg,useImg,page,defaultEffect,beforeEffect,"
                                "usingEffect,afterEffect,clickEffect,logic\n";
     }},
    {"folder in its place", [](const fs::path& path) { fs::create_directories(path); }},
};

class EmptyShelfTest : public game_test::SceneTest {
protected:
    void TearDown() override {
        if (PopDialog* dialog = PopDialog::getShared())
            dialog->removeFromParent();
        FileUtils::getInstance()->setSearchPaths({});
        SceneTest::TearDown();
    }
    /// Lays `file` over the generated content at the tool file path `configPath`.
    void layOver(const ToolFile& file, const char* configPath) {
        const fs::path overlay = albumRoot / "overlay";
        fs::remove_all(overlay);
        const fs::path path = overlay / configPath;
        fs::create_directories(path.parent_path());
        file.make(path);
        // The make-up's pictures are also looked up under "content/".
        FileUtils::getInstance()->setSearchPaths({overlay.string(), "content/"});
    }
    /// Runs the scene, lets its opening pass and checks that the more button answers.
    template <class Layer>
    Layer* openAndTapMore() {
        GameData::getInstance()->setModelId(1);
        director->replaceScene(Layer::scene());
        frames(1);
        Layer* layer = shown<Layer>();
        if (!layer) {
            ADD_FAILURE() << "the scene did not start";
            return nullptr;
        }
        EXPECT_TRUE(layer->m_ToolShelf && layer->m_ToolShelf->getPageCount() == 0)
            << "an empty shelf";
        seconds(1.1);
        EXPECT_EQ(layer->m_ModalLayer, nullptr) << "the blocker is gone";
        const int asked = system()->getMoreGameRequests();
        tapWidget(layer, "public_btn_more");
        EXPECT_EQ(system()->getMoreGameRequests(), asked + 1) << "the more button answers";
        return layer;
    }
};

TEST_F(EmptyShelfTest, SpaWithoutToolsStillAnswersItsButtons) {
    for (const ToolFile& file : kToolFiles) {
        SCOPED_TRACE(file.what);
        layOver(file, Spa::kToolConfig);
        Spa* spa = openAndTapMore<Spa>();
        if (!spa)
            continue;
        tapWidget(spa, "public_btn_back");
        ASSERT_NE(PopDialog::getShared(), nullptr);
        EXPECT_EQ(PopDialog::getShared()->getParent(), spa) << "back asks before going home";
        PopDialog::getShared()->removeFromParent();
    }
}

TEST_F(EmptyShelfTest, MakeUpWithoutToolsStillAnswersItsButtons) {
    MakeUp* makeUp = nullptr;
    for (const ToolFile& file : kToolFiles) {
        SCOPED_TRACE(file.what);
        layOver(file, MakeUp::kToolConfig);
        makeUp = openAndTapMore<MakeUp>();
    }
    ASSERT_NE(makeUp, nullptr);
    tapWidget(makeUp, "public_btn_back");
    EXPECT_TRUE(makeUp->m_IsLeaving) << "back leaves for the spa";
}

}  // namespace
