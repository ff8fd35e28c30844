// Every picture id the game can ask for, walked from the tables that compose them
// (picture_tables.h): what the art generator draws, and what the asset test checks exists.
// Each entry says what kind of picture it is and, for figures, whose figure in which pose, so
// the generator draws from the entry instead of parsing the id back.
//
// Ids a candidate list only reaches when an earlier candidate is missing are not listed: the
// art draws the first candidate of every row, so the later ones are never asked for.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "levels/level_spec.h"
#include "presentation/picture_tables.h"

namespace qh::presentation {

enum class PictureKind : std::int32_t {
  Figure,         // a character's body: `actor`'s figure in `pose`, `old` or young
  SpecialFigure,  // a body with its own id (the werewolf, the dragon suit, the Genesis pair...)
  Prop,
  TombIcon,       // `actor` in a grave, `pose` the suffix ("_killed")
  Portrait,       // a balloon's small portrait of `actor`, `pose` the suffix ("_love")
  PropIcon,       // the balloon icon of a prop ({c}_icon)
  Painting,       // `actor` in the painting
  Emanata,
  BalloonFrame,
  BalloonIcon,
  Crown,
  Pupil,
  Background,     // `pose` is the layout suffix
  SettingIcon,
  ActorIcon,      // toolbox icon of `actor`
  Page,           // the page's own pictures (frames, placeholders, HUD, cursors)
};

struct PictureRequest {
  std::string id;
  PictureKind kind = PictureKind::Page;
  ActorId actor = ActorId::None;
  std::string pose;
  bool old = false;
  Setting setting = Setting::Empty;
};

namespace PictureCatalogue {

// The figure prefixes some level can make old: the cast of every level that offers an Aging or a
// TimePasses frame. (The editor level offers everything; its old characters keep their young
// pictures, which is what the specs show for an old age that was not drawn.)
std::set<std::string> AgeingFigures(const std::vector<std::unique_ptr<levels::LevelSpec>>& levels);

// Sorted by id, each id once (the first request naming it wins). Old versions of the figures'
// poses are listed for the ageing figures only.
std::vector<PictureRequest> All(const std::set<std::string>& ageingFigures);

// The figure pose the expression tables choose for `figure` in each of their rows, without
// prefix ("sad", "bush_hate", "masked_Prince"); also what every other id of that figure uses.
std::vector<std::string> FigurePoses(ActorId figure);

}  // namespace PictureCatalogue
}  // namespace qh::presentation
