/*
 * Lists the pictures the tables and levels can call for, by composing their ids from the rows of
 * the picture tables. AgeingFigures reads the levels and yields a set of actor prefixes; All takes
 * such a set, asks FigurePoses for the poses of each ordinary figure, and then walks the tables
 * for the remaining kinds. Requests gather in a map keyed by id, so an id reached by several
 * routes is listed once, under the kind that was added first. The order of the sections in All
 * therefore decides how a shared id is labelled.
 */
#include "presentation/picture_catalogue.h"

#include <algorithm>
#include <map>

#include "story/event_log.h"

namespace qh::presentation::PictureCatalogue {

using namespace PictureTables;

namespace {

std::vector<ActorId> PrefixFigures(bool (*keep)(ActorId)) {
  std::vector<ActorId> out;
  for (ActorId id : FigureActors())
    if (keep(id)) out.push_back(id);
  return out;
}

bool AnyCharacter(ActorId) { return true; }

// Whether any actor drawn with this figure's prefix is `who`.
bool SharesFigureWith(ActorId figure, ActorId who) { return ActorPrefix(figure) == ActorPrefix(who); }

struct Collector {
  std::map<std::string, PictureRequest> byId;

  // emplace leaves an existing entry alone, so the first request for an id wins. The key is copied
  // before the request is moved from, because a pair builds its first member first.
  void Add(PictureRequest r) { byId.emplace(r.id, std::move(r)); }
  void Add(std::string id, PictureKind kind, ActorId actor = ActorId::None, std::string pose = {}) {
    Add(PictureRequest{std::move(id), kind, actor, std::move(pose), false, Setting::Empty});
  }
  // Table rows leave the field empty when they show no emanata; those are dropped here so that
  // callers can pass fields unchecked.
  void AddEmanata(std::string_view id) {
    if (!id.empty()) Add(std::string(id), PictureKind::Emanata);
  }
};

}  // namespace

// Starts with "idle" and adds what each expression row can lead to, then the bush poses. Rows with
// an absolute id are skipped: they name a whole picture, not a pose to put behind a prefix.
std::vector<std::string> FigurePoses(ActorId figure) {
  std::vector<std::string> poses = {"idle"};
  for (const ExpressionRow& row : ExpressionRows()) {
    if (!row.absolute.empty()) continue;
    switch (row.rule) {
      case BodyRule::Candidates:
        // Only the first candidate of a row is listed; a row without candidates adds nothing.
        if (row.CandidateCount() > 0) poses.emplace_back(row.candidates[0]);
        break;
      case BodyRule::LoveVillain:
        // The villain pose is added only for figures that share Tim's prefix, and they get the
        // plain "love" pose as well.
        if (SharesFigureWith(figure, ActorId::Tim)) poses.emplace_back("love_villain");
        poses.emplace_back("love");
        break;
      case BodyRule::StudyChairWasted:
        poses.emplace_back("drink_wasted");
        poses.emplace_back("sleep");
        break;
      case BodyRule::MaskedFace:
        for (ActorId face : MaskFaces()) poses.push_back("masked_" + util::EnumName(face));
        break;
    }
  }
  for (const BushRow& row : BushRows()) poses.emplace_back(row.pose);
  std::vector<std::string> unique;
  // Several rows can give the same pose. The first occurrence is kept, so "idle" stays in front.
  for (const std::string& p : poses)
    if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(p);
  return unique;
}

std::set<std::string> AgeingFigures(const std::vector<std::unique_ptr<levels::LevelSpec>>& levels) {
  std::set<std::string> out;
  for (const auto& spec : levels) {
    // The editor level is passed over, so what it offers cannot by itself mark a figure as ageing.
    if (spec->id == story::LevelID::Editor_Level) continue;
    auto ages = [](Setting s) { return s == Setting::Aging || s == Setting::TimePasses; };
    bool offers = std::any_of(spec->startingSettings.begin(), spec->startingSettings.end(), ages) ||
                  std::any_of(spec->toolbox.begin(), spec->toolbox.end(), [&](const levels::ToolSpec& t) { return ages(t.setting); });
    // Fixed settings may be absent; when present they can only add to the answer, not withdraw it.
    if (spec->fixedSettings) offers = offers || std::any_of(spec->fixedSettings->begin(), spec->fixedSettings->end(), ages);
    if (!offers) continue;
    // Prefixes are stored rather than actors, so actors drawn with the same pictures count as one.
    for (ActorId id : story::Solver::ToolboxChars(*spec)) out.insert(ActorPrefix(id));
  }
  return out;
}

std::vector<PictureRequest> All(const std::set<std::string>& ageingFigures) {
  Collector c;

  // Ordinary characters: every pose, and old as well where a level can age them.
  for (ActorId figure : PrefixFigures(UsesExpressionTable)) {
    const std::string a = ActorPrefix(figure);
    const bool ages = ageingFigures.count(a) != 0;
    for (const std::string& pose : FigurePoses(figure)) {
      // With prefix "adam" and pose "idle" this adds "adam_idle", and "adam_idle_old" too if
      // "adam" is in the ageing set.
      c.Add({a + "_" + pose, PictureKind::Figure, figure, pose, false, Setting::Empty});
      if (ages) c.Add({a + "_" + pose + "_old", PictureKind::Figure, figure, pose, true, Setting::Empty});
    }
  }
  c.Add("werewolf_idle", PictureKind::SpecialFigure, ActorId::None, "werewolf");
  for (const ExpressionRow& row : ExpressionRows()) {
    if (!row.absolute.empty()) {
      // An absolute id that is also a prop picture is held back for the prop section below. Added
      // here, it would keep the SpecialFigure kind and Dragon as its actor.
      const bool prop = std::any_of(PropPictureRows().begin(), PropPictureRows().end(), [&](const PropPictures& p) {
        return std::find(p.ids.begin(), p.ids.end(), row.absolute) != p.ids.end();
      });
      if (!prop) c.Add(std::string(row.absolute), PictureKind::SpecialFigure, ActorId::Dragon, std::string(row.absolute));
    }
    if (!row.disguisedAbsolute.empty())
      c.Add(std::string(row.disguisedAbsolute), PictureKind::SpecialFigure, ActorId::Dragon,
            std::string(row.disguisedAbsolute));
    c.AddEmanata(row.emanata);
    c.AddEmanata(row.sharedEmanata);
  }
  for (const BushRow& row : BushRows()) c.AddEmanata(row.emanata);

  // The Genesis pair.
  for (ActorId pair : {ActorId::AdamGen, ActorId::EveGen}) {
    const std::string a = ActorPrefix(pair);
    c.Add(a + "_idle", PictureKind::SpecialFigure, pair, "idle");
    for (const GenesisRow& row : GenesisRows()) {
      // Eve's own pose replaces the common one where the row has it; the second apple pose is
      // listed for both.
      std::vector<std::string_view> poses = {pair == ActorId::EveGen && !row.evePose.empty() ? row.evePose : row.pose};
      if (!row.secondApplePose.empty()) poses.push_back(row.secondApplePose);
      for (std::string_view pose : poses) {
        // A tree row puts "appletree_" before the prefix, a memberName row uses the enum name
        // instead of the prefix, and other rows use the plain prefix. A tree row has precedence
        // over memberName.
        std::string id = row.place == GenesisPlace::Tree ? "appletree_" + a + "_" + std::string(pose)
                         : row.memberName          ? util::EnumName(pair) + "_" + std::string(pose)
                                                   : a + "_" + std::string(pose);
        // The recorded pose gets "tree_" in front for tree rows, so "idle" in the tree is told
        // apart from "idle" elsewhere.
        c.Add(std::move(id), PictureKind::SpecialFigure, pair,
              (row.place == GenesisPlace::Tree ? "tree_" : "") + std::string(pose));
      }
      c.AddEmanata(row.emanata);
      c.AddEmanata(row.sharedEmanata);
    }
  }

  // Props and what they hold.
  for (const PropPictures& row : PropPictureRows())
    for (std::string_view id : row.ids) {
      if (id.empty()) continue;
      // Prop rows can hold emanata among their ids; the id's beginning decides the kind, and such
      // a picture is not tied to the prop.
      if (id.starts_with("emanata_"))
        c.AddEmanata(id);
      else
        c.Add(std::string(id), PictureKind::Prop, row.prop, std::string(id));
    }
  for (ActorId figure : PrefixFigures(AnyCharacter)) {
    const std::string a = ActorPrefix(figure);
    c.Add("painting_" + a, PictureKind::Painting, figure);
    for (std::string_view suffix : TombIconSuffixes())
      c.Add("tomb_icon_" + a + std::string(suffix), PictureKind::TombIcon, figure, std::string(suffix));
    for (const BalloonRow& row : BalloonRows())
      if (!row.characterSuffix.empty())
        c.Add("icon_" + a + std::string(row.characterSuffix), PictureKind::Portrait, figure,
              std::string(row.characterSuffix));
    c.Add("toolbox_" + a, PictureKind::ActorIcon, figure);
  }
  for (ActorId id : util::EnumValues<ActorId>())
    if (!story::IsCharacter(id) && id != ActorId::None) c.Add(ActorPrefix(id) + "_icon", PictureKind::PropIcon, id);

  // Balloons, crowns, pupils.
  for (const BalloonRow& row : BalloonRows()) {
    // Rows may repeat a frame; the map folds them together. The picture for BalloonFrame::None is
    // filed under Page.
    c.Add(std::string(BalloonFrameId(row.frame)), row.frame == BalloonFrame::None ? PictureKind::Page : PictureKind::BalloonFrame);
    if (row.icon.starts_with("emanata_"))
      c.AddEmanata(row.icon);
    else if (!row.icon.empty())
      c.Add(std::string(row.icon), PictureKind::BalloonIcon);
  }
  c.Add("icon_chest_open", PictureKind::BalloonIcon);
  c.Add("crown", PictureKind::Crown, ActorId::None, "crown");
  c.Add("crown_crowning", PictureKind::Crown, ActorId::None, "crowning");
  c.Add("pupil_vampire", PictureKind::Pupil);

  // Settings.
  for (const SettingRow& row : SettingRows()) {
    // Each background that a setting has, normal or lit, is requested once per layout suffix: a
    // base "x" with suffix "wide3" gives "x_wide3". The suffix is recorded in the pose field.
    for (std::string_view base : {row.background, row.backgroundWhenLit}) {
      if (base.empty()) continue;
      for (std::string_view suffix : kLayoutSuffixes)
        c.Add({std::string(base) + "_" + std::string(suffix), PictureKind::Background, ActorId::None,
               std::string(suffix), false, row.setting});
    }
    c.Add({std::string(row.toolIcon), PictureKind::SettingIcon, ActorId::None, {}, false, row.setting});
  }

  // The page.
  for (std::string_view id : kFixedPictures) c.Add(std::string(id), PictureKind::Page);
  // Page pictures come last, so an id already collected above keeps its more specific kind.
  for (const std::string& id : PagePictures()) c.Add(id, PictureKind::Page);

  std::vector<PictureRequest> out;
  out.reserve(c.byId.size());
  // The map is walked in key order, so the result is sorted by id whatever the order of the
  // tables.
  for (auto& [id, r] : c.byId) out.push_back(std::move(r));
  return out;
}

}  // namespace qh::presentation::PictureCatalogue
