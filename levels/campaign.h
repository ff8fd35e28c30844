// The campaign: every level and chapter of the book and the global achievements, built once by
// LoadSpecs through the builder operations below and then only read.
//
// A level definition always runs: Begin; optionally starting or fixed settings; AddActor and
// AddSetting in toolbox order; AddGoal and AddSecret; SetMulti or SetSingle; End.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/level_spec.h"

namespace qh::levels {

struct CampaignData {
  std::vector<std::unique_ptr<LevelSpec>> levels;  // definition order; owns the specs
  std::map<LevelID, LevelSpec*> levelSpecs;        // look-up by id
  std::vector<Chapter> chapters;
  std::vector<SecretSpec> globalSecrets;           // declaration order
  LevelSpec* curlevel = nullptr;                   // only between Begin and End
  Chapter* curChapter = nullptr;
  std::unique_ptr<Chapter> chapterUnderConstruction;
};

// The authors named on the second line of the first two achievements' descriptions.
struct AchievementAuthors {
  std::string romeoAndJuliet = "William Shakespeare";
  std::string werther = "Johann Wolfgang von Goethe";
};

namespace Campaign {

// Builds the whole book: every level, the chapters and the achievements. Starts from an empty
// campaign, so calling it again gives the same campaign (and invalidates earlier look-ups).
// The video-recording book shows the third chapter under other titles and in another order.
void LoadSpecs(bool tunedForVideoRecording = false, const AchievementAuthors& authors = {});

// The one campaign of the program.
CampaignData& Data();
// Empties every list (tests build small campaigns of their own).
void Reset();

// Null when the id names no level.
const LevelSpec* Find(LevelID id);

// Level builder, acting on the level under construction.
LevelSpec& Begin(LevelID id, int frames);
void AddActor(ActorId type);
void AddSetting(Setting setting);
// The description is written in English; the goal keeps it beside its Chinese translation.
void AddGoal(const std::string& id, const std::string& description);
void AddSecret(const std::string& id, const std::string& description);
void SetMulti(GoalsEvaluator evaluator);
void SetSingle(const std::string& goal, GoalsEvaluator evaluator);
void SetFixedSettings(const std::vector<Setting>& settings);
void SetFixedSetting(Setting setting);
void SetStartingSettings(const std::vector<Setting>& settings);
void SetEvalEditor();
void End();

// Chapter builder. The English titles are what the English book shows; left empty, it shows the
// Chinese ones.
void BeginChapter(const std::string& chapterTitle, const std::string& header,
                  std::optional<std::string> illustrationId, const std::string& englishChapterTitle = {},
                  const std::string& englishHeader = {});
// Throws std::out_of_range when the level was not defined before.
ChapterLevelEntry& AddLevel(LevelID levelId, const std::string& title, TutorialType tutorial,
                            const std::string& englishTitle = {});
void SetStartingChapter();
void EndChapter();
void AddSpecialChapter(const std::string& id, bool startingPage);

// Achievements.
void DeclareAchievement(Achievement id, const std::string& desc,
                        std::function<bool(const story::Story&)> evaluator);
std::vector<const SecretSpec*> EvaluateGlobalAchievements(const story::Story& story);

// The stored text of an English goal description; the text itself when the table lacks it.
std::string GetChineseTranslation(std::string_view englishText);

inline int LastFrame(const story::Story& story) { return story.FrameCount() - 1; }

}  // namespace Campaign
}  // namespace qh::levels
