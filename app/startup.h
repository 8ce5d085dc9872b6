#pragma once

#include <functional>

class Assistant;

// The start-up checks up to and including the system connection, in their order. Each refusal
// is shown through the assistant's prompter. Returns false when the program must end.
// `otherCopyRunning` is asked first, before anything is read.
bool startAssistant(Assistant& a, const std::function<bool()>& otherCopyRunning);
