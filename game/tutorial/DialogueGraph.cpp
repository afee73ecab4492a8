/*
 * Turns a dialogue's JSON into a DialogueGraph whose links are node indices. Load finds and reads
 * the file, FromText parses it and FromJson checks and builds the graph, so each stage can be
 * entered on its own. FromJson reads speakers first, then nodes, then resolves link names, because
 * a node may name a speaker already read but may link to a node further down. A problem at any
 * stage gives a null pointer, never a half-built graph.
 */
#include "game/tutorial/DialogueGraph.h"

#include <map>
#include <optional>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "nlohmann/json.hpp"

namespace game {
namespace {

using nlohmann::json;

// Carries the outcome of the checks: each helper returns false on a problem, so the parse can stop
// with a plain return, and the reason waits here for the single log line at the end.
struct Reader {
  const std::string& context;
  std::string problem;

  bool Fail(const std::string& what) {
    // The first problem is kept; a later one doesn't overwrite it.
    if (problem.empty()) problem = what;
    return false;
  }
  // Leaves `out` untouched when an optional key is absent, so the caller's default stands. A key
  // that is present must be text even when optional: a null or a number fails.
  bool Text(const json& o, const char* key, std::string& out, bool required) {
    auto it = o.find(key);
    if (it == o.end()) return required ? Fail(std::string("missing \"") + key + "\"") : true;
    if (!it->is_string()) return Fail(std::string("\"") + key + "\" is not text");
    out = it->get<std::string>();
    return true;
  }
};

// The words a node's "type" may have. The match is exact and case-sensitive, and an unlisted word
// makes the whole dialogue unusable.
const std::map<std::string, DialogueNode::Kind, std::less<>> kKinds = {
    {"say", DialogueNode::Kind::Say},       {"choice", DialogueNode::Kind::Choice},
    {"set", DialogueNode::Kind::Set},       {"branch", DialogueNode::Kind::Branch},
    {"wait", DialogueNode::Kind::Wait},     {"end", DialogueNode::Kind::End},
};

const std::map<std::string, DialogueAction::Kind, std::less<>> kActions = {
    {"pick", DialogueAction::Kind::Pick},     {"drag", DialogueAction::Kind::Drag},
    {"swatch", DialogueAction::Kind::Swatch}, {"paint", DialogueAction::Kind::Paint},
    {"open", DialogueAction::Kind::Open},     {"save", DialogueAction::Kind::Save},
};

}  // namespace

std::shared_ptr<const DialogueGraph> DialogueGraph::Load(std::string_view name) {
  // The context serves twice: it names the dialogue in log lines, and its "Dialogue/" prefix tells
  // FromJson that there is a stem to take.
  const std::string context = "Dialogue/" + std::string(name);
  auto path = engine::Resources::Resolve("Dialogue", name, ".dialogue.json");
  if (!path) {
    engine::Log::Info("Dialogue \"" + context + "\" cannot be opened; the tutorial stays quiet.");
    return nullptr;
  }
  auto text = engine::FileAccess::ReadAllText(*path);
  if (!text) {
    engine::Log::Info("Dialogue \"" + context + "\" cannot be read; the tutorial stays quiet.");
    return nullptr;
  }
  return FromText(*text, context);
}

std::shared_ptr<const DialogueGraph> DialogueGraph::FromText(std::string_view text, const std::string& context) {
  auto document = engine::ParseUntrustedJson(text, context);
  // Nothing is logged here when parsing fails; the caller just gets null.
  if (!document) return nullptr;
  return FromJson(*document, context);
}

std::shared_ptr<const DialogueGraph> DialogueGraph::FromJson(const json& document, const std::string& context) {
  Reader r{context, {}};
  auto graph = std::make_shared<DialogueGraph>();
  graph->name = context;
  // "Dialogue/" is 9 characters, so "Dialogue/FirstHouse" gives the stem "FirstHouse". Any other
  // context leaves the stem as it was, and DialogContainer loads no voice clips for a dialogue
  // with an empty stem.
  if (context.starts_with("Dialogue/")) graph->stem = context.substr(9);
  std::map<std::string, int, std::less<>> speakerIndex, nodeIndex;
  // Links are names until every node is known; resolved in a second pass.
  struct Links {
    std::string next, elseNext;
    std::vector<std::string> choices;
  };
  // Runs parallel to graph->nodes: entry i holds the link names of node i, and its choices line up
  // with that node's choices. Both lists must grow together.
  std::vector<Links> links;
  std::string startName;

  const auto parse = [&]() -> bool {
    if (!document.is_object()) return r.Fail("the document is not an object");
    if (auto it = document.find("speakers"); it != document.end()) {
      if (!it->is_array()) return r.Fail("\"speakers\" is not a list");
      for (const json& s : *it) {
        if (!s.is_object()) return r.Fail("a speaker is not an object");
        DialogueSpeaker speaker;
        if (!r.Text(s, "id", speaker.id, true) || !r.Text(s, "name", speaker.name, true) ||
            !r.Text(s, "portrait", speaker.portrait, false))
          return false;
        // The index is the list's size before the push, so the first speaker gets 0. This has to
        // come before the move below, which empties the speaker's id.
        if (!speakerIndex.emplace(speaker.id, static_cast<int>(graph->speakers.size())).second)
          return r.Fail("speaker \"" + speaker.id + "\" is named twice");
        graph->speakers.push_back(std::move(speaker));
      }
    }
    auto nodes = document.find("nodes");
    if (nodes == document.end() || !nodes->is_array() || nodes->empty()) return r.Fail("\"nodes\" is not a list of nodes");
    for (const json& n : *nodes) {
      if (!n.is_object()) return r.Fail("a node is not an object");
      DialogueNode node;
      Links link;
      std::string kind, speaker;
      if (!r.Text(n, "id", node.id, true) || !r.Text(n, "type", kind, true)) return false;
      auto k = kKinds.find(kind);
      if (k == kKinds.end()) return r.Fail("node \"" + node.id + "\" has the unknown type \"" + kind + "\"");
      node.kind = k->second;
      // These fields are read for every type of node, so a badly typed one fails even where that
      // type has no use for it.
      if (!r.Text(n, "speaker", speaker, false) || !r.Text(n, "text", node.text, false) ||
          !r.Text(n, "remind", node.remind, false) ||
          !r.Text(n, "next", link.next, false) || !r.Text(n, "else", link.elseNext, false) ||
          !r.Text(n, "variable", node.variable, false))
        return false;
      if (!speaker.empty()) {
        auto s = speakerIndex.find(speaker);
        if (s == speakerIndex.end()) return r.Fail("node \"" + node.id + "\" names the unknown speaker \"" + speaker + "\"");
        node.speaker = s->second;
      }
      if (node.kind == DialogueNode::Kind::Choice) {
        auto c = n.find("choices");
        if (c == n.end() || !c->is_array() || c->empty()) return r.Fail("node \"" + node.id + "\" offers no choices");
        for (const json& choice : *c) {
          if (!choice.is_object()) return r.Fail("a choice of \"" + node.id + "\" is not an object");
          DialogueChoice out;
          std::string next;
          if (!r.Text(choice, "text", out.text, true) || !r.Text(choice, "next", next, false)) return false;
          node.choices.push_back(std::move(out));
          // Pushed even when the name is empty, to keep the choice and its link at the same
          // position.
          link.choices.push_back(std::move(next));
        }
      }
      // An action may stand on any type of node; without one the node keeps its default action.
      if (auto a = n.find("action"); a != n.end()) {
        if (!a->is_object()) return r.Fail("the action of \"" + node.id + "\" is not an object");
        std::string what;
        if (!r.Text(*a, "do", what, true) || !r.Text(*a, "tag", node.action.tag, false) ||
            !r.Text(*a, "onto", node.action.onto, false) || !r.Text(*a, "target", node.action.target, false) ||
            !r.Text(*a, "shows", node.action.shows, false))
          return false;
        auto kind = kActions.find(what);
        if (kind == kActions.end())
          return r.Fail("node \"" + node.id + "\" asks for the unknown action \"" + what + "\"");
        node.action.kind = kind->second;
      }
      if (node.kind == DialogueNode::Kind::Set) {
        auto v = n.find("values");
        if (v == n.end() || !v->is_object()) return r.Fail("node \"" + node.id + "\" sets no \"values\"");
        // The JSON library keeps object keys sorted, so the assignments come in key order, not in
        // the order written in the file.
        for (const auto& [key, value] : v->items()) {
          if (!value.is_boolean()) return r.Fail("value \"" + key + "\" of \"" + node.id + "\" is not true or false");
          node.assignments.emplace_back(key, value.get<bool>());
        }
      }
      if (node.kind == DialogueNode::Kind::Branch && node.variable.empty())
        return r.Fail("node \"" + node.id + "\" tests no variable");
      if (node.kind == DialogueNode::Kind::Wait) {
        auto s = n.find("seconds");
        // The type test must come first, since get<double>() throws on a non-number. Writing the
        // lower bound as !(x >= 0) also turns away NaN; 0 and 3600 themselves pass.
        if (s == n.end() || !s->is_number() || !(s->get<double>() >= 0) || s->get<double>() > 3600)
          return r.Fail("node \"" + node.id + "\" waits no sensible number of seconds");
        node.seconds = s->get<float>();
      }
      if (!nodeIndex.emplace(node.id, static_cast<int>(graph->nodes.size())).second)
        return r.Fail("node \"" + node.id + "\" is named twice");
      graph->nodes.push_back(std::move(node));
      links.push_back(std::move(link));
    }
    if (!r.Text(document, "start", startName, false)) return false;
    // An empty name means no link and leaves `out` at its earlier value; an unknown name fails the
    // dialogue. With nodes "a" and "b" in that order, a link to "b" becomes 1.
    const auto resolve = [&](const std::string& name, int& out) {
      if (name.empty()) return true;
      auto it = nodeIndex.find(name);
      if (it == nodeIndex.end()) return r.Fail("the link to \"" + name + "\" leads nowhere");
      out = it->second;
      return true;
    };
    // Set before resolving, so a document without "start" begins at its first node. Index 0 exists
    // because an empty node list was refused above.
    graph->start = 0;
    if (!resolve(startName, graph->start)) return false;
    for (size_t i = 0; i < graph->nodes.size(); ++i) {
      DialogueNode& node = graph->nodes[i];
      if (!resolve(links[i].next, node.next) || !resolve(links[i].elseNext, node.elseNext)) return false;
      for (size_t c = 0; c < node.choices.size(); ++c)
        if (!resolve(links[i].choices[c], node.choices[c].next)) return false;
    }
    return true;
  };
  if (!parse()) {
    engine::Log::Info("Dialogue \"" + context + "\" is not usable: " + r.problem + ".");
    return nullptr;
  }
  return graph;
}

}  // namespace game
