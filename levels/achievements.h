// The three global achievements: story patterns borrowed from famous tragedies, earned in any
// level and checked against every recomputed story (Campaign::EvaluateGlobalAchievements).
#pragma once

#include <string>

#include "levels/campaign.h"
#include "story/records.h"

namespace qh::levels::Achievements {

// The two-line text shown when the achievement is earned.
std::string Description(Achievement id, const AchievementAuthors& authors = {});

// Declares the achievements in the order they are reported.
void DeclareAll(const AchievementAuthors& authors = {});

}  // namespace qh::levels::Achievements
