#pragma once

namespace tiko {

// The small scenes around the start menu and the editor, each a white screen with one
// component: "IntroScene" (quality, frame rate, the intro movie, then the start menu),
// "EmptySceneBeforeLoader" and "EmptySceneBeforeMenu" (memory is freed between the big scenes)
// and "LoadingScene" (builds the next big scene over a few frames).
class FlowScenes {
  public:
    static constexpr const char* kIntroScene = "IntroScene";
    static constexpr const char* kLoadingScene = "LoadingScene";
    static constexpr const char* kEmptySceneBeforeLoader = "EmptySceneBeforeLoader";
    static constexpr const char* kEmptySceneBeforeMenu = "EmptySceneBeforeMenu";

    static void BuildIntro();
    static void BuildLoading();
    static void BuildEmptyBeforeLoader();
    static void BuildEmptyBeforeMenu();
};

// Registers the four scenes with the scene manager; safe to call more than once.
void RegisterFlowScenes();

}  // namespace tiko
