#pragma once

namespace tiko {

// "HostPreview": a plain stand-in for the start menu's part in the host services, until the
// menu itself calls them: it tells the host services that the application started, asks for
// the host's tiles 4 s after it opens, and hides them when it goes.
class HostPreviewScene {
  public:
    static constexpr const char* kSceneName = "HostPreview";
    static void Build();
};

// Registers "HostPreview" with the scene manager; safe to call more than once.
void RegisterHostPreviewScene();

}  // namespace tiko
