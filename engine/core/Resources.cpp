/*
 * Turns template files under one content root into trees of game objects and keeps them for later
 * calls. LoadTemplate looks in the cache first, then goes through Resolve, FileAccess,
 * ParseUntrustedJson and TemplateFromJson. BuildNode makes the tree and fills component fields
 * through JsonFieldReader; references are only noted on the way and get their ids once the whole
 * tree stands. The root, folder paths, listings and templates share one state, and SetRoot drops
 * the paths and listings found under the previous root. A bad child or component is logged and
 * left out, while an unusable file gives null.
 */
#include "engine/core/Resources.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/FileAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "nlohmann/json.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {
namespace {

// The maps compare with std::less<>, so a string_view is looked up without building a string. Map
// entries do not move when others are added, which lets FilesIn return a reference into
// `listings`.
struct ResourceState {
  std::string root;
  // Owns each template under its "folder/name" path; the raw pointers handed out by LoadTemplate,
  // FindTemplate and NewTemplate live only as long as the entry.
  std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
  // Folder listings, read once per root: the content does not change while the
  // game runs, and a building coming back asks for every folder each time.
  std::map<std::string, std::set<std::string>, std::less<>> listings;
  // Each folder's canonical path, found once per root: resolving it again for
  // every file was a large part of the start-up.
  std::map<std::string, std::string, std::less<>> folders;
};

ResourceState& TheResources() {
  static ResourceState state;
  return state;
}

// Accepts one plain path step. Both slashes are refused on every platform, a NUL because it would
// cut the path short for the system, and ".." anywhere, so "a..b" is refused as well.
bool IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos || name.find("..") != std::string_view::npos) return false;
  return true;
}

/// The canonical path of a plain folder name under the root; nothing when it cannot be found out.
std::optional<std::string> FolderPath(std::string_view folder) {
  const fs::path path = fs::path(Resources::Root()) / std::string(folder);
  auto& folders = TheResources().folders;
  if (const auto it = folders.find(folder); it != folders.end()) return it->second;
  std::error_code ec;
  // Only a folder that is there is kept: one made later may itself be a link.
  if (const fs::path canonical = fs::canonical(path, ec); !ec)
    return folders.emplace(std::string(folder), canonical.string()).first->second;
  // A missing folder still gets a path, so that the caller can report the missing file itself, but
  // the result is not kept.
  const fs::path weak = fs::weakly_canonical(path, ec);
  if (ec) return std::nullopt;
  return weak.string();
}

bool ReadNumber(const json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Written as a negated <= so that NaN fails too. 1e39 is a valid JSON number, yet beyond FLT_MAX
  // (about 3.4e38), and casting it to float would be undefined. `out` is untouched on failure.
  if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return false;  // no float holds it
  out = static_cast<float>(d);
  return true;
}

/// Reads component fields from a template's JSON.
class JsonFieldReader final : public Reflector {
 public:
  // A reference met while reading, noted with the field's address, the path and the wanted type.
  // Its target may not be built yet, so TemplateFromJson looks it up later; the field must stay at
  // its address until then.
  struct PendingRef {
    RefBase* ref;
    std::string path;
    std::string typeName;
  };

  // Keeps references to `fields` and `refs`, so both must outlive the reader. `refs` is shared by
  // all readers of one template.
  JsonFieldReader(const json& fields, std::string context, std::vector<PendingRef>& refs)
      : fields_(fields), context_(std::move(context)), refs_(refs) {}

