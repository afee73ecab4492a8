// A dialogue graph from outside: read it; a graph that reads must be one the
// player can walk without leaving it: every link, speaker and pause in range.
#include <cmath>

#include "FuzzSupport.h"
#include "game/tutorial/DialogueGraph.h"

namespace {

bool Link(const game::DialogueGraph& g, int next) { return next >= -1 && next < static_cast<int>(g.nodes.size()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const auto graph = game::DialogueGraph::FromText(fuzz::Text(data, size), "fuzz");
  if (!graph) return 0;
  const auto& g = *graph;
  FUZZ_CHECK(g.start >= 0 && g.start < static_cast<int>(g.nodes.size()));
  for (const auto& node : g.nodes) {
    FUZZ_CHECK(Link(g, node.next) && Link(g, node.elseNext));
    FUZZ_CHECK(node.speaker == -1 || g.Speaker(node.speaker) != nullptr);
    for (const auto& choice : node.choices) FUZZ_CHECK(Link(g, choice.next));
    FUZZ_CHECK(std::isfinite(node.seconds) && node.seconds >= 0);
    if (node.kind == game::DialogueNode::Kind::Branch) FUZZ_CHECK(!node.variable.empty());
  }
  return 0;
}
