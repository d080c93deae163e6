/*
 * Runs the window presenter on SDL's offscreen driver and checks both directions of its work: the
 * main camera's view reaches the frame that a screenshot saves, and events pushed into SDL's queue
 * come out as touches, keys and component callbacks. The fixture opens the window first and then
 * hands the presenter to the engine as a module. Tests change the world or push events, call Step
 * to run frames, and only then look at the result.
 */
#include "engine/camera/Camera.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/presentation/WindowPresenter.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/OffscreenFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempDataDirectory.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

/// Remembers the platform's focus and pause notices.
class FocusProbe : public Component {
public:
    // Kept in order of arrival, so a test can check the sequence and not just that a notice came.
    std::vector<std::string> heard;
    void OnApplicationFocus(bool hasFocus) override { heard.push_back(hasFocus ? "focus" : "no focus"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "paused" : "resumed"); }
};

/// The window, made by SDL's offscreen video driver (no display needed), drawing with Mesa.
class WindowPresenterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // A machine without the GL driver skips these tests instead of failing them, and does so
        // before a window is tried.
        if (auto missing = testsupport::MissingGlDriver()) GTEST_SKIP() << "Cannot draw here: " << *missing;
        auto presenter = std::make_unique<WindowPresenter>();
        // Taken before std::move gives the presenter away, since the unique_ptr is empty
        // afterwards.
        window = presenter.get();
        ASSERT_TRUE(window->IsOpen()) << "the window could not open with OpenGL 3.3 (see the log)";
        Engine().AddModule(std::move(presenter));
    }
    // Starts from a zeroed event, so a caller fills in only the fields it cares about. SDL copies
    // the event into its queue, so the local one may go out of scope.
    static void Push(Uint32 type, const std::function<void(SDL_Event&)>& fill) {
        SDL_Event event{};
        event.type = type;
        fill(event);
        SDL_PushEvent(&event);
    }
    static void Window(Uint8 what) {
        Push(SDL_WINDOWEVENT, [&](SDL_Event& e) { e.window.event = what; });
    }

    // A member rather than a line in SetUp, so the variable is in place before the window opens
    // and lasts as long as the fixture.
    testsupport::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    WindowPresenter* window = nullptr;
};

TEST_F(WindowPresenterTest, TheWindowDrawsTheMainCamerasViewAndScreenshotsShowIt) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    GameObject* cube = GameObject::Create("Cube");
    cube->transform()->SetPosition({0, 0, 5});
    cube->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    auto* red = ContentStore::Instance().CreateAsset<Material>("Red");
    red->SetShader("Unlit");
    red->SetColor({1, 0, 0, 1});
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
    Step();
    EXPECT_EQ(Screen::width, 960);  // the screen follows the window
    EXPECT_EQ(Screen::height, 540);

    testsupport::TempDataDirectory folder;
    std::string error;
    ASSERT_TRUE(RenderModule::Current()->Screenshot(folder.Path() / "frame.png", error)) << error;
    auto frame = Texture::Load(folder.Path() / "frame.png", error);
    ASSERT_TRUE(frame) << error;
    EXPECT_EQ(frame->width(), 960);
    // The middle of the 960 by 540 frame. The cube sits straight ahead of the camera, so it covers
    // this pixel.
    EXPECT_TRUE(testsupport::Near(testsupport::Bytes(frame->GetPixel(480, 270)), {1, 0, 0, 1}));
}

TEST_F(WindowPresenterTest, WindowEventsBecomeFingersKeysFocusAndPause) {
    auto* probe = GameObject::Create("Probe")->AddComponent<FocusProbe>();
    Step();
    Push(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100;
        e.button.y = 40;
    });
    Push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_w; });
    Push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_LSHIFT; });
    Step(2);  // the window hands its events over in one frame; the next one sees them
    ASSERT_EQ(Input::touchCount(), 1);  // the mouse is the first finger
    // SDL counts y down from the top and touches count it up from the bottom, so 40 becomes 500.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 540 - 40));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));

    Push(SDL_MOUSEBUTTONUP, [](SDL_Event& e) {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100;
        e.button.y = 40;
    });
    Push(SDL_KEYUP, [](SDL_Event& e) { e.key.keysym.sym = SDLK_w; });
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step(3);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // The notices follow the order of the four window events pushed above. An event that raised a
    // second notice, or none, would change the list.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"no focus", "paused", "resumed", "focus"}));
}

}  // namespace
