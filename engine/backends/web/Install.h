#pragma once

namespace engine {

// Makes the browser page the windowed backend, keeps the documents folder in the browser's
// storage and sends web requests through the browser.
void InstallWebBackend();

}  // namespace engine
