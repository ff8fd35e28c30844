// The three global achievements: story patterns borrowed from famous tragedies, earned in any
// level and checked against every recomputed story (Campaign::EvaluateGlobalAchievements).
#pragma once

#include <string>

#include "levels/campaign.h"
#include "story/records.h"

namespace qh::levels::Achievements {

// The two-line text shown when the achievement is earned.
std::string Description(Achievement id, const AchievementAuthors& authors = {});

// Two lovers poison themselves for each other, in one frame or in two.
bool RomeoAndJuliet(const story::Story& story);
// A man poisons himself for a woman (or man) who does not love him back.
bool Werther(const story::Story& story);
// Adam and Eve of Genesis both lie as corpses after being smitten by God.
bool DustToDust(const story::Story& story);

// Declares the achievements in the order they are reported.
void DeclareAll(const AchievementAuthors& authors = {});

}  // namespace qh::levels::Achievements
