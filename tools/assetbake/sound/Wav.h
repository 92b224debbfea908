#pragma once

#include <filesystem>

#include "tools/assetbake/sound/Synth.h"

namespace assetbake::sound {

// Writes 16-bit mono PCM at the project's rate, through a temporary file renamed into place, so a
// failed bake never leaves half a WAV behind. Returns false with the reason in error.
bool WriteWav(const std::filesystem::path& path, const Buffer& samples, std::string& error);

// Writes any baked sound file through a temporary file renamed into place.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                         std::string& error);

}  // namespace assetbake::sound
