#include "engine/frame_steps.h"

#include <cassert>
#include <iterator>

#include "engine/expressions.h"
#include "engine/traits.h"
#include "story/queries.h"

// Rule groups, one header each; their functions fill the table below.
#include "engine/rules_death.h"      // death, graves, ghosts and time
#include "engine/rules_murder.h"     // murder, poison and wine
#include "engine/rules_vampires.h"   // vampires, daylight and the werewolf
#include "engine/rules_eden.h"       // Eden, God, the tree and loneliness
#include "engine/rules_crown.h"      // crown, prison, gallows, knighthood, masks, mirror
#include "engine/rules_treasure.h"   // the treasure and the dragon
#include "engine/rules_love.h"       // love, marriage, family and heartbreak
#include "engine/rules_lies.h"       // lies, insults, reports, confession, remorse, forgiveness
#include "engine/rules_reactions.h"  // reactions to what is seen and felt

namespace qh::engine::Solver {
namespace {

// One row per step, in playing order. Keep the numbers: tests, logs and notes refer to them.
constexpr FrameStep kFrameSteps[] = {
    {1, "Fixed props", FixFrameProps},
    {2, "Misplaced actors removed", RemoveMisplacedActors},
    {3, "Caged character kept", KeepCagedCharacter},
    {4, "Vampires cured by Dracula's death", CureVampiresOfDeadDracula},
    {5, "Joy at a cured vampire", RejoiceAtCuredVampires},
    {6, "Aging", GrowOld},
    {7, "Graveyard: the grave", PutIntoGrave},
    {8, "The dead rise as ghosts", RaiseGhosts},
    {9, "Corpses", ShowCorpses},
    {10, "Dawn", GreetTheDawn},
    {11, "Daylight in love scenes", BurnVampiresInDaylight},
    {12, "Ghost sightings", SeeGhosts},
    {13, "Murder", CommitMurderScene},
    {14, "Graveyard: murder at the grave", MurderAtTheGrave},
    {15, "Graveyard: death in the grave", DieInGrave},
    {16, "Miracle", WorkMiracle},
    {17, "Study: the wine", DrinkWineInStudy},
    {18, "Solitude", FeelSolitude},
    {19, "Poison", TakePoison},
    {20, "Crypt", VisitCrypt},
    {21, "Judgment", JudgeBeforeGod},
    {22, "News of deaths", SpreadNewsOfDeaths},
    {23, "LoveNight: bite and fear of the dark", PlayLoveNight},
    {24, "Dungeon", GuardTheCage},
    {25, "Love for a rescuer", LoveForRescuer},
    {26, "Reactions to what is seen", ReactionsToSight},
    {27, "LoveDay: smiles", LoveDaySmiles},
    {28, "Gallows", OrderExecution},
    {29, "The living dead", MeetTheLivingDead},
    {30, "PrinceMask", PutOnPrinceMask},
    {31, "VanHelsing", ConsultVanHelsing},
    {32, "The werewolf", ShiftWerewolf},
    {33, "Knighthood", GrantKnighthood},
    {34, "Sickness", SufferSickness},
    {35, "Disguise", TryOnDragonSuit},
    {36, "Crowns lost by death", DropCrownsOfTheDead},
    {37, "Eden", PlayEden},
    {38, "Loneliness of the first couple", FeelFirstCoupleLoneliness},
    {39, "GenesisTree", OfferAppleAtTree},
    {40, "Lie_Death", LieAboutDeath},
    {41, "Lie_Slander", Slander},
    {42, "Mirror_Room", LookInMirror},
    {43, "Fight", TradeInsults},
    {44, "Treasure", VisitTreasure},
    {45, "Indigestion from apples", SufferAppleIndigestion},
    {46, "Envy of a believed treasure owner", EnvyBelievedTreasureOwner},
    {47, "Forgiveness", AskForgiveness},
    {48, "Amnesia", SufferAmnesia},
    {49, "Remorse", FeelRemorse},
    {50, "Throne", TakeTheThrone},
    {51, "TimePasses", PassTime},
    {52, "Offences against the crown reported", DenounceOffencesAgainstTheCrown},
    {53, "Report", ReportCrimes},
    {54, "Shock of the frightened", ShockOfTheFrightened},
    {55, "News of freed prisoners", SpreadNewsOfFreedPrisoners},
    {56, "Insult", DeliverInsult},
    {57, "Family", FamilyRevealed},
    {58, "DragonsLair", VisitDragonsLair},
    {59, "Marriage", MarriageCeremony},
    {60, "The love scene", LoveScene},
    {61, "Treasure claims lost", LoseTreasureClaims},
    {62, "Confession", ConfessToTheHearer},
    {63, "Heartbreaks", Heartbreaks},
    {64, "Feeling heartbroken", FeelingHeartbroken},
    {65, "Hatred and anger from events", HatredFromEvents},
    {66, "Worry for the sick", WorryForTheSick},
    {67, "Hatred ends love", HatredEndsLove},
    {68, "Feelings of those left alone", FeelingsOfTheLonely},
    {69, "Expressions", ComputeExpressions},
};

constexpr bool NumberedInOrder(std::span<const FrameStep> steps) {
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].number != static_cast<int>(i) + 1) return false;
  return true;
}
static_assert(std::size(kFrameSteps) == 69, "a frame has 69 steps");
static_assert(NumberedInOrder(kFrameSteps), "steps must be numbered 1, 2, 3, ... in table order");

}  // namespace

std::span<const FrameStep> FrameSteps() { return kFrameSteps; }

void RunFrameSteps(FrameContext& ctx) {
  for (const FrameStep& step : kFrameSteps) {
    assert(step.run && "every step of the table has its function");
    if (step.run) step.run(ctx);
  }
}

