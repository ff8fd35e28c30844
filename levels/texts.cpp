/*
 * Supplies the words shown to the player in Chinese and English, from tables fixed at compile
 * time. Lookups scan a table by key and copy the text out, and each has its own fallback when no
 * row or no wording fits. The overloads without a language forward to the Chinese ones. Titles and
 * goal descriptions are not in the tables: those functions choose between two strings held by the
 * caller's object and return a reference to one. The static_asserts stop the build when a table
 * loses its expected order or size.
 */
#include "levels/texts.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/family.h"
#include "engine/traits.h"
#include "levels/campaign.h"
#include "story/event_log.h"
#include "util/enum.h"

namespace qh::levels {
namespace {

using story::Relation;

// A text in both languages and, where the video-recording book says it differently, its
// variants there.
struct Named {
  LocalText normal;
  LocalText video = {};

  // The choice is made for each language separately, so a row could have a video wording in one
  // and fall back to the normal one in the other. Graveyard in English gives "Death" with the flag
  // and "Graveyard" without; Throne has no video wording and gives "Throne" both ways.
  std::string_view For(Language language, bool tunedForVideoRecording) const {
    const std::string_view v = video.In(language);
    return tunedForVideoRecording && !v.empty() ? v : normal.In(language);
  }
};

// A row of a table of names, written flat: {key, Chinese, English[, video Chinese, video English]}.
template <class Key>
struct NamedRow {
  Key key;
  Named text;
  // Lets a row be written without nested braces. Left-out video texts become empty views, which
  // For reads as "no variant". The views do not own their text, so rows must be built from
  // literals or other storage that lasts as long as the table.
  constexpr NamedRow(Key k, std::string_view zh, std::string_view en, std::string_view videoZh = {},
                     std::string_view videoEn = {})
      : key(k), text{{zh, en}, {videoZh, videoEn}} {}
};

// Returns a pointer into the table, or null when the key has no row, which callers must check. N
// is deduced from the array, so a table can grow without a change here. The scan is linear and the
// first matching row wins.
template <class Key, std::size_t N>
const Named* FindNamed(const NamedRow<Key> (&rows)[N], Key key) {
  for (const NamedRow<Key>& row : rows)
    if (row.key == key) return &row.text;
  return nullptr;
}

// Every setting but Empty, in the order of the vocabulary. The English labels are the toolbox's
// words for a scene, as short as the Chinese ones.
constexpr NamedRow<Setting> kSettingLabels[] = {
    {Setting::Eden, "花园", "Garden"},
    {Setting::Affair, "私通", "Affair"},
    {Setting::Graveyard, "墓地", "Graveyard", "死亡", "Death"},
    {Setting::Throne, "王座", "Throne"},
    {Setting::Castle, "城堡", "Castle"},
    {Setting::Dungeon, "地牢", "Dungeon"},
    {Setting::Miracle, "复活", "Resurrection"},
    {Setting::Insult, "侮辱", "Insult"},
    {Setting::Forgiveness, "宽恕", "Forgiveness"},
    {Setting::Report, "报告", "Report"},
    {Setting::Family, "家族", "Family"},
    {Setting::Amnesia, "失忆", "Amnesia"},
    {Setting::Remorse, "悔恨", "Remorse"},
    {Setting::TimePasses, "时间流逝", "Time Passes"},
    {Setting::Mirror_Room, "镜屋", "Hall of Mirrors"},
    {Setting::Poison, "毒药", "Poison"},
    {Setting::Lie_Death, "谎言(死亡)", "Lie (Death)"},
    {Setting::Lie_Slander, "谎言(诽谤)", "Lie (Slander)"},
    {Setting::Crypt, "地穴", "Crypt"},
    {Setting::Treasure, "宝藏", "Treasure"},
    {Setting::Fight, "战斗", "Duel"},
    {Setting::Gallows, "处刑", "Execution"},
    {Setting::GenesisTree, "诱惑", "Temptation"},
    {Setting::Aging, "衰老", "Old Age"},
    {Setting::Judgment, "审判", "Judgment"},
    {Setting::Disguise, "伪装", "Disguise"},
    {Setting::Marriage, "婚姻", "Marriage", "爱情", "Love"},
    {Setting::Study, "书房", "Study"},
    {Setting::VanHelsing, "教授", "Professor"},
    {Setting::LoveDay, "白昼", "Day"},
    {Setting::Dawn, "黎明", "Dawn"},
    {Setting::LoveNight, "黑夜", "Night"},
    {Setting::PrinceMask, "面具", "Mask"},
    {Setting::DragonsLair, "巢穴", "Dragon's Lair"},
    {Setting::Confession, "忏悔", "Confession"},
    {Setting::Sickness, "疾病", "Sickness"},
    {Setting::Knighthood, "骑士册封", "Knighting"},
    {Setting::Solitude, "孤独", "Solitude"},
    {Setting::Murder, "谋杀", "Murder"},
};
// The one value left out is Empty. A setting added to the enum breaks the build here until it gets
// a label.
static_assert(std::size(kSettingLabels) == util::EnumCount<Setting>() - 1);

// Row i must hold the enum value i + 1, because Empty takes 0: row 0 is value 1, row 1 is value 2.
// Together with the size check this proves that each other setting has exactly one row, so a
// swapped or doubled row fails to compile instead of showing a wrong or missing label.
constexpr bool SettingLabelsInOrder() {
  for (std::size_t i = 0; i < std::size(kSettingLabels); ++i)
    if (static_cast<std::size_t>(kSettingLabels[i].key) != i + 1) return false;
  return true;
}
static_assert(SettingLabelsInOrder());

// Every character, in the order of the vocabulary. A character without a Chinese name is shown
// in the Chinese book by its member name in lower case ("king"); the English book names them all.
constexpr NamedRow<ActorId> kCharacterNames[] = {
    {ActorId::Princess, "公爵夫人", "Duchess"},
    {ActorId::King, "", "King"},
    {ActorId::Executioner, "", "Executioner"},
    {ActorId::Queen, "女王", "Queen"},
    {ActorId::Knight, "骑士", "Knight"},
    {ActorId::Quasi, "", "Quasi"},
    {ActorId::Romeo, "罗密欧", "Romeo"},
    {ActorId::Juliet, "朱丽叶", "Juliet"},
    {ActorId::Merchant, "商人", "Merchant"},
    {ActorId::Memento, "伦纳德", "Leonard"},
    {ActorId::Othello, "", "Othello"},
    {ActorId::Iago, "", "Iago"},
    {ActorId::Priest, "", "Priest"},
    {ActorId::Dracula, "德古拉", "Dracula"},
    {ActorId::AdamGen, "亚当", "Adam"},
    {ActorId::EveGen, "夏娃", "Eve"},
    {ActorId::Snake, "", "Serpent"},
    {ActorId::Dragon, "", "Dragon"},
    {ActorId::Edgar, "埃德加", "Edgar"},
    {ActorId::Ligeia, "莉吉娅", "Ligeia"},
    {ActorId::Eleonora, "埃莉诺拉", "Eleonora"},
    {ActorId::Mina, "米娜", "Mina"},
    {ActorId::VanHelsing, "范海辛", "Van Helsing"},
    {ActorId::Jonathan, "乔纳森", "Jonathan"},
    {ActorId::Tim, "男爵", "Baron", "反派", "Villain"},
    {ActorId::Eve, "", "Eve"},
    {ActorId::Adam, "", "Adam"},
    {ActorId::Maid, "玛丽亚", "Maria"},
    {ActorId::Prince, "侍从", "Squire"},
    {ActorId::Mary, "", "Mary"},
    {ActorId::Lucas, "", "Lucas"},
    {ActorId::Elizabeth, "伊丽莎白", "Elizabeth"},
    {ActorId::Bernard, "伯纳德", "Bernard"},
    {ActorId::Albert, "阿尔伯特", "Albert"},
    {ActorId::Bennett, "", "Bennett"},
    {ActorId::Cecilia, "塞西莉亚", "Cecilia"},
    {ActorId::Delila, "黛利拉", "Delila"},
    {ActorId::Thief, "", "Thief"},
    {ActorId::Casanova, "卡萨诺瓦", "Casanova"},
};

// Looser than the check for settings: keys must rise strictly, which rules out doubled and
// misplaced rows, but a value may be skipped. A skipped character does not fail here;
// DefaultCharacterName would show its member name in lower case.
constexpr bool CharacterNamesInOrder() {
  for (std::size_t i = 1; i < std::size(kCharacterNames); ++i)
    if (kCharacterNames[i - 1].key >= kCharacterNames[i].key) return false;
  return true;
}
static_assert(CharacterNamesInOrder());

// The only dossier text there is; CharacterDossier gives an empty string for the other characters.
constexpr LocalText kPrinceDossier{"生性风流但占有欲极强", "A flirt by nature, yet fiercely possessive"};

// The gender that picks the column is the speaker's, and the relation is read from speaker to
// listener: Child with a male speaker means the speaker is the listener's son. The texts carry <b>
// tags, so whatever displays them has to understand that markup.
struct FamilyBalloonRow {
  Relation relation;
  LocalText male;
  LocalText female;
};

// Relations without a row of their own (great-grandparents and the like) use the None row.
constexpr FamilyBalloonRow kFamilyBalloons[] = {
    {Relation::Child, {"我是你的<b>儿子</b>", "I am your <b>son</b>"}, {"我是你的<b>女儿</b>", "I am your <b>daughter</b>"}},
    {Relation::Parent, {"我是你的<b>父亲</b>", "I am your <b>father</b>"}, {"我是你的<b>母亲</b>", "I am your <b>mother</b>"}},
    {Relation::Sibling, {"我是你的<b>兄弟</b>", "I am your <b>brother</b>"}, {"我是你的<b>姐妹</b>", "I am your <b>sister</b>"}},
    {Relation::Uncle, {"我是你的<b>叔叔</b>", "I am your <b>uncle</b>"}, {"我是你的<b>阿姨</b>", "I am your <b>aunt</b>"}},
    {Relation::Cousin, {"我是你的<b>表亲</b>", "I am your <b>cousin</b>"}, {"我是你的<b>表亲</b>", "I am your <b>cousin</b>"}},
    {Relation::Niece, {"我是你的<b>侄子</b>", "I am your <b>nephew</b>"}, {"我是你的<b>侄女</b>", "I am your <b>niece</b>"}},
    {Relation::GParent, {"我是你的<b>祖父</b>", "I am your <b>grandfather</b>"},
     {"我是你的<b>祖母</b>", "I am your <b>grandmother</b>"}},
    {Relation::GChild, {"我是你的<b>孙子</b>", "I am your <b>grandson</b>"},
     {"我是你的<b>孙女</b>", "I am your <b>granddaughter</b>"}},
    {Relation::None, {"我是你的<b>亲戚</b>", "I am your <b>kin</b>"}, {"我是你的<b>亲戚</b>", "I am your <b>kin</b>"}},
};

// Used when either side of the balloon is ActorId::None, so that no relation can be worked out.
constexpr LocalText kUnknownRelativeBalloon{"我是你的(父母)", "I am your (parent)"};

// The English text is the key and must match in full, including case, dots and spaces. "... Oldest
// Brother" has a space after its dots and "...Uncle" has none; tidying either one would break its
// lookup.
struct TranslationRow {
  std::string_view english;
  std::string_view stored;
};

// Exactly the goal descriptions of the catalogue, one row each; lookups are exact.
constexpr TranslationRow kGoalTranslations[] = {
    {"Editor", "编辑"},
    {"Ligeia Steals Edgar", "莉吉娅偷走了埃德加"},
    {"Eleonora Poisons Herself", "埃莉诺拉服毒自尽"},
    {"Baron Steals Spouse", "男爵夺人配偶"},
    {"Spouse Is Stolen", "配偶被夺"},
    {"Double Self-Poisoning", "双双服毒"},
    {"Heartbreak is Healed", "心伤痊愈"},
    {"Vampire Heartbreaks", "吸血鬼的心碎"},
    {"Three People Heartbreak", "三人心碎"},
    {"Everyone Heartbreaks", "众人心碎"},
    {"Multiple Murder", "多重谋杀"},
    {"Drinks Poison out of Heartbreak", "因心碎而饮毒"},
    {"Mina and Jonathan die together", "米娜和乔纳森共赴黄泉"},
    {"Vampirism is Cured", "吸血鬼症被治愈"},
    {"Dracula finds Love", "德古拉找到真爱"},
    {"Everybody Dies", "全员死亡"},
    {"Story of a Tragedy", "悲剧故事"},
    {"Dracula Heals from Heartbreak", "德古拉从心碎中痊愈"},
    {"Dracula Seduces Mina and Jonathan", "德古拉诱惑米娜和乔纳森"},
    {"Heartbreak", "心碎"},
    {"Dracula Becomes Sad", "德古拉陷入悲伤"},
    {"Cured from Vampirism", "从吸血鬼症中痊愈"},
    {"Everyone has a love affair but King ends up heartbroken", "众人皆有情事唯国王心碎收场"},
    {"The Queen Marries", "女王成婚"},
    {"Treasure is Recovered", "宝藏失而复得"},
    {"Adam and Eve start lonely but end up in love", "亚当夏娃始于孤独终成眷属"},
    {"Lonely Person finds Love", "孤独者寻得真爱"},
    {"Edgar Heals from a Heartbreak", "埃德加从心碎中痊愈"},
    {"Two Hearts Broken", "两心俱碎"},
    {"Story of a Heartbreak", "心碎的故事"},
    {"Someone is Rejected", "某人被拒"},
    {"A Heartbreak is Healed", "一段心伤被治愈"},
    {"Double Heartbreak", "双重心碎"},
    {"Murder of Jealousy", "嫉妒引发的谋杀"},
    {"Albert marries mother", "阿尔伯特娶母"},
    {"Albert marries grandmother", "阿尔伯特娶祖母"},
    {"Albert marries aunt", "阿尔伯特娶姑妈"},
    {"Albert marries both sisters", "阿尔伯特娶两姐妹"},
    {"Baron Murders Father", "男爵弑父"},
    {"... Oldest Brother", "...弑长兄"},
    {"...Grandfather", "...弑祖父"},
    {"...Uncle", "...弑叔父"},
    {"Heartbreaker Maid gets Heartbroken", "玩弄感情的女仆反遭心碎"},
    {"Heartbreaker Knight gets Heartbroken", "玩弄感情的骑士反遭心碎"},
    {"Heartbreaker Heartbroken", "情场高手反遭心碎"},
    {"Queen Marries Knight", "女王嫁给骑士"},
    {"Queen Marries Baron", "女王嫁给男爵"},
    {"Queen Executes Baron", "女王处决男爵"},
    {"Baron Executes Everyone", "男爵处决所有人"},
    {"Thief Gets Jailed", "小偷入狱"},
    {"Queen Forgives Thief", "女王宽恕小偷"},
    {"Adam and Eve Die", "亚当夏娃死亡"},
    {"Remarriage", "再婚"},
    {"Afterlife Love", "来世之爱"},
    {"Eve rejects her own husband", "夏娃拒绝自己的丈夫"},
    {"Three Marriages", "三次婚姻"},
    {"Iago gets Romeo and Juliet dead", "伊阿古害死罗密欧与朱丽叶"},
    {"lies to Adam", "对亚当撒谎"},
    {"Adam loses Maria to Iago", "亚当因伊阿古失去玛丽亚"},
    {"Priest gets murdered", "牧师被谋杀"},
    {"Adam shocks Himself", "亚当自我了断"},
    {"Tim marries the Queen", "蒂姆迎娶女王"},
    {"...thanks to hero", "...多亏英雄相助"},
    {"...by ghost murder", "...借鬼魂之手谋杀"},
    {"Undiscovered Infidelity", "未被发现的不忠"},
    {"she passes", "她通过了考验"},
    {"she fails", "她未能通过"},
    {"Tim tests his wife's fidelity", "蒂姆测试妻子的忠贞"},
    {"Adam leaves but comes back", "亚当离开但又回来"},
    {"Waiting for Godot", "等待戈多"},
    {"mutual toxicity", "互相伤害"},
    {"vicious circle", "恶性循环"},
    {"Toxic Marriage", "有毒的婚姻"},
    {"Tim murders heirs", "蒂姆谋杀继承人"},
    {"Brother Murdered Over Inheritance", "兄弟因继承权被谋杀"},
    {"Execution", "处决"},
    {"Queen Executes Husband", "女王处决丈夫"},
    {"Widower Queen", "寡居女王"},
    {"King Marries Maid", "国王迎娶女仆"},
    {"Bernard Dies of Remorse", "伯纳德因悔恨而死"},
    {"Marriage", "婚姻"},
    {"Queen gets Executed", "女王被处决"},
    {"Baron gets Executed", "男爵被处决"},
    {"Othello and Maria die horribly", "奥赛罗与玛丽亚惨死"},
    {"Baron kills father and marries mother", "男爵弑父娶母"},
    {"Quasi recovers from heartbreak", "奎西从心碎中恢复"},
    {"Romeo and Juliet", "罗密欧与朱丽叶"},
    {"Queen remarries the King after a breakup", "女王与国王分手后又复婚"},
};
// Adding or removing a row means changing this number as well, so an accidental loss is noticed at
// compile time.
static_assert(std::size(kGoalTranslations) == 88);

}  // namespace

namespace Texts {

std::optional<std::string> SettingLabel(Setting setting, bool tunedForVideoRecording) {
  return SettingLabel(setting, Language::zh, tunedForVideoRecording);
}

// Empty has no row and gives nullopt, which lets the caller tell "no label" from a label that is
// an empty text.
std::optional<std::string> SettingLabel(Setting setting, Language language, bool tunedForVideoRecording) {
  if (const Named* label = FindNamed(kSettingLabels, setting))
    return std::string(label->For(language, tunedForVideoRecording));
  return std::nullopt;
}

std::string DefaultCharacterName(ActorId id, bool tunedForVideoRecording) {
  return DefaultCharacterName(id, Language::zh, tunedForVideoRecording);
}

// King gives "King" in English but "king" in Chinese, because its Chinese cell is empty. Tim gives
// "Baron" in English, or "Villain" with the video flag.
std::string DefaultCharacterName(ActorId id, Language language, bool tunedForVideoRecording) {
  const Named* written = FindNamed(kCharacterNames, id);
  // The Chinese book never had names for some of the cast; it keeps calling them as before.
  if (written && !(language == Language::zh && written->normal.zh.empty()))
    return std::string(written->For(language, tunedForVideoRecording));
  // Also reached in English for an id without a row, so the result is then in lower case there
  // too.
  std::string name = util::EnumName(id);
  // The character goes through unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

std::string CharacterDossier(ActorId id) { return CharacterDossier(id, Language::zh); }

std::string CharacterDossier(ActorId id, Language language) {
  return id == ActorId::Prince ? std::string(kPrinceDossier.In(language)) : "";
}

std::string FamilyBalloonText(Relation relationOfSpeakerToListener, bool speakerIsMale) {
  return FamilyBalloonText(relationOfSpeakerToListener, speakerIsMale, Language::zh);
}

// Looks for the relation's own row first and for the None row second. The None row must stay in
// the table, since the result of the second search is used without a null check.
std::string FamilyBalloonText(Relation relationOfSpeakerToListener, bool speakerIsMale, Language language) {
  auto rowOf = [](Relation relation) -> const FamilyBalloonRow* {
    for (const FamilyBalloonRow& row : kFamilyBalloons)
      if (row.relation == relation) return &row;
    return nullptr;
  };
  const FamilyBalloonRow* row = rowOf(relationOfSpeakerToListener);
  if (!row) row = rowOf(Relation::None);
  return std::string((speakerIsMale ? row->male : row->female).In(language));
}

std::string FamilyBalloon(const story::Story& story, int frame, ActorId source, ActorId target) {
  return FamilyBalloon(story, frame, source, target, Language::zh);
}

std::string FamilyBalloon(const story::Story& story, int frame, ActorId source, ActorId target,
                          Language language) {
  // Returns before the solver is asked about a missing character. This balloon does not get the
  // exclamation mark.
  if (source == ActorId::None || target == ActorId::None) return std::string(kUnknownRelativeBalloon.In(language));
  std::string text =
      FamilyBalloonText(engine::Solver::RelationBetween(story, frame, source, target),
                        engine::Solver::GetGender(source) == story::Gender::Male, language);
  if (story::Solver::HasEvent(story, frame, story::ET::Shocked_By, source, target)) text += "!";
  return text;
}

namespace {
// Falls back to Chinese when the English text is empty, so an untranslated entry still shows
// something. The result refers to one of the arguments and is valid only as long as that string
// is; the functions below pass on members of their own argument, so the goal, chapter or entry
// must outlive the use of the result.
const std::string& EnglishOr(const std::string& english, const std::string& chinese, Language language) {
  return language == Language::en && !english.empty() ? english : chinese;
}
}  // namespace

// If both texts are empty the result is empty; the translation table is not consulted here.
const std::string& GoalDescription(const LevelGoalSpec& goal, Language language) {
  return EnglishOr(goal.englishDescription, goal.description, language);
}

const std::string& ChapterTitle(const Chapter& chapter, Language language) {
  return EnglishOr(chapter.englishChapterTitle, chapter.chapterTitle, language);
}

const std::string& ChapterHeader(const Chapter& chapter, Language language) {
  return EnglishOr(chapter.englishHeaderTitle, chapter.headerTitle, language);
}

const std::string& LevelTitle(const ChapterLevelEntry& entry, Language language) {
  return EnglishOr(entry.englishTitle, entry.title, language);
}

}  // namespace Texts

// Lives here because the table is local to this file. A text without a row comes back unchanged:
// "Heartbreak" is translated, while "heartbreak" is returned as it was given. The caller gets its
// own copy in both cases and cannot tell from it whether a row was found.
std::string Campaign::GetChineseTranslation(std::string_view englishText) {
  for (const TranslationRow& row : kGoalTranslations)
    if (row.english == englishText) return std::string(row.stored);
  return std::string(englishText);
}

}  // namespace qh::levels