  void Field(const char* name, bool& v) override {
    // A field the JSON does not name keeps the value the component was made with, here and in the
    // other readers. Both branches of the conditional are void so that it can stand as a
    // statement.
    if (auto* j = Find(name)) j->is_boolean() ? void(v = j->get<bool>()) : Bad(name, "true or false");
  }
  void Field(const char* name, int& v) override {
    if (auto* j = Find(name)) j->is_number_integer() ? void(v = j->get<int>()) : Bad(name, "a whole number");
  }
  void Field(const char* name, float& v) override {
    if (auto* j = Find(name)) ReadNumber(*j, v) ? void() : Bad(name, "a number");
  }
  void Field(const char* name, std::string& v) override {
    if (auto* j = Find(name)) j->is_string() ? void(v = j->get<std::string>()) : Bad(name, "a text");
  }
  void Field(const char* name, std::vector<std::string>& v) override {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) return Bad(name, "a list of texts");
    // The stored list replaces the default one instead of adding to it; entries that are not texts
    // are passed over without a log line.
    v.clear();
    for (auto& e : *j)
      if (e.is_string()) v.push_back(e.get<std::string>());
  }
  void Field(const char* name, Vector2& v) override { Floats(name, {&v.x, &v.y}); }
  void Field(const char* name, Vector3& v) override { Floats(name, {&v.x, &v.y, &v.z}); }
  void Field(const char* name, Color& v) override { Floats(name, {&v.r, &v.g, &v.b, &v.a}); }
  // Takes the enumerator's text or its index: with three names, 0 to 2 are accepted and 3 is
  // reported. The text is matched by its position in `names`, so that list must follow the
  // enumerators' values from 0 up.
  void EnumField(const char* name, int& v, std::span<const std::string_view> names) override {
    const json* j = Find(name);
    if (!j) return;
    if (j->is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == j->get<std::string>()) {
          v = static_cast<int>(i);
          return;
        }
    } else if (j->is_number_integer() && j->get<int>() >= 0 && j->get<int>() < static_cast<int>(names.size())) {
      v = j->get<int>();
      return;
    }
    Bad(name, "one of its names");
  }
  void RefField(const char* name, RefBase& ref, std::string_view typeName) override {
    const json* j = Find(name);
    // An explicit null counts as no reference and is not an error.
    if (!j || j->is_null()) return;
    if (!j->is_object() || !j->contains("$ref") || !(*j)["$ref"].is_string()) return Bad(name, "{\"$ref\": path}");
    refs_.push_back({&ref, (*j)["$ref"].get<std::string>(), std::string(typeName)});
  }

 private:
  const json* Find(const char* name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &*it;
  }
  // Takes from two numbers up to as many as there are targets, and leaves the rest alone: [1, 0.5]
  // for a Color sets r and g and keeps b and a.
  void Floats(const char* name, std::initializer_list<float*> out) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_array() || j->size() < 2 || j->size() > out.size()) return Bad(name, "a list of numbers");
    size_t i = 0;
    for (float* f : out) {
      if (i < j->size() && !ReadNumber((*j)[i], *f)) return Bad(name, "a list of numbers");
      ++i;
    }
  }
  void Bad(const char* name, const char* expected) {
    Log::Error(context_ + ": the field \"" + name + "\" should be " + expected + "; it is left as it was.");
  }

  const json& fields_;
  std::string context_;
  std::vector<PendingRef>& refs_;
};

// A missing key is fine and changes nothing. The numbers go into a copy first, so one bad entry
// leaves the whole vector as it was; [2, 3] sets x and y and keeps z.
bool ReadVector(const json& node, const char* key, Vector3& out) {
  auto it = node.find(key);
  if (it == node.end()) return true;
  if (!it->is_array() || it->size() < 2 || it->size() > 3) return false;
  float v[3] = {out.x, out.y, out.z};
  for (size_t i = 0; i < it->size(); ++i)
    if (!ReadNumber((*it)[i], v[i])) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

std::unique_ptr<GameObject> BuildNode(const json& node, const std::string& context,
                                      std::vector<JsonFieldReader::PendingRef>& refs, std::vector<Component*>& loaded,
                                      int depth);

}  // namespace

void Resources::SetRoot(const std::string& directory) {
  // Always absolute, so every resolved file is too (whatever the working directory).
  std::error_code ec;
  const fs::path absolute = fs::absolute(directory, ec);
  auto canonical = fs::weakly_canonical(ec ? fs::path(directory) : absolute, ec);
  TheResources().root = ec ? absolute.string() : canonical.string();
  // Listings and folder paths are stored under the bare folder name, so entries from the old root
  // would answer for the new one if they stayed.
  TheResources().listings.clear();
  TheResources().folders.clear();
}

const std::string& Resources::Root() {
  ResourceState& s = TheResources();
  // The program finds its content and sets it; a tool that does not gets the
  // working directory's "assets".
  if (s.root.empty()) SetRoot("assets");
  return s.root;
}

std::optional<std::string> Resources::Resolve(std::string_view folder, std::string_view name,
                                              std::string_view extension) {
  if (!IsSafeName(folder) || !IsSafeName(name)) {
    Log::Error("The resource name \"" + std::string(folder) + "/" + std::string(name) +
               "\" is not a plain name inside its folder; nothing is loaded.");
    return std::nullopt;
  }
  if (const auto base = FolderPath(folder)) {
    const fs::path file = fs::path(*base) / (std::string(name) + std::string(extension));
    // The folder is canonical and the name plain, so the path is an entry right in
    // the folder, canonical already unless that entry is a link.
    std::error_code ec;
    // A file that does not exist is no link either, so its path is returned and the caller finds
    // out when reading it.
    if (!fs::is_symlink(fs::symlink_status(file, ec))) return file.string();
    // A link is followed, and must end inside the folder.
    const std::string resolved = fs::weakly_canonical(file, ec).string();
    // The slash is part of the comparison: without it, a link from "/assets/ui" to "/assets/ui2/x"
    // would pass, as both begin with the same text.
    if (!ec && resolved.compare(0, base->size() + 1, *base + "/") == 0) return resolved;
  }
  Log::Error("The resource \"" + std::string(folder) + "/" + std::string(name) + "\" leads outside its folder; nothing is loaded.");
  return std::nullopt;
}

