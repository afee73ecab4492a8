// The devices a game test runs on: an offscreen screen of the given size and the
// sound device that records instead of playing. As in a headless run, only the frames
// that are looked at are drawn (RenderSystem::RequestFrame, or the game's own photos).
#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"

namespace testing_support {

inline bool InstallHeadlessDevices(engine::Engine& engine, int width, int height) {
  std::string problem;
  if (!engine::Platform::Install(engine, {}, problem)) return false;
  engine::RenderOptions render;
  render.width = width;
  render.height = height;
  render.drawOnlyWhenAsked = true;
  const bool screen = engine::RenderSystem::Install(engine, render);
  engine::AudioSystem::Install(engine, true);
  return screen;
}

}  // namespace testing_support
