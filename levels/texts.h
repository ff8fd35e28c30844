// The texts the player sees that come from the story vocabulary and the campaign: setting labels
// and character names in the toolbox, the one character description of the toolbox help, the
// balloon in which a character tells another how they are related, and the titles and goal
// descriptions of the book. Each is written in Chinese and in English; the overloads without a
// language give the Chinese. Texts may hold the rich text tags <b> and </b>. The video-recording
// book renames a few of them.
#pragma once

#include <optional>
#include <string>

#include "levels/language.h"
#include "levels/level_spec.h"
#include "story/records.h"
#include "story/vocabulary.h"

namespace qh::levels::Texts {

using story::ActorId;
using story::Relation;
using story::Setting;

// The toolbox label of a setting; none for Empty.
std::optional<std::string> SettingLabel(Setting setting, bool tunedForVideoRecording = false);
std::optional<std::string> SettingLabel(Setting setting, Language language, bool tunedForVideoRecording = false);

// The name shown for a character; an id without a name of its own shows its member name in
// lower case ("king"). The English book has a name for every character.
std::string DefaultCharacterName(ActorId id, bool tunedForVideoRecording = false);
std::string DefaultCharacterName(ActorId id, Language language, bool tunedForVideoRecording = false);

// The toolbox help's description of a character; empty for almost everyone.
std::string CharacterDossier(ActorId id);
std::string CharacterDossier(ActorId id, Language language);

// The balloon for a relation as the speaker states it to the listener ("I am your son").
std::string FamilyBalloonText(Relation relationOfSpeakerToListener, bool speakerIsMale);
std::string FamilyBalloonText(Relation relationOfSpeakerToListener, bool speakerIsMale, Language language);

// The balloon in which `source` tells `target` how they are related in `frame`, by what the
// family rules make of the two and the speaker's gender. A speaker shocked by the listener in
// that frame exclaims it.
std::string FamilyBalloon(const story::Story& story, int frame, ActorId source, ActorId target);
std::string FamilyBalloon(const story::Story& story, int frame, ActorId source, ActorId target, Language language);

// The book's own texts as the campaign built them: a goal's description on its panel, a chapter's
// title and the header over its level list, a level's title in the index. In English, the
// designer's English where the campaign has it, else the Chinese.
const std::string& GoalDescription(const LevelGoalSpec& goal, Language language);
const std::string& ChapterTitle(const Chapter& chapter, Language language);
const std::string& ChapterHeader(const Chapter& chapter, Language language);
const std::string& LevelTitle(const ChapterLevelEntry& entry, Language language);

}  // namespace qh::levels::Texts
