#pragma once

namespace engine {

// Makes the browser page the windowed backend, keeps the documents folder in the browser's
// storage, sends web requests through the browser and decodes the sounds with its audio decoder.
void InstallWebBackend();

}  // namespace engine
