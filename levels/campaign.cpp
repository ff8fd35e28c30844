/*
 * Holds the program's one campaign and the builder that fills it. Begin and BeginChapter open a
 * level or a chapter, the Add and Set functions act on whichever is open, and End and EndChapter
 * close it. Levels must be defined before a chapter lists them, because AddLevel looks them up by
 * id. Evaluators are stored with the specs and run later on a story.
 */
#include "levels/campaign.h"

#include <cassert>
#include <stdexcept>

namespace qh::levels::Campaign {

CampaignData& Data() {
  static CampaignData data;
  return data;
}

// Destroys the specs too, so pointers obtained from Find or Begin before this call dangle.
void Reset() { Data() = CampaignData{}; }

const LevelSpec* Find(LevelID id) {
  const auto& specs = Data().levelSpecs;
  auto it = specs.find(id);
  return it == specs.end() ? nullptr : it->second;
}

static LevelSpec& Cur() {
  LevelSpec* spec = Data().curlevel;
  assert(spec && "level builder used outside Begin ... End");
  // The assert vanishes in builds with NDEBUG; the exception still stops a misplaced call there.
  if (!spec) throw std::logic_error("level builder used outside Begin ... End");
  return *spec;
}

LevelSpec& Begin(LevelID id, int frames) {
  auto& data = Data();
  auto spec = std::make_unique<LevelSpec>();
  spec->id = id;
  spec->frames = frames;
  spec->startingSettings.assign(static_cast<std::size_t>(std::max(frames, 0)), Setting::Empty);
  // The raw pointers are taken before the move and stay valid as the vector grows, since each spec
  // has its own heap allocation. Defining an id again redirects the look-up to the newer spec.
  data.curlevel = spec.get();
  data.levelSpecs[id] = spec.get();
  data.levels.push_back(std::move(spec));
  return *data.curlevel;
}

void AddActor(ActorId type) { Cur().toolbox.push_back({Setting::Empty, type}); }

void AddSetting(Setting setting) { Cur().toolbox.push_back({setting, ActorId::None}); }

void AddGoal(const std::string& id, const std::string& description) {
  // The Chinese text goes into the second field and the English one into the third.
  Cur().goals.push_back({id, GetChineseTranslation(description), description});
}

void AddSecret(const std::string& id, const std::string& description) {
  // Secrets are not translated: both text fields receive the same string.
  Cur().secrets.push_back({id, description, description});
}

void SetMulti(GoalsEvaluator evaluator) {
  LevelSpec& spec = Cur();
  spec.goalsType = GoalsType::MultiTitle;
  // Evaluators share code that names more ids than one level declares; the level reports only
  // its own goals and secrets.
  spec.evaluator = [inner = std::move(evaluator)](const LevelSpec& level, const story::Story& story,
                                                  EvaluatorResult& result) {
    if (inner) inner(level, story, result);
    EvaluatorResult declared;
    for (const std::string& id : result.goals) {
      auto named = [&](const std::vector<LevelGoalSpec>& list) {
        for (const auto& g : list)
          if (g.id == id) return true;
        return false;
      };
      if (named(level.goals) || named(level.secrets)) declared.SetGoal(id);
    }
    result = std::move(declared);
  };
}

void SetSingle(const std::string& goal, GoalsEvaluator evaluator) {
  // "main" is appended after goals added earlier, so it is not necessarily the first in the list.
  AddGoal("main", goal);
  SetMulti(std::move(evaluator));
}

void SetFixedSettings(const std::vector<Setting>& settings) {
  LevelSpec& spec = Cur();
  spec.fixedSettings = settings;
  // The list is stored at its given length, unlike in SetStartingSettings, so callers pass one
  // entry per frame.
  spec.startingSettings = settings;
}

void SetFixedSetting(Setting setting) {
  SetFixedSettings(std::vector<Setting>(static_cast<std::size_t>(Cur().frames), setting));
}

void SetStartingSettings(const std::vector<Setting>& settings) {
  LevelSpec& spec = Cur();
  spec.startingSettings = settings;
  // Two settings for a level of six frames gain four Empty ones; a longer list is cut to the frame
  // count.
  spec.startingSettings.resize(static_cast<std::size_t>(spec.frames), Setting::Empty);
}

void SetEvalEditor() {
  LevelSpec& spec = Cur();
  // Reports nothing, so "nogoal" is never reached.
  spec.evaluator = [](const LevelSpec&, const story::Story&, EvaluatorResult&) {};
  spec.goalsType = GoalsType::None;
  AddGoal("nogoal", "Editor");
}

void End() {
  // Called for its check alone: an End without a Begin throws.
  Cur();
  Data().curlevel = nullptr;
}

void BeginChapter(const std::string& chapterTitle, const std::string& header,
                  std::optional<std::string> illustrationId, const std::string& englishChapterTitle,
                  const std::string& englishHeader) {
  auto& data = Data();
  data.chapterUnderConstruction = std::make_unique<Chapter>();
  data.chapterUnderConstruction->chapterTitle = chapterTitle;
  data.chapterUnderConstruction->headerTitle = header;
  data.chapterUnderConstruction->illustrationId = std::move(illustrationId);
  data.chapterUnderConstruction->englishChapterTitle = englishChapterTitle;
  data.chapterUnderConstruction->englishHeaderTitle = englishHeader;
  data.curChapter = data.chapterUnderConstruction.get();
}

static Chapter& CurChapter() {
  Chapter* chapter = Data().curChapter;
  assert(chapter && "chapter builder used outside BeginChapter ... EndChapter");
  if (!chapter) throw std::logic_error("chapter builder used outside BeginChapter ... EndChapter");
  return *chapter;
}

ChapterLevelEntry& AddLevel(LevelID levelId, const std::string& title, TutorialType tutorial,
                            const std::string& englishTitle) {
  auto& data = Data();
  auto it = data.levelSpecs.find(levelId);
  if (it == data.levelSpecs.end())
    throw std::out_of_range("AddLevel: level " + util::EnumName(levelId) + " was never defined");
  // The tutorial is kept on the spec, not on the chapter entry, so a level listed twice has the
  // tutorial of the later listing.
  it->second->tutorial = tutorial;
  Chapter& chapter = CurChapter();
  chapter.levels.push_back({levelId, title, false, englishTitle});
  // The reference points into a vector, and the next AddLevel may reallocate it.
  return chapter.levels.back();
}

void SetStartingChapter() { CurChapter().startingChapter = true; }

void EndChapter() {
  auto& data = Data();
  // The chapter is moved out first, because the reset destroys the object that curChapter points
  // to.
  data.chapters.push_back(std::move(CurChapter()));
  data.chapterUnderConstruction.reset();
  data.curChapter = nullptr;
}

void AddSpecialChapter(const std::string& id, bool startingPage) {
  // The id doubles as title and header, and the chapter holds no levels.
  BeginChapter(id, id, std::nullopt);
  if (startingPage) SetStartingChapter();
  EndChapter();
}

void DeclareAchievement(Achievement id, const std::string& desc,
                        std::function<bool(const story::Story&)> evaluator) {
  Data().globalSecrets.push_back({id, desc, std::move(evaluator)});
}

std::vector<const SecretSpec*> EvaluateGlobalAchievements(const story::Story& story) {
  std::vector<const SecretSpec*> reached;
  for (const SecretSpec& secret : Data().globalSecrets)
    if (secret.evaluator && secret.evaluator(story)) reached.push_back(&secret);
  return reached;
}

}  // namespace qh::levels::Campaign
