#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/host/Setting.h"

namespace vumo::orvix {

// The settings the host's settings screen offers, by name, filled once at start-up from the
// platform data; its JSON goes to the host when the screen opens.
class AndroidSettings {
  public:
    // Replaces an earlier setting of the same name in its place.
    static void RegisterSetting(std::shared_ptr<Setting> setting);
    static bool IsEmpty();
    // [{"Name": ..., "Type": number, "DefaultValue": true | false | text}, ...] in order.
    static std::string GetSettingsString();
    static void Clear();

  private:
    static std::vector<std::pair<std::string, std::shared_ptr<Setting>>>& Registry();
};

}  // namespace vumo::orvix