std::optional<std::string> Resources::Resolve(std::string_view path, std::string_view extension) {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    Log::Error("The resource path \"" + std::string(path) + "\" names no folder; nothing is loaded.");
    return std::nullopt;
  }
  // Only the first slash splits: "ui/button" becomes "ui" and "button", while "ui/a/b" gives the
  // name "a/b", which the other Resolve refuses.
  return Resolve(path.substr(0, slash), path.substr(slash + 1), extension);
}

// Returns file names with their extensions, regular files only. The reference stays valid until
// SetRoot clears the listings.
const std::set<std::string>& Resources::FilesIn(std::string_view folder) {
  // Gives the refused case something to refer to after the call returns.
  static const std::set<std::string> none;
  if (!IsSafeName(folder)) {
    Log::Error("The resource folder \"" + std::string(folder) + "\" is not a plain name; nothing is listed.");
    return none;
  }
  // Asked for before the listings are touched, because the first call may set the root and clear
  // them.
  const std::string& root = Root();
  auto& listings = TheResources().listings;
  if (const auto it = listings.find(folder); it != listings.end()) return it->second;
  std::set<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened lists nothing, and an error part-way ends the walk with the
  // names found so far. Either result is kept, so the folder is not read again under this root.
  for (fs::directory_iterator it(fs::path(root) / std::string(folder), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.insert(it->path().filename().string());
  return listings.emplace(std::string(folder), std::move(names)).first->second;
}

namespace {

// Deeper than any template we make; a deeper one is damaged or hostile.
constexpr int kMaxTemplateDepth = 32;

// Builds one object, then its components, then its children by calling itself. Null means that
// this node was left out; the parent carries on with its other children, but at the root it fails
// the whole template.
std::unique_ptr<GameObject> BuildNode(const json& node, const std::string& context,
                                      std::vector<JsonFieldReader::PendingRef>& refs, std::vector<Component*>& loaded,
                                      int depth) {
  // The root has depth 0, so an object at depth 32 is still built and one at 33 is not.
  if (depth > kMaxTemplateDepth) {
    Log::Error(context + ": objects are nested too deep (more than " + std::to_string(kMaxTemplateDepth) +
               " levels); the deeper ones are skipped.");
    return nullptr;
  }
  if (!node.is_object()) {
    Log::Error(context + ": an object entry is not an object; it is skipped.");
    return nullptr;
  }
  const auto name = node.find("name");
  if (name != node.end() && !name->is_string()) {
    Log::Error(context + ": an object's \"name\" is not a text; the object is left out.");
    return nullptr;
  }
  auto owned = GameObject::NewTemplateObject(name != node.end() ? name->get<std::string>() : "GameObject");
  GameObject* o = owned.get();
  if (auto t = node.find("tag"); t != node.end() && t->is_string()) o->tag = t->get<std::string>();
  if (auto a = node.find("active"); a != node.end() && a->is_boolean()) o->SetActive(a->get<bool>());
  if (!ReadVector(node, "position", o->localPosition) || !ReadVector(node, "scale", o->localScale))
    Log::Error(context + ": the transform of \"" + o->name + "\" is not a list of numbers.");
  if (auto r = node.find("rotation"); r != node.end() && !ReadNumber(*r, o->localAngle))
    Log::Error(context + ": the rotation of \"" + o->name + "\" is not a number.");
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
    for (auto& c : *comps) {
      if (!c.is_object() || !c.contains("$type") || !c["$type"].is_string()) {
        Log::Error(context + ": a component of \"" + o->name + "\" has no \"$type\".");
        continue;
      }
      const std::string type = c["$type"].get<std::string>();
      auto component = ComponentRegistry::Create(type);
      if (!component) {
        Log::Error(context + ": there is no component type \"" + type + "\"; it is skipped.");
        continue;
      }
      // One reader serves one component. Its context reads like "ui/button (Panel/Image)", so a
      // log line points to the object and the type.
      JsonFieldReader reader(c, context + " (" + o->name + "/" + type + ")", refs);
      component->Reflect(reader);
      // `loaded` does not own the components; the tree does. They are listed in build order, an
      // object's own before those of its children.
      loaded.push_back(o->AttachComponent(std::move(component)));
    }
  }
  if (auto kids = node.find("children"); kids != node.end() && kids->is_array()) {
    for (auto& k : *kids) {
      auto child = BuildNode(k, context, refs, loaded, depth + 1);
      if (child) o->AdoptTemplateChild(std::move(child));
    }
  }
  return owned;
}

}  // namespace

// Works in three steps whose order matters: build the tree, fill in the references, then call
// OnAfterLoad.
std::unique_ptr<GameObject> Resources::TemplateFromJson(const json& document, const std::string& context) {
  std::vector<JsonFieldReader::PendingRef> refs;
  std::vector<Component*> loaded;
  auto root = BuildNode(document, context, refs, loaded, 0);
  if (!root) return nullptr;
  for (auto& pending : refs) {
    GameObject* target = nullptr;
    if (pending.path.empty() || pending.path == ".") {
      target = root.get();
    } else {
      target = root.get();
      size_t start = 0;
      // Walks down one child per path part, starting at the root and not at the object holding the
      // reference: "Panel/Label" asks the root for "Panel", then that child for "Label". A part
      // that is not found ends the walk with null.
      while (target && start <= pending.path.size()) {
        const size_t end = pending.path.find('/', start);
        const std::string part = pending.path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        target = target->FindChild(part);
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    if (!target) {
      Log::Error(context + ": the reference \"" + pending.path + "\" finds nothing.");
      continue;
    }
    if (pending.typeName == "GameObject") {
      // References hold ids, not pointers. One that finds no target is logged and keeps the id it
      // had.
      pending.ref->id = target->Id();
      continue;
    }
    bool found = false;
    // The first component with exactly this type name wins, so a second one of the same type on
    // that object cannot be referred to.
    for (auto& c : target->Components())
      if (c->TypeName() == pending.typeName) {
        pending.ref->id = c->Id();
        found = true;
        break;
      }
    if (!found) Log::Error(context + ": \"" + pending.path + "\" has no " + pending.typeName + ".");
  }
  // Runs last so that each hook sees the complete tree with its references filled in.
  for (Component* c : loaded) c->OnAfterLoad();
  return root;
}

// A failed load leaves nothing in the cache, so the next call for the same path reads the file and
// logs again. The returned template stays owned by the cache.
const GameObject* Resources::LoadTemplate(std::string_view path) {
  ResourceState& s = TheResources();
  if (auto it = s.templates.find(path); it != s.templates.end()) return it->second.get();
  auto file = Resolve(path, ".template.json");
  if (!file) return nullptr;
  std::string why;
  auto text = FileAccess::ReadAllText(*file, kMaxTemplateBytes, &why);
  if (!text) {
    Log::Error("There is no template \"" + std::string(path) + "\" (" + why + ").");
    return nullptr;
  }
  auto doc = ParseUntrustedJson(*text, *file);
  if (!doc) return nullptr;
  auto root = TemplateFromJson(*doc, std::string(path));
  if (!root) return nullptr;
  GameObject* raw = root.get();
  s.templates.emplace(std::string(path), std::move(root));
  return raw;
}

// Looks only in the cache: it reads no file and logs nothing, and null means that the template has
// not been loaded or made.
const GameObject* Resources::FindTemplate(std::string_view path) {
  auto& cache = TheResources().templates;
  auto it = cache.find(path);
  return it == cache.end() ? nullptr : it->second.get();
}

// Makes a template in code. LoadTemplate then finds it under `path` before looking for a file. A
// template already stored there is destroyed, so earlier pointers to it must no longer be used.
GameObject* Resources::NewTemplate(const std::string& path, const std::string& name) {
  auto root = GameObject::NewTemplateObject(name);
  GameObject* raw = root.get();
  TheResources().templates[path] = std::move(root);
  return raw;
}

// Destroys all cached templates, including those made by NewTemplate, which no file can bring
// back; pointers to them end here.
void Resources::ClearCache() { TheResources().templates.clear(); }

// Checks size, then nesting, then syntax, and gives nothing at the first that fails. Info as
// `level` logs the failure as information, any other level as an error.
std::optional<json> ParseUntrustedJson(std::string_view text, std::string_view context, size_t maxBytes, int maxDepth,
                                       Log::Level level) {
  const auto Say = [level](const std::string& line) { level == Log::Level::Info ? Log::Info(line) : Log::Error(line); };
  if (text.size() > maxBytes) {
    Say(std::string(context) + " is too large to read (" + std::to_string(text.size()) + " bytes).");
    return std::nullopt;
  }
  // Nesting depth, counted outside strings, before the parser sees it.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      // An escaped character never ends the string: in "a\"{" the middle quote is skipped, so the
      // brace after it is still text and is not counted.
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') inString = true;
    else if (ch == '{' || ch == '[') {
      // "[[1]]" reaches depth 2 and passes with maxDepth 2. Only the count matters here; brackets
      // that do not match are left for the parser to reject.
      if (++depth > maxDepth) {
        Say(std::string(context) + " is nested too deeply to read.");
        return std::nullopt;
      }
    } else if (ch == '}' || ch == ']') --depth;
  }
  // The last argument turns exceptions off, so bad syntax comes back as a discarded value, tested
  // next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Say(std::string(context) + " is not valid JSON.");
    return std::nullopt;
  }
  return doc;
}

}  // namespace engine
