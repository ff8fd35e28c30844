/*
 * Builds a fixed campaign through levels::Campaign, which keeps the level being built between
 * calls: Begin opens it, the calls after it fill it in, and End closes it. Reset has to come
 * first, and the chapter follows once the levels it lists are defined.
 */
#include "support/small_campaign.h"

#include <string>

#include "levels/campaign.h"
#include "story/vocabulary.h"

namespace qh::testing {
namespace {

using story::ActorId;
using story::LevelID;
using story::Setting;
using story::TutorialType;

// Leaves the result as it came, whatever the story holds, for levels that need an evaluator but no
// real rules.
void NoGoals(const levels::LevelSpec&, const story::Story&, levels::EvaluatorResult&) {}

}  // namespace

void BuildSmallCampaign() {
  using namespace levels::Campaign;
  Reset();
  Begin(LevelID::Demo_FirstLove, 3);
  AddSetting(Setting::Marriage);
  AddSetting(Setting::Graveyard);
  AddActor(ActorId::Romeo);
  AddActor(ActorId::Juliet);
  AddGoal("g1", "First");
  AddGoal("g2", "Second");
  AddSecret("s1", "Secret");
  SetMulti(NoGoals);
  End();
  Begin(LevelID::Envy, 2);
  AddSetting(Setting::Murder);
  AddActor(ActorId::Tim);
  SetSingle("Envy", NoGoals);
  End();
  Begin(LevelID::Sixth_Sense, 2);
  AddSetting(Setting::Graveyard);
  SetSingle("Ghost", NoGoals);
  End();
  Begin(LevelID::Werewolf, 2);
  SetFixedSetting(Setting::Murder);
  AddActor(ActorId::Tim);
  SetSingle("Wolf", NoGoals);
  End();
  Begin(LevelID::Editor_Level, 2);
  SetEvalEditor();
  End();
  BeginChapter("love", "Love", std::string("love"));
  AddLevel(LevelID::Demo_FirstLove, "First love", TutorialType::None);
  AddLevel(LevelID::Envy, "Envy", TutorialType::None);
  EndChapter();
}

}  // namespace qh::testing
