// The figures of the cast: one drawing routine for every character, parameterised by a look
// (silhouette, costume and hair colours, attributes) per character, a pose (stance, arms, what the
// hands hold, effects) read from the words of a picture id, and a face (eyes, brows, mouth). Every
// body picture of every character comes out of DrawFigure; the pupils are left out of the eyes
// and drawn by the renderer from the "pupil" picture, so that they can turn.
#pragma once

#include <string>

#include "story/vocabulary.h"
#include "tools/art/canvas.h"

namespace qh::art {

// ---- Looks ------------------------------------------------------------------------------------

enum class Outfit { Tunic, Gown, Robe, Armour, Apron, Coat, Rags, Leaves, Fur };
enum class Hair { Short, Long, Bun, Bald, Curly, Braid, Slick, Messy, Wild };

struct Look {
  Rgb skin = Hex(0xF3CDA8);
  Rgb hair = Hex(0x6B4226);
  Rgb costume = Hex(0x4A6FA5);
  Rgb trim = Hex(0xE8D9A8);
  Rgb legs = Hex(0x4B3B30);
  Outfit outfit = Outfit::Tunic;
  Hair hairStyle = Hair::Short;
  bool female = false;
  double height = 1.0;   // whole figure
  double girth = 1.0;    // torso width
  bool beard = false, moustache = false, goatee = false;
  bool glasses = false, fangs = false, hunch = false;
  bool tiara = false, ermine = false, cape = false, hood = false, mask = false;
  bool tonsure = false, wideHat = false, featherCap = false, topHat = false, maidCap = false;
  bool cross = false, earring = false, flowers = false, helmet = false, plume = false;
  bool wolf = false;        // ears, snout and fur: the werewolf
  bool dragonSuit = false;  // the green hide and the dragon's hood over the head
  Rgb capeLining = Hex(0xA01C1C);
};

// The look of a figure's picture prefix owner (Romeo stands for "adam", Lucas is drawn as Tim).
Look LookOf(story::ActorId figure);

// ---- Poses ------------------------------------------------------------------------------------

enum class Stance { Stand, Sit, Kneel, Lie, Head, Crouch, Fallen, Float };
enum class Held { None, Knife, Stake, Garlic, Bottle, Cup, Apple, Letter, Axe, Sack, Coins, Mirror, Flower, Cross };
enum class Brows { Neutral, Raised, Sad, Angry, Worried };
enum class Eyes { Open, Wide, Closed, Sleep, Half, Dead, Squint, Hidden };
enum class Mouth { Smile, Grin, Frown, Open, Flat, Teeth, Wavy, Laugh, Kiss, Sick };

enum Fx : unsigned {
  FxNone = 0,
  FxHearts = 1u << 0,
  FxTears = 1u << 1,
  FxSweat = 1u << 2,
  FxZzz = 1u << 3,
  FxSparkle = 1u << 4,
  FxShiver = 1u << 5,
  FxJump = 1u << 6,
  FxStone = 1u << 7,
  FxSick = 1u << 8,
  FxBlush = 1u << 9,
  FxFlush = 1u << 10,   // red with anger
  FxPale = 1u << 11,
  FxBite = 1u << 12,    // fangs bared
  FxShield = 1u << 13,  // the cape raised against the sun
  FxStakeIn = 1u << 14, // a stake through the heart
  FxBars = 1u << 15,    // sick behind bars: grey and hunched
  FxSuit = 1u << 16,    // the dragon suit over the figure
  FxWolf = 1u << 17,    // half turned into the werewolf
  FxAmnesia = 1u << 18, // swirls round the head
  FxGhostly = 1u << 19, // wisps: a ghost frightening
};

struct Arm {
  double shoulder = 8;  // degrees from hanging down, towards the facing side
  double elbow = 10;    // bend, degrees
};

struct Pose {
  Stance stance = Stance::Stand;
  double lean = 0;  // degrees, forward positive
  Arm front, back;
  Held held = Held::None;
  Brows brows = Brows::Neutral;
  Eyes eyes = Eyes::Open;
  Mouth mouth = Mouth::Smile;
  unsigned fx = FxNone;
  int frames = 1;
  bool lookDown = false;  // the "target" marker sits at the hands, for the pupils
};

// The pose of a pose word ("sad", "bush_hate", "masked_Prince", "idle"); false when the word has
// no row, so a new pose in the tables cannot slip by undrawn.
bool PoseOf(const std::string& poseWord, Pose& pose);

// ---- Drawing ----------------------------------------------------------------------------------

inline constexpr int kFigureWidth = 384;
inline constexpr int kFigureHeight = 424;  // the most any figure needs
inline constexpr double kFigurePivotX = 192;
inline constexpr double kFigurePivotY = 410;
inline constexpr double kFigureFeetMargin = 14;  // below the feet, for the shadow
// How much larger than a figure the page draws its balloons (the page's dialogBalloonScale).
inline constexpr double kBalloonScale = 1.4;

// A figure's picture ends just above its head (or hat): the page puts the speech balloon at the
// top of the body picture, so a taller picture would float the balloon off the head.
int FigureCanvasHeight(const Look& look);

// One picture of `pose` at `t` (0 the start of the motion, 1 its end) and `phase` (the frame
// number, for effects that cycle); writes the markers the renderer attaches to.
void DrawFigure(Picture& picture, const Look& look, const Pose& pose, double t, int phase, bool old);
// All pictures of the pose.
Drawing FigureAnimation(const Look& look, const Pose& pose, bool old);

// A head and shoulders with the pupils drawn in, for balloons, toolbox icons and the painting.
void DrawPortrait(cairo_t* cr, const Look& look, double cx, double cy, double scale, Brows brows, Eyes eyes,
                  Mouth mouth, unsigned fx);

// The pupils the renderer turns: a pair of dots spaced like a figure's eyes, and the red pair of
// a vampire.
Drawing PupilPicture(bool vampire);

}  // namespace qh::art
