// A sound loaded from the assets by "Folder/Name" (Name.wav, else Name.ogg),
// kept once per path. It knows its length without a sound device, so the
// headless record and the game's timing agree with what a window would play.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
 public:
  /// The clip at "Folder/Name", loaded once and kept; null (with one log line)
  /// when neither Name.wav nor Name.ogg is there or the file is not a sound.
  static std::shared_ptr<const AudioClip> Load(std::string_view path);
  /// Forgets every kept clip (handles already given out stay valid).
  static void ClearCache();

  /// The "Folder/Name" it was loaded by.
  const std::string& Name() const { return name_; }
  /// The file on disk.
  const std::string& File() const { return file_; }
  /// Seconds of sound; 0 when the file's length could not be read.
  float Length() const { return length_; }

  /// Seconds of sound in a RIFF/WAVE file's bytes; nothing when it is not one.
  static std::optional<float> WavLength(std::string_view bytes);
  /// Seconds of sound in an Ogg Vorbis file's bytes (last granule over the rate).
  static std::optional<float> OggLength(std::string_view bytes);

  AudioClip(std::string name, std::string file, float length)
      : name_(std::move(name)), file_(std::move(file)), length_(length) {}

 private:
  std::string name_;
  std::string file_;
  float length_ = 0;
};

}  // namespace engine
