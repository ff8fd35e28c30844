// The pose words of the body pictures: what each one looks like. A row per word, read by
// PoseOf; the words come from the expression tables, so a word without a row stops the build.
#include <map>
#include <string_view>

#include "tools/art/figures.h"

namespace qh::art {

namespace {

// Rows name only what differs from standing at rest.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using S = Stance;
using H = Held;
using B = Brows;
using Ey = Eyes;
using M = Mouth;

// Arms: {shoulder, elbow} in degrees; 0 hangs down, 90 points ahead, 180 straight up.
constexpr Arm kRest{8, 10};
// Worn on the front arm by sad, impressed and heartattack, on the back arm by sick, report_sad,
// stake_sad and shock_sad, and on both by love_start. A change here moves all those pictures at
// once; to change one picture, write its angles in the row.
constexpr Arm kHandOnHeart{35, 120};
// The shoulder stops 10 degrees short of level and the elbow is nearly straight. It has to read
// both with an empty hand, as in love, and with something in it, as in onion_sad.
constexpr Arm kReach{80, 5};
// At 160 the shoulder is 20 degrees short of straight up. ghost_angry, miracle and both happy
// shocks give it to both arms; ghost_kills gives it to the front arm and writes {130, 10} for the
// back one, so its arms stand apart.
constexpr Arm kRaised{160, 15};
// The shoulder is only 5 degrees lower than in kReach; what tells the two apart is the elbow, 60
// here against 5 there.
constexpr Arm kStop{75, 60};
// Ten degrees lower at the shoulder than kRaised and 25 more at the elbow, which keeps an angry
// arm distinct from a joyful one. angry_alone and hate raise both arms this way, while angry puts
// the back hand on the hip.
constexpr Arm kFist{150, 40};
// The largest elbow angle among the named arms. cry, stone and penitent_denied use it for both
// arms; scared_angry and reporting_vampire use it for the back arm, leaving the front one free to
// ward off or point.
constexpr Arm kFace{40, 140};
// Both angles are negative: the shoulder swings 25 degrees behind the body, and the elbow has the
// opposite sign to kHandOnHeart or kFace. Without the first minus sign the upper arm would point
// ahead of the body.
constexpr Arm kHips{-25, -100};
constexpr Arm kHold{55, 55};
// The -30 puts the upper arm behind the body. unease and afraid_but_smiling use it for the back
// arm, so the front arm carries the gesture alone.
constexpr Arm kBehind{-30, 10};
// remorse and penitent_forgived give this to both arms, since the same angles on either side keep
// the hands together.
constexpr Arm kPray{45, 110};
// A zero elbow makes the arm one straight line, 5 degrees above level. kReach is close to it, 15
// degrees lower at the shoulder.
constexpr Arm kPoint{95, 0};
// The elbow has the same size as in kHandOnHeart, 120 degrees, but the sign is turned round, so
// the forearm goes to the other side of the upper arm. ke and bush_ke use it for both arms.
constexpr Arm kShrug{60, -120};
// Each row with this arm also names something held: the knife in kills, the stake in
// murdering_stake, the sack in duel. The shoulder is that of kPoint, and the elbow differs from it
// by 5 degrees.
constexpr Arm kThrust{95, -5};
// Shoulder and elbow add up to 90 here, as they do in the back arms written beside it: {120, -30}
// in shock_scared and {100, -10} in balcony_forgives and cured_vampirism. Keep that sum when
// adjusting one of the pair.
constexpr Arm kOpenWide{110, -20};

// One entry of the pose table, filled by position from the braces in kRows: the word first, the
// pose second. Swapping the members would break the initialisers below.
struct Row {
  // A view, not a copy: it points at the string literal in the row, which lives as long as the
  // program. A word built at run time would need storage that outlives the table.
  std::string_view word;
  // Written with designated initialisers, which C++ wants in the order the fields are declared:
  // stance, lean, front, back, held, brows, eyes, mouth, fx, frames, lookDown. A field left out
  // takes its default from Pose, so a row without .back gets the default back arm.
  Pose pose;
};

// Scanned from the top, so if a word stood here twice the first row would win and the second would
// have no effect. Effects are flags joined with |; brows, eyes and mouth take one value each. To
// read a row: idle_vampire sets the front arm to shoulder 20 and elbow 60, smiles and adds FxBite,
// and takes the rest, back arm and frame count included, from the defaults.
const Row kRows[] = {
    {"idle", {}},
    {"idle_vampire", {.front = {20, 60}, .mouth = M::Smile, .fx = FxBite}},
    {"sad", {.lean = 8, .front = kHandOnHeart, .brows = B::Sad, .mouth = M::Frown, .fx = FxTears, .frames = 2}},
    {"paki", {.lean = -6, .front = kStop, .brows = B::Angry, .eyes = Ey::Half, .mouth = M::Frown, .frames = 2}},
    {"shock_scared", {.lean = -10, .front = kOpenWide, .back = {120, -30}, .brows = B::Worried, .eyes = Ey::Wide,
                      .mouth = M::Open, .fx = FxShiver | FxSweat | FxPale, .frames = 2}},
    {"resentful", {.lean = -4, .front = kHips, .back = kHips, .brows = B::Angry, .eyes = Ey::Half, .mouth = M::Flat,
                   .fx = FxFlush, .frames = 2}},
    {"love", {.lean = 10, .front = kReach, .back = {30, 90}, .eyes = Ey::Closed, .mouth = M::Kiss,
              .fx = FxHearts | FxBlush, .frames = 3}},
    {"love_villain", {.lean = 6, .front = kReach, .back = kHips, .brows = B::Angry, .eyes = Ey::Half, .mouth = M::Grin,
                      .fx = FxHearts, .frames = 3}},
    {"impressed", {.lean = 4, .front = kHandOnHeart, .back = {30, 100}, .brows = B::Raised, .eyes = Ey::Wide,
                   .mouth = M::Open, .fx = FxHearts | FxBlush, .frames = 2}},
    {"kills", {.lean = 14, .front = kThrust, .back = {-20, 30}, .held = H::Knife, .brows = B::Angry, .eyes = Ey::Half,
               .mouth = M::Teeth, .fx = FxFlush, .frames = 3}},
    {"ghost_kills", {.stance = S::Float, .lean = 10, .front = kRaised, .back = {130, 10}, .brows = B::Angry,
                     .eyes = Ey::Wide, .mouth = M::Open, .fx = FxGhostly, .frames = 3}},
    {"murdering_stake", {.lean = 16, .front = kThrust, .back = {80, 30}, .held = H::Stake, .brows = B::Angry,
                         .mouth = M::Teeth, .frames = 3}},
    {"envy", {.lean = -4, .front = {20, 130}, .back = kHips, .brows = B::Angry, .eyes = Ey::Half, .mouth = M::Wavy,
              .fx = FxSick, .frames = 2}},
    {"talk", {.front = {60, 70}, .brows = B::Raised, .mouth = M::Open, .frames = 2}},
    {"reject_hate", {.lean = 6, .front = kPoint, .back = kHips, .brows = B::Angry, .mouth = M::Teeth, .fx = FxFlush,
                     .frames = 2}},
    {"ghost_angry", {.stance = S::Float, .front = kRaised, .back = kRaised, .brows = B::Angry, .eyes = Ey::Wide,
                     .mouth = M::Open, .fx = FxGhostly, .frames = 3}},
    {"love_start", {.front = kHandOnHeart, .back = kHandOnHeart, .brows = B::Raised, .eyes = Ey::Closed,
                    .mouth = M::Grin, .fx = FxHearts | FxBlush, .frames = 2}},
    {"lovenhate", {.lean = 6, .front = kReach, .back = kHips, .brows = B::Angry, .eyes = Ey::Half, .mouth = M::Flat,
                   .fx = FxFlush, .frames = 2}},
    {"angry_alone", {.front = kFist, .back = kFist, .brows = B::Angry, .eyes = Ey::Squint, .mouth = M::Teeth,
                     .fx = FxFlush | FxShiver, .frames = 2}},
    {"angry", {.lean = 8, .front = kFist, .back = kHips, .brows = B::Angry, .mouth = M::Teeth, .fx = FxFlush,
               .frames = 2}},
    {"balcony_resentful", {.front = {40, 100}, .back = {40, 100}, .brows = B::Angry, .eyes = Ey::Half,
                           .mouth = M::Frown, .frames = 2}},
    {"balcony_forgives", {.front = kOpenWide, .back = {100, -10}, .brows = B::Raised, .eyes = Ey::Closed,
                          .mouth = M::Smile, .fx = FxSparkle, .frames = 2}},
    {"lever_up", {.lean = 12, .front = {120, 20}, .back = {110, 30}, .brows = B::Angry, .mouth = M::Grin, .frames = 2}},
    {"lever_down", {.lean = 14, .front = {60, 10}, .back = {55, 15}, .brows = B::Worried, .eyes = Ey::Wide,
                    .mouth = M::Open, .fx = FxSweat, .frames = 2}},
    {"release", {.lean = 10, .front = {70, 10}, .brows = B::Sad, .mouth = M::Frown, .frames = 2}},
    {"remorse", {.stance = S::Kneel, .lean = 20, .front = kPray, .back = kPray, .brows = B::Sad, .eyes = Ey::Closed,
                 .mouth = M::Frown, .fx = FxTears, .frames = 2}},
    {"kidnapped", {.lean = -10, .front = {150, 20}, .back = {140, 20}, .brows = B::Worried, .eyes = Ey::Wide,
                   .mouth = M::Open, .fx = FxShiver | FxSweat, .frames = 2}},
    {"ke", {.front = kShrug, .back = kShrug, .brows = B::Raised, .mouth = M::Flat, .frames = 2}},
    {"amnesia", {.front = {30, 150}, .brows = B::Raised, .eyes = Ey::Half, .mouth = M::Wavy, .fx = FxAmnesia,
                 .frames = 3}},
    {"miracle", {.stance = S::Float, .front = kRaised, .back = kRaised, .brows = B::Raised, .eyes = Ey::Closed,
                 .mouth = M::Grin, .fx = FxSparkle, .frames = 3}},
    {"penitent_forgived", {.stance = S::Kneel, .lean = 5, .front = kPray, .back = kPray, .brows = B::Raised,
                           .eyes = Ey::Closed, .mouth = M::Smile, .fx = FxSparkle, .frames = 2}},
    {"penitent_denied", {.stance = S::Kneel, .lean = 25, .front = kFace, .back = kFace, .brows = B::Sad,
                         .eyes = Ey::Closed, .mouth = M::Frown, .fx = FxTears, .frames = 2}},
    // The study's drinks are taken sitting in its armchair.
    {"drink_wine", {.stance = S::Sit, .front = {120, 140}, .held = H::Cup, .eyes = Ey::Closed, .mouth = M::Smile,
                    .fx = FxBlush, .frames = 2}},
    {"report", {.front = kPoint, .back = {30, 90}, .held = H::Letter, .brows = B::Raised, .mouth = M::Open,
                .frames = 2}},
    {"masked_Prince", {.front = kHips, .back = kHips, .mouth = M::Grin, .frames = 2}},
    {"shock_happy", {.front = kRaised, .back = kRaised, .brows = B::Raised, .eyes = Ey::Wide, .mouth = M::Laugh,
                     .fx = FxJump | FxSparkle | FxBlush, .frames = 3}},
    {"rejected", {.lean = 12, .front = {20, 40}, .back = {10, 20}, .brows = B::Sad, .eyes = Ey::Half,
                  .mouth = M::Frown, .frames = 2}},
    {"duel", {.lean = 12, .front = kThrust, .back = {150, 60}, .held = H::Sack, .brows = B::Angry, .mouth = M::Grin,
              .frames = 2}},
    {"suspicious", {.lean = -6, .front = {40, 130}, .back = kHips, .brows = B::Angry, .eyes = Ey::Half,
                    .mouth = M::Flat, .frames = 2}},
    {"sickinjail", {.stance = S::Kneel, .lean = 20, .front = {30, 90}, .back = {30, 90}, .brows = B::Sad,
                    .eyes = Ey::Half, .mouth = M::Sick, .fx = FxSick | FxSweat, .frames = 2}},
    {"head_basket", {.stance = S::Head, .eyes = Ey::Dead, .mouth = M::Open}},
    {"throne_crowned", {.stance = S::Sit, .front = {40, 60}, .back = {30, 50}, .brows = B::Raised, .mouth = M::Grin,
                        .frames = 2}},
    {"throne_crownless", {.stance = S::Sit, .front = {30, 150}, .back = {30, 50}, .brows = B::Worried,
                          .eyes = Ey::Half, .mouth = M::Flat, .frames = 2}},
    {"sick", {.lean = 10, .front = {30, 110}, .back = kHandOnHeart, .brows = B::Sad, .eyes = Ey::Half,
              .mouth = M::Sick, .fx = FxSick | FxSweat, .frames = 2}},
    {"heartattack", {.stance = S::Fallen, .front = kHandOnHeart, .brows = B::Worried, .eyes = Ey::Dead,
                     .mouth = M::Open, .fx = FxPale, .frames = 3}},
    // Poisoned in the armchair: slumped where the drink was taken, the cup slipping.
    {"drink_poison", {.stance = S::Sit, .lean = 28, .front = {25, 15}, .back = {10, 10}, .held = H::Cup,
                      .eyes = Ey::Dead, .mouth = M::Sick, .fx = FxSick | FxPale, .frames = 3}},
    {"suicide", {.stance = S::Fallen, .front = {70, 20}, .held = H::Bottle, .eyes = Ey::Dead, .mouth = M::Open,
                 .fx = FxSick, .frames = 3}},
    {"poison_bottle", {.front = {100, 60}, .held = H::Bottle, .brows = B::Sad, .eyes = Ey::Half, .mouth = M::Frown,
                       .frames = 2, .lookDown = true}},
    {"drink_wasted", {.stance = S::Sit, .lean = 30, .front = {50, 30}, .back = {20, 20}, .eyes = Ey::Sleep,
                      .mouth = M::Wavy, .fx = FxZzz | FxBlush, .frames = 2}},
    {"sleep", {.stance = S::Lie, .front = {10, 30}, .eyes = Ey::Sleep, .mouth = M::Flat, .fx = FxZzz, .frames = 2}},
    {"unease", {.front = {30, 120}, .back = kBehind, .brows = B::Worried, .eyes = Ey::Half, .mouth = M::Wavy,
                .fx = FxSweat, .frames = 2}},
    {"reject_sad", {.lean = -4, .front = kStop, .brows = B::Sad, .eyes = Ey::Half, .mouth = M::Frown, .fx = FxTears,
                    .frames = 2}},
    {"infecting_vampirism", {.lean = 18, .front = kReach, .back = {90, 20}, .brows = B::Angry, .eyes = Ey::Half,
                             .mouth = M::Open, .fx = FxBite, .frames = 3}},
    {"being_infected_vampirism", {.lean = -16, .front = {20, 20}, .back = {10, 10}, .brows = B::Worried,
                                  .eyes = Ey::Closed, .mouth = M::Open, .fx = FxPale, .frames = 3}},
    {"stone", {.front = kFace, .back = kFace, .brows = B::Worried, .eyes = Ey::Wide, .mouth = M::Open,
               .fx = FxStone, .frames = 3}},
    {"scared_angry", {.lean = -12, .front = kStop, .back = kFace, .brows = B::Angry, .eyes = Ey::Squint,
                      .mouth = M::Teeth, .fx = FxSick | FxShiver, .frames = 2}},
    {"onion", {.lean = 10, .front = kPoint, .held = H::Garlic, .brows = B::Angry, .mouth = M::Grin, .frames = 2}},
    {"reporting_vampire", {.front = kPoint, .back = kFace, .brows = B::Worried, .eyes = Ey::Wide, .mouth = M::Open,
                           .fx = FxSweat, .frames = 2}},
    {"stake", {.front = kReach, .held = H::Stake, .brows = B::Raised, .mouth = M::Smile, .frames = 2}},
    {"avoiding_sun", {.lean = -10, .front = {150, 100}, .back = {140, 90}, .brows = B::Worried, .eyes = Ey::Squint,
                      .mouth = M::Teeth, .fx = FxShield | FxSweat, .frames = 2}},
    {"report_sad", {.front = kReach, .back = kHandOnHeart, .brows = B::Sad, .mouth = M::Frown, .fx = FxTears,
                    .frames = 2}},
    {"staked", {.stance = S::Fallen, .front = {120, 10}, .brows = B::Worried, .eyes = Ey::Dead, .mouth = M::Open,
                .fx = FxStakeIn, .frames = 3}},
    {"scared_crypt", {.lean = -8, .front = kFace, .back = {20, 120}, .brows = B::Worried, .eyes = Ey::Wide,
                      .mouth = M::Wavy, .fx = FxShiver | FxSweat | FxPale, .frames = 3}},
    {"scared_together", {.lean = 10, .front = kReach, .back = {60, 100}, .brows = B::Worried, .eyes = Ey::Wide,
                         .mouth = M::Wavy, .fx = FxShiver, .frames = 3}},
    {"stake_sad", {.front = kReach, .back = kHandOnHeart, .held = H::Stake, .brows = B::Sad, .mouth = M::Frown,
                   .fx = FxTears, .frames = 2}},
    {"laugh", {.lean = -8, .front = kHips, .back = {40, 100}, .brows = B::Raised, .eyes = Ey::Squint,
               .mouth = M::Laugh, .fx = FxJump, .frames = 3}},
    {"onion_sad", {.front = kReach, .held = H::Garlic, .brows = B::Sad, .mouth = M::Frown, .fx = FxTears,
                   .frames = 2}},
    {"undress", {.front = {150, 60}, .back = {140, 60}, .brows = B::Raised, .mouth = M::Smile, .fx = FxSuit,
                 .frames = 2}},
    {"cry", {.lean = 10, .front = kFace, .back = kFace, .brows = B::Sad, .eyes = Ey::Closed, .mouth = M::Wavy,
             .fx = FxTears, .frames = 3}},
    {"defiant", {.lean = -8, .front = kHips, .back = kHips, .brows = B::Angry, .eyes = Ey::Half, .mouth = M::Grin,
                 .frames = 2}},
    {"cured_vampirism", {.front = kOpenWide, .back = {100, -10}, .brows = B::Raised, .eyes = Ey::Closed,
                         .mouth = M::Grin, .fx = FxSparkle, .frames = 3}},
    {"afraid_but_smiling", {.front = {30, 130}, .back = kBehind, .brows = B::Worried, .mouth = M::Grin,
                            .fx = FxSweat | FxShiver, .frames = 2}},
    {"shocked_horrified", {.lean = -12, .front = kFace, .back = kFace, .brows = B::Worried, .eyes = Ey::Wide,
                           .mouth = M::Open, .fx = FxShiver | FxPale, .frames = 2}},
    {"shock_sad", {.lean = 6, .front = kFace, .back = kHandOnHeart, .brows = B::Sad, .eyes = Ey::Wide, .mouth = M::Open,
                   .fx = FxTears, .frames = 2}},
    {"hate", {.lean = 10, .front = kFist, .back = kFist, .brows = B::Angry, .eyes = Ey::Squint, .mouth = M::Teeth,
              .fx = FxFlush | FxShiver, .frames = 2}},
    {"transforming", {.lean = 16, .front = {60, 90}, .back = {40, 90}, .brows = B::Angry, .eyes = Ey::Wide,
                      .mouth = M::Teeth, .fx = FxWolf | FxShiver, .frames = 3}},
    {"bush_sad", {.stance = S::Crouch, .front = {70, 90}, .back = {60, 90}, .brows = B::Sad, .mouth = M::Frown,
                  .fx = FxTears, .frames = 2}},
    {"bush_hate", {.stance = S::Crouch, .front = {80, 60}, .back = {70, 60}, .brows = B::Angry, .eyes = Ey::Squint,
                   .mouth = M::Teeth, .fx = FxFlush, .frames = 2}},
    {"bush_ke", {.stance = S::Crouch, .front = kShrug, .back = kShrug, .brows = B::Raised, .mouth = M::Flat,
                 .frames = 2}},
    {"bush_shock_scared", {.stance = S::Crouch, .front = kFace, .back = kFace, .brows = B::Worried, .eyes = Ey::Wide,
                           .mouth = M::Open, .fx = FxShiver | FxSweat, .frames = 2}},
    {"bush_shock_happy", {.stance = S::Crouch, .front = kRaised, .back = kRaised, .brows = B::Raised,
                          .eyes = Ey::Wide, .mouth = M::Laugh, .fx = FxSparkle, .frames = 2}},
};

#pragma GCC diagnostic pop

}  // namespace

// Copies the pose for a word out of kRows. True means pose was filled; false means it still holds
// whatever the caller had in it, so the result has to be tested before pose is used.
bool PoseOf(const std::string& word, Pose& pose) {
  // A plain scan suits a table this small and leaves the rows free of any sorting rule. The
  // comparison is exact, case included: masked_Prince is found, masked_prince is not.
  for (const Row& row : kRows)
    if (row.word == word) {
      // Replaces the whole Pose, so nothing from an earlier word lingers in the fields this row
      // leaves out. Going from remorse to talk, for instance, also clears the kneeling stance.
      pose = row.pose;
      return true;
    }
  // An unknown word is reported instead of being drawn as idle, which lets the caller catch a
  // misspelling.
  return false;
}

}  // namespace qh::art
