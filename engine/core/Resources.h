// Resource folders: content loaded by "Folder/Name" from the assets folder.
//
// A name read from a file never leaves its folder: separators, "..", absolute
// paths and anything that does not resolve inside the folder load nothing and
// log one line.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "nlohmann/json_fwd.hpp"

namespace engine {

class GameObject;

class Resources {
 public:
  /// The content folder, set by the program once it has found its content.
  static void SetRoot(const std::string& directory);
  /// Until SetRoot: "assets" in the working directory.
  static const std::string& Root();

  /// The file of `folder` + "/" + `name` + `extension`, if the name is safe.
  static std::optional<std::string> Resolve(std::string_view folder, std::string_view name,
                                            std::string_view extension);
  /// The same for a path "Folder/Name".
  static std::optional<std::string> Resolve(std::string_view path, std::string_view extension);
  /// The names of the files directly in an asset folder (none, with a log line,
  /// when the folder name is not a plain name). Read once per content root.
  static const std::set<std::string>& FilesIn(std::string_view folder);

  /// A template file larger than this is not read.
  static constexpr size_t kMaxTemplateBytes = 8u << 20;
  /// The template at "Folder/Name" (file Name.template.json), loaded once and
  /// kept; null when missing, unreadable or too large. Copy it with GameObject::Instantiate.
  static const GameObject* LoadTemplate(std::string_view path);
  /// The template kept under `path`, without loading anything.
  static const GameObject* FindTemplate(std::string_view path);
  /// A template made in code, kept under `path` like a loaded one.
  static GameObject* NewTemplate(const std::string& path, const std::string& name);
  /// A template from JSON text (the same format as the files).
  static std::unique_ptr<GameObject> TemplateFromJson(const nlohmann::json& document, const std::string& context);
  static void ClearCache();
};

/// Parses text that came from outside: caps its size and nesting depth first.
/// Logs one line naming `context` (at `level`) and gives nothing when the text is not usable.
std::optional<nlohmann::json> ParseUntrustedJson(std::string_view text, std::string_view context,
                                                 size_t maxBytes = 8u << 20, int maxDepth = 64,
                                                 Log::Level level = Log::Level::Error);

}  // namespace engine
