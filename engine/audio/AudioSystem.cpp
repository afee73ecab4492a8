#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_loadso.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The calls the mixer device makes. SDL_mixer is opened with the first sound
// device rather than linked: it brings two dozen codec libraries with it, which a
// run without sound (headless, the tests) would otherwise load before it starts.
#define ZV_MIXER_CALLS(X)                                                                                  \
  X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(ReserveChannels) X(LoadWAV) X(FreeChunk) \
  X(LoadMUS) X(FreeMusic) X(PlayChannel) X(PlayMusic) X(HaltChannel) X(HaltMusic) X(Playing) X(PlayingMusic) \
  X(Pause) X(Resume) X(PauseMusic) X(ResumeMusic) X(Volume) X(VolumeMusic) X(GetChunk)

struct MixerCalls {
#define ZV_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
  ZV_MIXER_CALLS(ZV_MIXER_FIELD)
#undef ZV_MIXER_FIELD
};

#ifndef ZORVANTA_MIXER_FILE
// SDL_mixer 2's library on Linux, under the name its ABI keeps.
#define ZORVANTA_MIXER_FILE "libSDL2_mixer-2.0.so.0"
#endif

/// SDL_mixer's calls, its library opened on the first call and kept for the
/// program's life; null (with the reason in `why`) where it cannot be opened.
const MixerCalls* Mixer(std::string& why) {
  static MixerCalls calls;
  static std::optional<std::string> problem;
  if (!problem) {
    problem.emplace();
#ifdef ZORVANTA_MIXER_LINKED
#define ZV_MIXER_TAKE(name) calls.name = &::Mix_##name;
    ZV_MIXER_CALLS(ZV_MIXER_TAKE)
#undef ZV_MIXER_TAKE
#else
    if (void* library = SDL_LoadObject(ZORVANTA_MIXER_FILE)) {
#define ZV_MIXER_FIND(name)                                                                     \
  calls.name = reinterpret_cast<decltype(calls.name)>(SDL_LoadFunction(library, "Mix_" #name)); \
  if (!calls.name && problem->empty()) *problem = SDL_GetError();
      ZV_MIXER_CALLS(ZV_MIXER_FIND)
#undef ZV_MIXER_FIND
    } else {
      *problem = SDL_GetError();
    }
#endif
  }
  why = *problem;
  return problem->empty() ? &calls : nullptr;
}
#undef ZV_MIXER_CALLS

struct Voice {
  uint32_t id = 0;
  std::shared_ptr<const AudioClip> clip;
  AudioGroup group = AudioGroup::SFX;
  float scale = 1;
  float ownerVolume = 1;
  bool loop = false;
  bool followsOwner = false;
  bool holdsMusic = false;
  ObjectId owner;
  double startedAt = 0;
  int channel = -1;
};

/// Where sounds go: a real device or nowhere (the record is kept above it).
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual bool Start(Voice& voice, float gain) = 0;
  virtual void Stop(const Voice& voice) = 0;
  virtual bool Playing(const Voice& voice) const = 0;
  virtual void SetGain(const Voice& voice, float gain) = 0;
  virtual void SetPaused(bool paused) { (void)paused; }
  virtual bool Real() const = 0;
  /// Bytes of decoded sound the device holds.
  virtual size_t DecodedBytes() const { return 0; }
};

/// Plays nothing; a sound lasts as long as its clip in game time.
class RecordingDevice final : public AudioDevice {
 public:
  bool Start(Voice&, float) override { return true; }
  void Stop(const Voice&) override {}
  bool Playing(const Voice& v) const override {
    // A clip of unknown length counts as playing for the frame it started in.
    return v.loop || Time::time < v.startedAt + std::max<double>(v.clip->Length(), 1e-6);
  }
  void SetGain(const Voice&, float) override {}
  bool Real() const override { return false; }
};

/// SDL_mixer: looping music is streamed from its file (a loop decoded whole
/// would hold megabytes for as long as it plays); the channels take every other
/// sound, decoded on first play and kept up to a budget (Tobrik's lines, each said
/// once or twice, would otherwise pile up). Channel 0 stays reserved and names the music.
class MixerDevice final : public AudioDevice {
 public:
  static constexpr int kMusicChannel = 0;
  static constexpr int kFirstChannels = 32;
  static constexpr int kMaxChannels = 256;
  /// Decoded sounds kept for playing again; beyond it the longest unplayed ones go.
  static constexpr size_t kDecodedBudget = AudioSystem::kDecodedSoundBudget;

  explicit MixerDevice(const MixerCalls& mix) : mix_(mix) {}

  static std::unique_ptr<MixerDevice> Open() {
    std::string why;
    const MixerCalls* mix = Mixer(why);
    if (!mix) {
      Log::Error("No sound device could be opened (SDL_mixer cannot be loaded: " + why + "); sounds are only recorded.");
      return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Error(std::string("No sound device could be opened (") + SDL_GetError() + "); sounds are only recorded.");
      return nullptr;
    }
    mix->Init(MIX_INIT_OGG);
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Log::Error(std::string("No sound device could be opened (") + Mix_GetError() + "); sounds are only recorded.");
      mix->Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    mix->AllocateChannels(kFirstChannels);
    mix->ReserveChannels(1);
    return std::make_unique<MixerDevice>(*mix);
  }

  ~MixerDevice() override {
    mix_.HaltMusic();
    if (music_) mix_.FreeMusic(music_);
    mix_.HaltChannel(-1);
    for (auto& [name, kept] : chunks_)
      if (kept.chunk) mix_.FreeChunk(kept.chunk);
    mix_.CloseAudio();
    mix_.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Start(Voice& v, float gain) override {
    if (v.loop && v.group == AudioGroup::Music) return StartMusic(v, gain);
    Mix_Chunk* chunk = ChunkOf(*v.clip);
    if (!chunk) return false;
    const int channel = FreeChannel();
    if (channel < 0) {
      Log::Error("Too many sounds at once; \"" + v.clip->Name() + "\" is not played.");
      return false;
    }
    mix_.HaltChannel(channel);
    mix_.Volume(channel, ToMixVolume(gain));  // before it starts, so there is no loud first moment
    if (mix_.PlayChannel(channel, chunk, v.loop ? -1 : 0) < 0) {
      Log::Error("The sound \"" + v.clip->Name() + "\" could not start (" + Mix_GetError() + ").");
      return false;
    }
    if (paused_) mix_.Pause(channel);
    v.channel = channel;
    owners_[channel] = v.id;
    return true;
  }
  void Stop(const Voice& v) override {
    if (Owns(v)) {
      if (v.channel == kMusicChannel)
        mix_.HaltMusic();
      else
        mix_.HaltChannel(v.channel);
      owners_.erase(v.channel);
    }
  }
  bool Playing(const Voice& v) const override {
    if (!Owns(v)) return false;
    return v.channel == kMusicChannel ? mix_.PlayingMusic() != 0 : mix_.Playing(v.channel) != 0;
  }
  void SetPaused(bool paused) override {
    paused_ = paused;
    if (paused) {
      mix_.Pause(-1);
      mix_.PauseMusic();
    } else {
      mix_.Resume(-1);
      mix_.ResumeMusic();
    }
  }
  void SetGain(const Voice& v, float gain) override {
    if (!Owns(v)) return;
    if (v.channel == kMusicChannel)
      mix_.VolumeMusic(ToMixVolume(gain));
    else
      mix_.Volume(v.channel, ToMixVolume(gain));
  }
  bool Real() const override { return true; }
  size_t DecodedBytes() const override {
    size_t bytes = 0;
    for (const auto& [file, kept] : chunks_)
      if (kept.chunk) bytes += kept.chunk->alen;
    return bytes;
  }

 private:
  static int ToMixVolume(float gain) {
    return static_cast<int>(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
  }
  bool paused_ = false;
  bool Owns(const Voice& v) const {
    auto it = owners_.find(v.channel);
    return v.channel >= 0 && it != owners_.end() && it->second == v.id;
  }
  int FreeChannel() {
    int count = mix_.AllocateChannels(-1);
    for (int c = kMusicChannel + 1; c < count; ++c)
      if (!mix_.Playing(c)) return c;
    // One-shots overlap freely: make room instead of cutting another sound short.
    if (count >= kMaxChannels) return -1;
    mix_.AllocateChannels(std::min(count + 16, kMaxChannels));
    return count;
  }
  bool StartMusic(Voice& v, float gain) {
    mix_.HaltMusic();
    owners_.erase(kMusicChannel);
    // Only the loop playing is kept open; the one before it is let go of.
    if (music_ && musicFile_ != v.clip->File()) {
      mix_.FreeMusic(music_);
      music_ = nullptr;
    }
    if (!music_) {
      music_ = mix_.LoadMUS(v.clip->File().c_str());
      musicFile_ = v.clip->File();
      if (!music_) {
        Log::Error("The music \"" + v.clip->Name() + "\" could not be opened (" + Mix_GetError() +
                   "); it stays silent.");
        musicFile_.clear();
        return false;
      }
    }
    mix_.VolumeMusic(ToMixVolume(gain));  // before it starts, so there is no loud first moment
    if (mix_.PlayMusic(music_, -1) < 0) {
      Log::Error("The music \"" + v.clip->Name() + "\" could not start (" + Mix_GetError() + ").");
      return false;
    }
    if (paused_) mix_.PauseMusic();
    v.channel = kMusicChannel;
    owners_[kMusicChannel] = v.id;
    return true;
  }
  Mix_Chunk* ChunkOf(const AudioClip& clip) {
    auto it = chunks_.find(clip.File());
    if (it != chunks_.end()) {
      it->second.used = ++uses_;
      return it->second.chunk;
    }
    Mix_Chunk* chunk = mix_.LoadWAV(clip.File().c_str());
    if (!chunk) Log::Error("The sound \"" + clip.Name() + "\" could not be decoded (" + Mix_GetError() + "); it stays silent.");
    chunks_.emplace(clip.File(), Kept{chunk, ++uses_});  // a failure is remembered, so it is reported once
    if (chunk) KeepWithinBudget(chunk);
    return chunk;
  }

  // Lets go of the sounds played longest ago, never one that is playing (or held) nor `keep`.
  void KeepWithinBudget(const Mix_Chunk* keep) {
    const int channels = mix_.AllocateChannels(-1);
    auto sounding = [&](const Mix_Chunk* chunk) {
      for (int c = 0; c < channels; ++c)
        if (mix_.Playing(c) && mix_.GetChunk(c) == chunk) return true;
      return false;
    };
    for (size_t held = DecodedBytes(); held > kDecodedBudget;) {
      auto oldest = chunks_.end();
      for (auto it = chunks_.begin(); it != chunks_.end(); ++it)
        if (it->second.chunk && it->second.chunk != keep && (oldest == chunks_.end() || it->second.used < oldest->second.used) &&
            !sounding(it->second.chunk))
          oldest = it;
      if (oldest == chunks_.end()) return;
      held -= oldest->second.chunk->alen;
      mix_.FreeChunk(oldest->second.chunk);
      chunks_.erase(oldest);
    }
  }

  struct Kept {
    Mix_Chunk* chunk = nullptr;
    uint64_t used = 0;  // when it was last started
  };
  std::map<std::string, Kept> chunks_;
  uint64_t uses_ = 0;
  std::map<int, uint32_t> owners_;
  Mix_Music* music_ = nullptr;
  std::string musicFile_;
  const MixerCalls& mix_;
};

struct AudioState {
  std::unique_ptr<AudioDevice> device = std::make_unique<RecordingDevice>();
  std::vector<Voice> voices;
  std::deque<PlayRecord> played;
  size_t playedDropped = 0;
  uint32_t nextId = 1;
  bool paused = false;
  /// Game time until which speech keeps the music held; -inf once let go.
  double holdUntil = -std::numeric_limits<double>::infinity();
};

AudioState& State() {
  static AudioState state;
  return state;
}

// Refreshes ownerVolume from the live source. Once the source no longer resolves, the last volume
// seen stays in force.
float OwnerVolume(Voice& v) {
  if (v.followsOwner)
    if (auto* source = dynamic_cast<AudioSource*>(ObjectTable::Resolve(v.owner))) v.ownerVolume = source->volume;
  return std::clamp(v.ownerVolume, 0.f, 1.f);
}

// A source volume of 0.5, a scale of 0.8 and an effective group gain of 0.5 give 0.2.
float GainOf(Voice& v) { return OwnerVolume(v) * v.scale * AudioMixer::Main().EffectiveGain(v.group); }

// The pointer is good only until the voices vector next changes.
Voice* FindVoice(uint32_t id) {
  for (auto& v : State().voices)
    if (v.id == id) return &v;
  return nullptr;
}

}  // namespace

bool AudioSystem::Install(Engine& engine, bool headless) {
  AudioState& s = State();
  s.voices.clear();
  s.played.clear();
  s.playedDropped = 0;
  s.paused = false;
  s.holdUntil = -std::numeric_limits<double>::infinity();
  s.device.reset();
  AudioMixer::Main().Reset();
  if (!headless) s.device = MixerDevice::Open();
  if (!s.device) s.device = std::make_unique<RecordingDevice>();
  engine.AddHook(Engine::Phase::PostUpdate, [] { AudioSystem::Update(); });
  engine.AddHook(Engine::Phase::Shutdown, [] {
    AudioState& st = State();
    st.voices.clear();
    st.device = std::make_unique<RecordingDevice>();
    AudioClip::ClearCache();
  });
  return s.device->Real();
}

bool AudioSystem::HasSoundDevice() { return State().device->Real(); }

size_t AudioSystem::DecodedSoundBytes() { return State().device->DecodedBytes(); }

uint32_t AudioSystem::Start(const std::shared_ptr<const AudioClip>& clip, AudioGroup group, float volumeScale,
                            bool loop, ObjectId owner, bool followsOwnerVolume, bool holdsMusic) {
  if (!clip) return 0;
  AudioState& s = State();
  Voice v;
  v.id = s.nextId++;
  v.clip = clip;
  v.group = group;
  v.scale = std::max(0.f, volumeScale);
  v.loop = loop;
  v.followsOwner = followsOwnerVolume;
  v.holdsMusic = holdsMusic;
  v.owner = owner;
  v.startedAt = Time::time;
  const float gain = GainOf(v);

  if (loop && group == AudioGroup::Music) {
    // Music has one channel: a new loop takes over from the old one.
    for (auto& other : s.voices)
      if (other.loop && other.group == AudioGroup::Music) s.device->Stop(other);
    std::erase_if(s.voices, [](const Voice& o) { return o.loop && o.group == AudioGroup::Music; });
  }
  s.played.push_back({clip->Name(), group, OwnerVolume(v) * v.scale, AudioMixer::Main().EffectiveGain(group),
                      Time::time, loop, clip->Length(), holdsMusic});
  if (s.played.size() > kKeptPlays) {
    s.played.pop_front();
    ++s.playedDropped;
  }
  if (!s.device->Start(v, gain)) return 0;
  s.voices.push_back(std::move(v));
  return s.voices.back().id;
}

namespace {
// Speech cut short lets the music back at once, not after the usual moment.
void LetGoIfSpeech(AudioState& s, const Voice& v) {
  if (v.holdsMusic && s.device->Playing(v)) s.holdUntil = -std::numeric_limits<double>::infinity();
}
}  // namespace

void AudioSystem::Stop(uint32_t voice) {
  AudioState& s = State();
  if (Voice* v = FindVoice(voice)) {
    LetGoIfSpeech(s, *v);
    s.device->Stop(*v);
  }
  std::erase_if(s.voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioSystem::StopAll(ObjectId owner) {
  AudioState& s = State();
  for (auto& v : s.voices)
    if (v.owner == owner) {
      LetGoIfSpeech(s, v);
      s.device->Stop(v);
    }
  std::erase_if(s.voices, [owner](const Voice& v) { return v.owner == owner; });
}

bool AudioSystem::IsPlaying(uint32_t voice) {
  Voice* v = FindVoice(voice);
  // A finished voice stays in the list until the next Update, so the device has the last word.
  return v && State().device->Playing(*v);
}

int AudioSystem::PlayingCount() {
  AudioState& s = State();
  return static_cast<int>(std::count_if(s.voices.begin(), s.voices.end(),
                                        [&](const Voice& v) { return s.device->Playing(v); }));
}

const std::deque<PlayRecord>& AudioSystem::Played() { return State().played; }

size_t AudioSystem::PlayedDropped() { return State().playedDropped; }

void AudioSystem::ClearPlayed() {
  State().played.clear();
  State().playedDropped = 0;
}

std::optional<MusicState> AudioSystem::CurrentMusic() {
  AudioState& s = State();
  // Newest first, skipping loops the device no longer plays.
  for (auto it = s.voices.rbegin(); it != s.voices.rend(); ++it)
    if (it->loop && it->group == AudioGroup::Music && s.device->Playing(*it))
      return MusicState{it->clip->Name(), OwnerVolume(*it) * it->scale, AudioMixer::Main().EffectiveGain(AudioGroup::Music)};
  return std::nullopt;
}

void AudioSystem::SetPaused(bool paused) {
  AudioState& s = State();
  if (s.paused == paused) return;
  s.paused = paused;
  s.device->SetPaused(paused);
}

bool AudioSystem::Paused() { return State().paused; }

void AudioSystem::Update() {
  AudioState& s = State();
  std::erase_if(s.voices, [&](const Voice& v) { return !s.device->Playing(v); });
  if (std::any_of(s.voices.begin(), s.voices.end(), [](const Voice& v) { return v.holdsMusic; }))
    s.holdUntil = Time::time + kHoldAfterSeconds;
  // The hold moves at a steady pace in decibels: down quickly, back up gently.
  AudioMixer& mixer = AudioMixer::Main();
  const bool hold = Time::time < s.holdUntil;
  const float held = mixer.Held(AudioGroup::Music), target = hold ? -kMusicHeldDb : 0.f;
  const float step = std::max(Time::deltaTime, 0.f) * kMusicHeldDb / (hold ? kHoldDownSeconds : kHoldUpSeconds);
  mixer.SetHeld(AudioGroup::Music, held > target ? std::max(target, held - step) : std::min(target, held + step));
  for (auto& v : s.voices) s.device->SetGain(v, GainOf(v));
}

}  // namespace engine
