/*
 * Wraps a JSON object in 40 parents and checks that the template built from it is cut short with a
 * single logged message.
 */
#include "engine/core/Core.h"
#include "nlohmann/json.hpp"
#include "support/EngineFixture.h"

namespace {

class TemplateDepthTest : public testing_support::EngineTest {};

TEST_F(TemplateDepthTest, ATemplateNestedTooDeepKeepsItsFirstLevelsAndSaysWhy) {
  nlohmann::json doc = {{"name", "Level40"}};
  // Builds from the inside out, so Level0 ends as the root: 41 levels in all, 8 more than are
  // kept.
  for (int level = 39; level >= 0; --level) doc = {{"name", "Level" + std::to_string(level)}, {"children", {doc}}};
  engine::LogCapture log;
  auto tmpl = engine::Resources::TemplateFromJson(doc, "deep");
  ASSERT_TRUE(tmpl);
  int levels = 1;
  for (const engine::GameObject* o = tmpl.get(); o->ChildCount() > 0; o = o->Child(0)) ++levels;
  EXPECT_EQ(levels, 33);  // the root and 32 levels below it
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_NE(log.Texts()[0].find("deep: objects are nested too deep"), std::string::npos) << log.Texts()[0];
}

}  // namespace
