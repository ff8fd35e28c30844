// The texts the player sees that come from the story vocabulary: setting labels and character
// names in the toolbox, the one character description of the toolbox help, and the balloon in
// which a character tells another how they are related. All are Chinese, and may hold the rich
// text tags <b> and </b>. The video-recording book renames a few of them.
#pragma once

#include <optional>
#include <string>

#include "story/records.h"
#include "story/vocabulary.h"

namespace qh::levels::Texts {

using story::ActorId;
using story::Relation;
using story::Setting;

// The toolbox label of a setting; none for Empty.
std::optional<std::string> SettingLabel(Setting setting, bool tunedForVideoRecording = false);

// The name shown for a character; an id without a name of its own shows its member name in
// lower case ("king").
std::string DefaultCharacterName(ActorId id, bool tunedForVideoRecording = false);

// The toolbox help's description of a character; empty for almost everyone.
std::string CharacterDossier(ActorId id);

// The balloon for a relation as the speaker states it to the listener ("I am your son").
std::string FamilyBalloonText(Relation relationOfSpeakerToListener, bool speakerIsMale);

// The balloon in which `source` tells `target` how they are related in `frame`, by what the
// family rules make of the two and the speaker's gender. A speaker shocked by the listener in
// that frame exclaims it.
std::string FamilyBalloon(const story::Story& story, int frame, ActorId source, ActorId target);

}  // namespace qh::levels::Texts
