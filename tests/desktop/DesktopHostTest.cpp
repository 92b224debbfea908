#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/InstallDesktopHost.h"
#include "engine/android/AndroidBridge.h"
#include "engine/android/HostException.h"
#include "engine/android/JavaClass.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(DesktopHost, HasThePluginClassesAndLogsEveryCall) {
    desktop::InstallDesktopHost();
    desktop::InstallDesktopHost();
    auto host = std::dynamic_pointer_cast<desktop::DesktopHost>(AndroidBridge::host());
    ASSERT_TRUE(host);

    std::vector<std::string> lines;
    Log::SetConsoleOutput(false);
    int id = Log::AddListener(
        [&](const std::string& m, const std::string&, LogType) { lines.push_back(m); });
    for (const char* name : desktop::DesktopHost::kPluginClasses) {
        JavaClass cls(name);
        EXPECT_EQ(cls.className(), name);
    }
    {
        JavaClass bridgeClass("com.vumokesh.NativeBridge");
        JavaObject bridge = bridgeClass.GetStatic<JavaObject>("INSTANCE");
        bridge.Call("ToggleSettings", true);
        JavaClass player(AndroidBridge::kPlayerClass);
        JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
        EXPECT_FALSE(activity.IsNull());
        JavaClass info("com.vumokesh.plugin.AndroidDeviceInfo");
        EXPECT_EQ(info.CallStatic<int64_t>("totalMemory", activity), 0);
    }
    EXPECT_THROW(JavaClass("com.unity3d.player.UnityPlayer"), HostException);
    Log::RemoveListener(id);
    Log::SetConsoleOutput(true);

    ASSERT_EQ(lines.size(), 6u + 7u + 1u);
    EXPECT_EQ(lines[0], "Desktop host: class com.vumokesh.NativeBridge");
    EXPECT_EQ(lines[8], "Desktop host: com.vumokesh.NativeBridge#8.ToggleSettings(true)");
    EXPECT_EQ(host->LiveHandles(), 0u);
    AndroidBridge::SetHost(nullptr);
}
