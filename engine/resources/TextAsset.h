#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A text or data file from the resources ("PlatformData", "localization").
class TextAsset {
  public:
    TextAsset(std::string assetName, std::string content)
        : name(std::move(assetName)), text_(std::move(content)) {}

    std::string name;
    // UTF-8 as stored.
    const std::string& text() const { return text_; }
    std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(text_.begin(), text_.end()); }

  private:
    std::string text_;
};

}  // namespace engine