// ---- Step 1 ----------------------------------------------------------------------------------

namespace {

// The prop (or engine-placed character) an anchor type always holds; None for player slots.
// Anchors with a condition are handled in FixFrameProps.
ActorId FixedPropOf(AnchorType type) {
  switch (type) {
    case AnchorType::Inside_Bush: return ActorId::Bush;
    case AnchorType::Inside_Grave: return ActorId::Grave;
    case AnchorType::Inside_Cage: return ActorId::Cage;
    case AnchorType::Inside_Picture: return ActorId::Picture;
    case AnchorType::Sitting_On_Throne: return ActorId::Throne;
    case AnchorType::Crown_Stand_Placeholder: return ActorId::Crown_Stand;
    case AnchorType::Cage_Lever_Placeholder: return ActorId::Cage_Lever;
    case AnchorType::Confessing: return ActorId::Forgiveness_Stand;
    case AnchorType::Listening_To_Confession: return ActorId::Forgiveness_Balcony;
    case AnchorType::Mask_Placeholder: return ActorId::MaskHolder;
    case AnchorType::Poison_Placeholder: return ActorId::CellarShelf;
    case AnchorType::Wine_Barrel_Placeholder: return ActorId::Wine_Barrel;
    case AnchorType::Liar: return ActorId::Iago;  // the liar of both lie settings is always Iago
    case AnchorType::Treasure_Placeholder: return ActorId::Treasure_Chest;
    case AnchorType::God: return ActorId::God;
    case AnchorType::HourglassPlaceholder: return ActorId::Hourglass;
    case AnchorType::Disguise_Placeholder: return ActorId::Disguise_Dresser;
    case AnchorType::Gallows_Victim: return ActorId::Basket;
    case AnchorType::Gallows_Guillotine: return ActorId::Guillotine;
    case AnchorType::CellarTablePlaceholder: return ActorId::CellarTable;
    case AnchorType::CellarShelfPlaceholder: return ActorId::CellarShelf;
    case AnchorType::StudyChair: return ActorId::StudyChair;
    case AnchorType::VanHelsingPlaceholder: return ActorId::VanHelsing;
    case AnchorType::DragonTreasure: return ActorId::Treasure_Chest;
    default: return ActorId::None;
  }
}

}  // namespace

void FixFrameProps(FrameContext& ctx) {
  const int count = GetAnchorQuantity(ctx.setting);
  for (int j = 0; j < count; ++j) {
    ctx.anchorIndex = j;
    const AnchorType type = GetAnchorType(ctx.setting, j);
    switch (type) {
      case AnchorType::Inside_Mirror:
        // The glass and what it shows share the anchor.
        AddFixed(ctx, ActorId::Mirror);
        AddFixed(ctx, ActorId::Mirror_Reflection);
        break;
      case AnchorType::Inside_Lie_Balloon:
        if (ctx.setting == Setting::Lie_Slander) AddFixed(ctx, ActorId::Lie_Slander_Balloon);
        else if (ctx.setting == Setting::Lie_Death) AddFixed(ctx, ActorId::Lie_Death_Balloon);
        break;
      case AnchorType::TreeOfLifePlaceholder:
        AddFixed(ctx, ActorId::TreeOfLife);
        // The snake offers the apple until Adam took it; after that Eve, while she lives.
        if (IsSnakeInTree(ctx.story, ctx.frame)) AddFixed(ctx, ActorId::Snake);
        else if (IsAlive(ctx.story, ctx.frame, ActorId::EveGen)) AddFixed(ctx, ActorId::EveGen);
        break;
      case AnchorType::DragonPlaceholder:
        // The dragon belongs to levels that have its lair; elsewhere the slot stays empty.
        if (ToolboxHasSetting(ctx.levelSpec, Setting::DragonsLair)) AddFixed(ctx, ActorId::Dragon);
        break;
      case AnchorType::MurderKiller:
        if (IsAlive(ctx.story, ctx.frame, ActorId::Tim)) AddFixed(ctx, ActorId::Tim);
        break;
      default:
        if (const ActorId prop = FixedPropOf(type); prop != ActorId::None) AddFixed(ctx, prop);
        break;
    }
  }
  ctx.anchorIndex = -1;
}

// ---- Step 2 ----------------------------------------------------------------------------------

void RemoveMisplacedActors(FrameContext& ctx) {
  const ActorSet walk = ctx.activeChars;  // RemoveActor changes activeChars while we walk
  for (ActorId id : walk) {
    const int anchor = GetAnchorIndexForActor(ctx.story, ctx.frame, id);
    const Actor* record = Find(ctx.story, ctx.frame, id);
    if (!record) continue;
    if (!IsPlaceable(ctx.story, ctx.frame, anchor, id) && !record->fixedToFrame) RemoveActor(ctx, id);
  }
}

// ---- Step 3 ----------------------------------------------------------------------------------

void KeepCagedCharacter(FrameContext& ctx) {
  const ActorId caged = CagedCharacter(ctx.story, ctx.frame);
  if (caged == ActorId::None) return;
  if (ctx.setting == Setting::Dungeon) {
    // Whoever the player put in the cage makes room for the prisoner.
    const ActorId inCage = FindChar(ctx.story, ctx.frame, AnchorType::Inside_Cage);
    if (inCage != ActorId::None) RemoveActor(ctx, inCage);
    AddActorAt(ctx, caged, AnchorType::Inside_Cage);
  } else if (IsActive(ctx.story, ctx.frame, caged) && !IsSettingAbstract(ctx.setting)) {
    // A prisoner cannot walk about a concrete scene; a memory or a state of mind is fine.
    RemoveActor(ctx, caged);
  }
}

}  // namespace qh::engine::Solver
