/*
 * Reads and writes the application facts held in the running engine's context. Getters go through
 * Read, which falls back to a constant default state, and setters go through Write, which logs the
 * dropped call and yields null when no engine runs. Quit bypasses Write and only raises an atomic
 * flag, which QuitRequested reads back.
 */
#include "engine/app/Application.h"

#include "engine/EngineContext.h"

namespace engine {
namespace {

// The facts while no engine runs: the build's defaults.
const ApplicationState kNoEngine{};

// Returns a reference because the state holds an atomic and cannot be copied; kNoEngine has static
// storage, so the fallback reference stays valid.
const ApplicationState& Read() {
  EngineContext* context = CurrentContext();
  return context ? context->application : kNoEngine;
}

// Callers must test the result for null before storing through it.
ApplicationState* Write(std::string_view call) {
  EngineContext* context = CurrentContext();
  if (!context) DroppedWithoutEngine(call);
  return context ? &context->application : nullptr;
}

}  // namespace

RuntimePlatform Application::Platform() {
  return Read().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
  if (ApplicationState* s = Write("Application.SetPlatform")) s->platform = platform;
}

bool Application::IsEditor() {
  return Read().editor;
}
void Application::SetIsEditor(bool editor) {
  if (ApplicationState* s = Write("Application.SetIsEditor")) s->editor = editor;
}

bool Application::IsDebugBuild() {
  return Read().debugBuild;
}
void Application::SetIsDebugBuild(bool debug) {
  if (ApplicationState* s = Write("Application.SetIsDebugBuild")) s->debugBuild = debug;
}

int Application::TargetFrameRate() {
  return Read().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
  if (ApplicationState* s = Write("Application.SetTargetFrameRate")) s->targetFrameRate = framesPerSecond;
}

void Application::Quit() {
  // Signal handlers call this: no logging, only the flag of the running engine (if any).
  if (EngineContext* context = CurrentContext()) context->application.quitRequested.store(true);
}
bool Application::QuitRequested() {
  return Read().quitRequested.load();
}

bool Application::IsQuitting() {
  return Read().quitting;
}
void Application::SetIsQuitting(bool quitting) {
  if (ApplicationState* s = Write("Application.SetIsQuitting")) s->quitting = quitting;
}

// The reference points into the engine's context: copy the string if it must outlive that engine
// or the next SetDataPath.
const std::string& Application::DataPath() {
  return Read().dataPath;
}
void Application::SetDataPath(std::string path) {
  if (ApplicationState* s = Write("Application.SetDataPath")) s->dataPath = std::move(path);
}

}  // namespace engine
