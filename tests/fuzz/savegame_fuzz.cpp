// A stored progress document is outside input: any bytes must load without a crash, and what
// loads must be valid for the campaign and survive a save and a second load unchanged.
#include <cstdint>
#include <string_view>

#include "levels/campaign.h"
#include "shell/savegame.h"
#include "story/event_log.h"
#include "support/small_campaign.h"

using namespace qh;
using namespace qh::story;

namespace {

bool Declared(const levels::LevelSpec& spec, const std::string& goal) {
  for (const auto* list : {&spec.goals, &spec.secrets})
    for (const auto& g : *list)
      if (g.id == goal) return true;
  return goal == shell::kCurrentGoalId;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool built = (testing::BuildSmallCampaign(), true);
  (void)built;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  shell::SavegameReadResult r = shell::ParseSavegameText(text);

  const shell::Savegame& sg = r.savegame;
  if (sg.lastLevelId != LevelID::Invalid && !levels::Campaign::Find(sg.lastLevelId)) __builtin_trap();
  for (Achievement a : sg.achievements)
    if (a == Achievement::INVALID || !util::IsDefined(a)) __builtin_trap();
  for (const levels::GoalSolution& s : sg.solutions) {
    const levels::LevelSpec* spec = levels::Campaign::Find(s.levelID);
    if (!spec || !Declared(*spec, s.goalId)) __builtin_trap();
    if (static_cast<int>(s.config.settings.size()) != spec->frames) __builtin_trap();
    for (const Actor& a : s.config.placedChars)
      if (a.frame < 0 || a.frame >= spec->frames ||
          Solver::GetAnchorType(s.config.settings[static_cast<std::size_t>(a.frame)], a.anchor) == AnchorType::Invalid)
        __builtin_trap();
  }
  if (r.outcome == shell::SavegameReadOutcome::WrongVersion && !sg.solutions.empty()) __builtin_trap();

  // Whatever was read is written and read back without loss or complaint.
  const std::string once = shell::SavegameToText(r.savegame);
  shell::SavegameReadResult again = shell::ParseSavegameText(once);
  if (again.outcome != shell::SavegameReadOutcome::Loaded || !again.log.empty()) __builtin_trap();
  if (shell::SavegameToText(again.savegame) != once) __builtin_trap();
  return 0;
}
