/*
 * Builds a level's page out of scene templates and answers geometry and state queries about it.
 * The constructor instantiates the page, binds its named parts and loads a level. Loading tears
 * down what the previous level built, replaces the LevelState held in curlevel_, then fills in
 * tutorials, goals, frames and toolbox before the arrangement is copied in and the story computed.
 * That order matters, because the later steps read the layout, the bound parts and curlevel_
 * itself. Placements are edited in the level's config, while queries about actors and settings
 * read the computed story, so an edit shows there only after a recompute.
 */
#include "levelpage/level_page.h"

#include <algorithm>
#include <cmath>

#include "animation/quillhaven_animations.h"
#include "engine/solver.h"
#include "levelpage/tutorial.h"
#include "levels/campaign.h"
#include "levels/texts.h"
#include "platform/log.h"

namespace qh::levelpage {

using presentation::FieldBool;
using presentation::FieldFloat;
using presentation::FieldObject;
using presentation::FindComponent;
using presentation::TemplateComponentType;
using story::LevelID;
using story::StoryConfig;

namespace {
constexpr const char* kPageTemplate = "scenes/level_page";
constexpr const char* kFrameContainerTemplate = "scenes/frame_container";
constexpr const char* kToolHolderTemplate = "scenes/tool_holder";
constexpr const char* kGoalPanelTemplate = "scenes/goal_panel";
// Separates neighbouring cells both across and down, so it enters the total width and height once
// less than the number of columns or rows.
constexpr float kCellGap = 0.02f;
constexpr float kPointingHandFPS = 6;
}  // namespace

// ---- Scene parts ----------------------------------------------------------------------------------

ObjectWatch::ObjectWatch(SceneObject& object) : object_(&object) {
  // The token dies with the object and tells every watch.
  struct Token : platform::Component {
    // Shared ownership lets the flag outlive the component: a watch can still read it after the
    // object and this token are gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~Token() override { *alive = false; }
  };
  // Each watch adds a token of its own to the object and keeps a share in that token's flag, so no
  // watch has to be unregistered.
  alive_ = object.AddComponent<Token>().alive;
}

// Never yields null. When the component is absent or its field leads to no object, an empty child
// named after the field, such as "(no border)", stands in, so callers can use the result
// unchecked. With sprite set, the part is also certain to have a sprite, which later code
// dereferences directly.
SceneObject& BindPart(SceneObject& owner, const presentation::TemplateComponent* component, const char* field,
                      bool sprite) {
  SceneObject* part = component ? FieldObject(owner, *component, field) : nullptr;
  if (!part) part = &owner.AddChild(std::string("(no ") + field + ")");
  if (sprite && !part->sprite) part->AddSprite();
  return *part;
}

SettingContent SettingContent::Bind(SceneObject& root) {
  SettingContent s;
  s.root = &root;
  const auto* c = FindComponent(root, TemplateComponentType::SettingContent);
  s.background = &BindPart(root, c, "background", true);
  s.balloonFrame = &BindPart(root, c, "balloonFrame", true);
  s.trumpets = &BindPart(root, c, "trumpets", true);
  s.balloonText = &BindPart(root, c, "balloonText", false);
  // BindPart guarantees only sprites, so a text part gets its text component here, and the code
  // that writes captions can skip the check.
  if (!s.balloonText->text) s.balloonText->AddText();
  return s;
}

FrameContainer FrameContainer::Bind(SceneObject& root) {
  FrameContainer f;
  f.root = &root;
  const auto* c = FindComponent(root, TemplateComponentType::FrameContainer);
  f.border = &BindPart(root, c, "border", true);
  f.grabIcon = &BindPart(root, c, "grabIcon", true);
  f.shadow = &BindPart(root, c, "shadow", true);
  f.hint = &BindPart(root, c, "hint", true);
  f.background = &BindPart(root, c, "background", false);
  f.foreground = &BindPart(root, c, "foreground", false);
  f.backgroundBorder = &BindPart(root, c, "backgroundBorder", true);
  f.backgroundBackground = &BindPart(root, c, "backgroundBackground", true);
  // A mask that came with the template is kept; otherwise an empty rectangle makes sure root.mask
  // holds a value.
  if (!root.mask) root.mask = util::Rect{};
  return f;
}

MessageBox MessageBox::Bind(SceneObject& root, TemplateComponentType type) {
  MessageBox m;
  m.root = &root;
  const auto* c = FindComponent(root, type);
  // The two kinds of box share this binding but name their frame field differently in their
  // components: "box" for the help box, "frame" for the other.
  m.frame = &BindPart(root, c, type == TemplateComponentType::HelpBox ? "box" : "frame", true);
  m.text = &BindPart(root, c, "text", false);
  if (!m.text->text) m.text->AddText();
  return m;
}

// Creates the sprite before calling Reset, which then switches it off, so a fresh tool carries
// nothing and shows nothing until something is picked up. The container gets its own sorting group
// on the layer given.
void DraggedTool::Initialize(SceneObject& parent, int draggedActorsLayer) {
  bodyContainer = &parent.AddChild("DraggedToolContainer");
  bodyContainer->sortingGroup = platform::SortingGroup{draggedActorsLayer, 0};
  bodySprite = &bodyContainer->AddChild("DraggedTool");
  bodySprite->AddSprite().sortingLayer = draggedActorsLayer;
  Reset();
}

// Returns to the state where nothing is being dragged. The container and sprite objects are kept
// for the next drag and only hidden, whereas the frame container belongs to a single drag and is
// destroyed. The null checks let this run before Initialize has made the sprite.
void DraggedTool::Reset() {
  setting = Setting::Empty;
  actorId = ActorId::None;
  frameDragIndex = -1;
  frameDragCandidateIndex = -1;
  actorSource.Reset();
  grabOffset = {};
  if (bodySprite) bodySprite->sprite->enabled = false;
  if (bodyFrameContainer) bodyFrameContainer->Destroy();
  bodyFrameContainer = nullptr;
}

// ---- Geometry -------------------------------------------------------------------------------------

std::string SettingIdSuffix(int frameCount, bool isWide) {
  // Up to three frames share the one-row art and larger counts the two-row art: 2 frames on a wide
  // screen give "wide3", 5 frames on a narrow one give "ipad6".
  return std::string(isWide ? "wide" : "ipad") + (frameCount < 4 ? "3" : "6");
}

// Unlike SettingIdSuffix, this keeps one and two frames apart from three: 2 frames on a wide
// screen give "ingame_background_wide2", 3 give "ingame_background_wide3".
std::string BackgroundId(int frameCount, bool isWide) {
  return std::string("ingame_background_") + (isWide ? "wide" : "ipad") +
         (frameCount < 3 ? "2" : frameCount == 3 ? "3" : "6");
}

// Works out the cells row by row from the top left, centred on the given point. From four frames
// up the grid is always three by two, so a level with 4 frames still gets six cells, and
// frames.size() must not be taken for the level's frame count.
FrameLayout MakeFrameLayout(int frameCount, bool isWide, util::Vector2 cell, Vector3 centre) {
  FrameLayout l;
  l.isWide = isWide;
  l.settingIdSuffix = SettingIdSuffix(frameCount, isWide);
  l.backgroundId = BackgroundId(frameCount, isWide);
  l.framesToolboxSeparatorY = frameCount < 4 ? -0.32f : -0.55f;
  const int cols = frameCount < 4 ? frameCount : 3, rows = frameCount < 4 ? 1 : 2;
  const float w = cell.x, h = cell.y;
  // With three cells 0.5 wide the row measures 3 * 0.5 + 2 * 0.02 = 1.54. Centred on x = 0 it
  // starts at -0.77, and the cell middles fall at -0.52, 0 and 0.52.
  const float width = static_cast<float>(cols) * w + static_cast<float>(cols - 1) * kCellGap;
  const float height = static_cast<float>(rows) * h + static_cast<float>(rows - 1) * kCellGap;
  const float left = centre.x - width / 2, top = centre.y + height / 2;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const Vector3 mid{left + w / 2 + static_cast<float>(c) * (w + kCellGap),
                        top - h / 2 - static_cast<float>(r) * (h + kCellGap), 0};
      l.frames.push_back({{mid.x - w / 2, mid.y - h / 2, 0}, {mid.x + w / 2, mid.y + h / 2, 0}});
    }
  return l;
}

// Spreads the items in one row around anchorX and returns a slot for each, in item order. The
// first settingItems entries must be the settings, since the slightly wider gap goes after that
// many. The grab rectangles reach half a separation beyond the icon on both sides, so neighbours
// within a group touch and leave no dead strip between them.
std::vector<ToolboxSlot> LayOutToolbox(int items, int settingItems, float anchorX, float g, float separation,
                                       float bottom, float top) {
  std::vector<ToolboxSlot> out;
  const float f = g / 2, w = separation, n = static_cast<float>(items);
  // Finds the middle of the first icon. For 3 items, 1 of them a setting, with g = 0.2, separation
  // 0.1 and the anchor at 0, the row is 0.01 + 0.6 + 0.2 = 0.81 wide, so x starts at -0.405 + 0.1
  // = -0.305. The next middles are 0.005 and 0.305, after the extra 0.01 behind the setting.
  float x = anchorX - (0.1f * w + g * n + w * (n - 1)) / 2 + f;
  for (int k = 0; k < items; ++k) {
    out.push_back({x, {x - f - w / 2, bottom, g + w, top - bottom}});
    x += g + w;
    if (k + 1 == settingItems) x += 0.1f * w;
  }
  return out;
}

// ---- The page -------------------------------------------------------------------------------------

LevelPage::LevelPage(SceneObject& root, shell::BookServices& services, LevelPageHost& host, LevelID id)
    : services_(services), host_(host), pictureSource_(services.pictures) {
  pageObject_ = Instantiate(kPageTemplate, root);
  if (!pageObject_) pageObject_ = &root.AddChild("LevelPage (no template)");
  BindPage();
  // Needs the parts bound just before. If the id is unknown, curlevel_ stays null, which is why
  // several methods below test it first.
  LoadLevel(id, host_.ArrangementToShow(id));
}

LevelPage::~LevelPage() {
  // Routines are stopped before the objects go, so none of them can take another step on a page
  // that is being torn down.
  for (const auto& h : secretPanelRoutines_) services_.routines.Stop(h);
  // The page's objects go first, while the state they point into still exists.
  if (pageObject_ && pageObject_->Parent()) pageObject_->Destroy();
  pageObject_ = nullptr;
}

// Yields null when the template is not found, and the callers then add a bare child instead.
// Sprite ids inside the template are resolved through this page's own Sprite method.
SceneObject* LevelPage::Instantiate(const std::string& path, SceneObject& parent) {
  const presentation::SceneTemplate* scene = services_.templates.Get(path);
  if (!scene) return nullptr;
  return &presentation::Instantiate(*scene, parent, [this](const std::string& id) { return Sprite(id); });
}

void LevelPage::BindPage() {
  SceneObject& page = *pageObject_;
  const auto* c = FindComponent(page, TemplateComponentType::LevelPage);
  auto part = [&](const char* field, bool sprite = false) { return &BindPart(page, c, field, sprite); };
  framesPanel_ = part("framesPanel");
  background_ = part("background", true);
  multititleRoot3frames_ = part("multititleRoot3frames");
  multititleRoot6frames_ = part("multititleRoot6frames");
  toolsPanel3frames_ = part("toolsPanel3frames");
  toolsPanel6frames_ = part("toolsPanel6frames");
  leftToolboxEnder_ = part("leftToolboxEnder", true);
  rightToolboxEnder_ = part("rightToolboxEnder", true);
  specialTitlePanel_ = part("specialTitlePanel");
  // The text is looked up through the title panel's own component, not the page's, so the panel
  // has to be bound first.
  specialTitle_.emplace(*specialTitlePanel_,
                        BindPart(*specialTitlePanel_,
                                 FindComponent(*specialTitlePanel_, TemplateComponentType::SpecialTitlePanel), "text", false),
                        services_);
  messageBox_ = MessageBox::Bind(*part("messageBox"), TemplateComponentType::MessageBox);
  helpBox_ = MessageBox::Bind(*part("helpBox"), TemplateComponentType::HelpBox);
  secretGoalsPanel_.Bind(*part("secretGoalsPanel"));
  tutorials_.container = part("tutorialContainer");
  tutorials_.first = part("tutorialFirst");
  tutorials_.notAllFrames3 = part("tutorialNotAllFrames3");
  tutorials_.notAllFrames6 = part("tutorialNotAllFrames6");
  tutorials_.manySolutions = part("tutorialManySolutions");
  tutorials_.levelIndependent = part("tutorialLevelIndependent");
  tutorials_.timMurderer = part("tutorialTimMurderer");
  tutorials_.rightClickToErase = part("tutorialRightClickToErase");
  tutorials_.dragSettings = part("tutorialDragSettings");
  tutorials_.finishedLevelArrow = part("tutorialFinishedLevelArrow");
  if (c) {
    supportsFrameDragging = FieldBool(*c, "supportsFrameDragging", supportsFrameDragging);
    thereIsSomeNonEmptySetting = FieldBool(*c, "thereIsSomeNonEmptySetting", thereIsSomeNonEmptySetting);
    const float w = FieldFloat(*c, "validFrameDragAreaWidth", validFrameDragArea_.width);
    const float h = FieldFloat(*c, "validFrameDragAreaHeight", validFrameDragArea_.height);
    // The area is centred on the origin: a width of 2 and a height of 1 become {-1, -0.5, 2, 1}. A
    // field missing from the component falls back to the current size.
    validFrameDragArea_ = {-w / 2, -h / 2, w, h};
  }
  floating_ = &page.AddChild("FloatingAnimations");
  ShowHintsIn(*tutorials_.container, services_.language);
}

// An unknown id leaves the current level untouched, apart from closing both boxes and logging an
// error.
void LevelPage::LoadLevel(LevelID id, const StoryConfig& config) {
  const levels::LevelSpec* spec = levels::Campaign::Find(id);
  if (!spec) {
    messageBox_.root->SetActive(false);
    helpBox_.root->SetActive(false);
    platform::LogError("LoadLevel: no level " + util::EnumName(id) + "; the page stays as it was");
    return;
  }
  LoadLevel(*spec, config);
}

void LevelPage::LoadLevel(const levels::LevelSpec& levelSpec, const StoryConfig& config) {
  messageBox_.root->SetActive(false);
  helpBox_.root->SetActive(false);
  dossier_ = {};
  const levels::LevelSpec* spec = &levelSpec;
  // What the old level built goes with it (the goal rows and holders live under the page).
  if (curlevel_) {
    LevelState& old = *curlevel_;
    for (GoalPanel& g : old.mainGoalPanels) g.root->Destroy();
    for (GoalPanel& g : old.secretGoalPanels) g.root->Destroy();
    // These animations may already have been destroyed on their own, so they are reached through a
    // watch, which gives null for a dead object.
    for (const ObjectWatch& w : old.floatingAnimations)
      if (SceneObject* o = w.Get()) o->Destroy();
    for (ToolHolder& t : old.toolHolders) t.root->Destroy();
    for (FrameInfo& f : old.frames) f.root.root->Destroy();
    old.actorHolders.clear();
    if (old.draggedTool.bodyContainer) old.draggedTool.bodyContainer->Destroy();
  }
  secretGoalsPanel_.sixFrames = spec->frames > 3;
  const bool isWide = host_.Metrics().isWide;
  const std::string suffix = SettingIdSuffix(spec->frames, isWide);
  auto placeholder = Sprite("set_placeholder_" + suffix);
  // The size of the placeholder picture decides the cell size, and with it the whole frame grid.
  // Without the picture, 0.5 by 0.4 is used.
  const util::Vector2 cell = placeholder ? placeholder->Size() : util::Vector2{0.5f, 0.4f};
  FrameLayout layout = MakeFrameLayout(spec->frames, isWide, cell, framesPanel_->WorldPosition());
  layout.settingPlaceholder = placeholder;
  layout.shadowSprite = Sprite("framecontainer_shadow_" + suffix);
  layout.toolboxAnchor = spec->frames < 4 ? toolsPanel3frames_ : toolsPanel6frames_;

  auto level = std::make_unique<LevelState>();
  // The copy has to come before the assignment to curlevel_ below, which frees the old LevelState
  // that levelSpec may refer into.
  level->spec = *spec;
  level->layout = std::move(layout);
  curlevel_ = std::move(level);
  LevelState& L = *curlevel_;
  spec = &L.spec;  // the level given may have been the old level's own record
  L.draggedTool.Initialize(*pageObject_, services_.zLayer.DraggedActors);
  // Sized by the level's own frame count, so the frame loop below can index it directly even where
  // the layout has more cells.
  L.frames.resize(static_cast<std::size_t>(spec->frames));
  background_->sprite->sprite = Sprite(L.layout.backgroundId);

  secretGoalsPanel_.HideImmediately();
  // Can only run once curlevel_ is the new level, because IsSecretPanelEnabled reads the secrets
  // and id from there.
  SetUpTutorials(L);

  // Goals.
  const levels::LevelSpec& S = L.spec;
  SceneObject* mainRoot = S.frames < 4 ? multititleRoot3frames_ : multititleRoot6frames_;
  for (const levels::LevelGoalSpec& goal : S.goals) {
    SceneObject* o = Instantiate(kGoalPanelTemplate, *mainRoot);
    if (!o) o = &mainRoot->AddChild("goal");
    o->name = "GoalMain_" + goal.id;
    GoalPanel p = GoalPanel::Bind(*o);
    p.goalId = goal.id;
    p.text->text->text = levels::Texts::GoalDescription(goal, services_.language);
    L.mainGoalPanels.push_back(p);
  }
  // One-row and two-row levels have separate scale settings, for the main goals here and for the
  // secret ones below.
  FitGoals(L.mainGoalPanels, S.frames < 4 ? services_.vars.mainGoalScale3 : services_.vars.mainGoalScale6);
  for (const levels::LevelGoalSpec& goal : S.secrets) {
    SceneObject* o = Instantiate(kGoalPanelTemplate, *secretGoalsPanel_.goalPlacement);
    if (!o) o = &secretGoalsPanel_.goalPlacement->AddChild("goal");
    o->name = "GoalSecret_" + goal.id;
    o->sortingGroup = platform::SortingGroup{services_.zLayer.SecretGoalsHUD, 0};
    GoalPanel p = GoalPanel::Bind(*o);
    p.goalId = goal.id;
    p.text->text->text = levels::Texts::GoalDescription(goal, services_.language);
    L.secretGoalPanels.push_back(p);
  }
  FitGoals(L.secretGoalPanels, S.frames < 4 ? services_.vars.secretGoalScale3 : services_.vars.secretGoalScale6);
  UpdateMainGoals(L, false);
  UpdateSecretGoals(L, false);
  Bounds secretBounds{};
  for (const GoalPanel& g : L.secretGoalPanels) secretBounds.Encapsulate(g.GetBounds());
  // Only a level with secret goals shows the panel and its end decorations.
  if (!L.secretGoalPanels.empty()) secretGoalsPanel_.ConfigureStoppers(secretBounds, Sprite("secret_decorator_left"));

  // Frames.
  for (int i = 0; i < S.frames; ++i) {
    FrameInfo& f = L.frames[static_cast<std::size_t>(i)];
    SceneObject* o = Instantiate(kFrameContainerTemplate, *framesPanel_);
    if (!o) o = &framesPanel_->AddChild("FrameContainer");
    f.root = FrameContainer::Bind(*o);
    // Picture names count frames from 1 while the index counts from 0: index 0 with the suffix
    // "wide3" gives "frame_1_wide3".
    f.root.backgroundBorder->sprite->sprite = Sprite("frame_" + std::to_string(i + 1) + "_" + L.layout.settingIdSuffix);
    f.root.backgroundBackground->sprite->sprite = Sprite("set_empty_" + L.layout.settingIdSuffix);
    f.root.grabIcon->sprite->sprite = Sprite("grip_icon");
    if (host_.TunedForVideoRecording()) f.root.grabIcon->sprite->enabled = false;
    // The first page's pointing hand taps towards the slot it shows (when it shows).
    animation::QuillhavenAnimations::SetFrameAnimation(services_.animations, *f.root.hint, "tutorial_hand_pointing",
                                                       animation::AnimationBehavior::Loop, kPointingHandFPS);
  }
  BuildToolbox(L);

  // Sanitizing checks the arrangement against the level's spec, so the spec must already be in
  // place. The story is then computed at once, with one false entry per frame in the vector.
  LoadStoryConfiguration(L, config);
  RecomputeStory(L, story::Actor{}, -1, std::vector<bool>(static_cast<std::size_t>(S.frames), false), false, false);
  // LoadStoryConfiguration raised this flag, but the call just above has already done the work, so
  // it is lowered to avoid a second computation.
  L.mustRecomputeStory = false;
  // The panel opens by itself only for a player who has solved some secret level before, or the
  // secrets of this one.
  if (IsSecretPanelEnabled() && (host_.HasEverSolvedASecretLevel() || host_.IsLevelSolvedSecrets(S.id)))
    secretGoalsPanel_.ShowImmediately();
}

void LevelPage::SetUpTutorials(const LevelState& level) {
  const story::TutorialType t = level.spec.tutorial;
  using story::TutorialType;
  // The hints and the secret panel exclude each other: where the panel is available the whole
  // container is off, whatever is switched on inside it below.
  tutorials_.container->SetActive(!IsSecretPanelEnabled());
  tutorials_.container->localScale = background_->localScale;
  // This hint goes away once the level's main goals are solved, whereas the others chosen by type
  // do not look at progress.
  tutorials_.first->SetActive(t == TutorialType::FirstLevel && !host_.IsLevelSolvedMainGoals(level.spec.id));
  tutorials_.levelIndependent->SetActive(t == TutorialType::IndependentLevel);
  tutorials_.manySolutions->SetActive(t == TutorialType::ManySolutions);
  tutorials_.timMurderer->SetActive(t == TutorialType::TimMurderer);
  tutorials_.notAllFrames3->SetActive(t == TutorialType::FewerFrames && level.spec.frames < 4);
  tutorials_.notAllFrames6->SetActive(t == TutorialType::FewerFrames && level.spec.frames > 3);
  tutorials_.dragSettings->SetActive(t == TutorialType::DragSettings);
  tutorials_.rightClickToErase->SetActive(false);
  tutorials_.finishedLevelArrow->SetActive(false);
  animation::QuillhavenAnimations::SetScaleBounceAnimation(services_.animations, *tutorials_.finishedLevelArrow, 1.1f,
                                                           1, {1, 1, 0});
}

// Fills level.toolbox with the items, works out a position and a grab rectangle for each, then
// creates the holders. The three lists run in parallel by index. The editor level differs
// throughout: a grid instead of a centred row, half-size holders and no visible labels.
void LevelPage::BuildToolbox(LevelState& level) {
  const levels::LevelSpec& S = level.spec;
  const bool editor = S.id == LevelID::Editor_Level;
  // Two passes put the settings before the actors while keeping the spec's order within each
  // group. LayOutToolbox relies on this for its gap.
  for (const levels::ToolSpec& t : S.toolbox)
    if (t.IsSetting())
      level.toolbox.push_back({t, levels::Texts::SettingLabel(t.setting, services_.language, host_.TunedForVideoRecording()).value_or(""),
                               presentation::Animations::GetSettingToolIcon(t.setting)});
  for (const levels::ToolSpec& t : S.toolbox)
    if (t.IsActor())
      level.toolbox.push_back({t, levels::Texts::DefaultCharacterName(t.actorid, services_.language, host_.TunedForVideoRecording()),
                               presentation::Animations::GetActorToolIcon(t.actorid, pictureSource_)});
  const int n = static_cast<int>(level.toolbox.size());
  const int settings = static_cast<int>(std::count_if(level.toolbox.begin(), level.toolbox.end(),
                                                      [](const ToolboxItem& i) { return i.spec.IsSetting(); }));
  SceneObject& anchor = *level.layout.toolboxAnchor;
  const auto reference = Sprite("toolbox_adam_regular");
  const util::Vector2 refSize = reference ? reference->Size() : util::Vector2{0.2f, 0.25f};
  const util::Rect& scene = host_.Metrics().scene2d;
  std::vector<Vector3> positions;
  std::vector<util::Rect> rects;
  if (!editor) {
    const float bottomOfFrames = level.layout.frames.empty() ? anchor.WorldPosition().y : level.layout.frames.back().min.y;
    // Each grab area runs from the bottom edge of the scene up to the lower edge of the last
    // frame, so a press well above or below an icon still takes it. The separation follows the
    // anchor's scale.
    const auto slots = LayOutToolbox(n, settings, anchor.WorldPosition().x, refSize.x,
                                     services_.vars.toolboxSeparationWidth * anchor.localScale.x, scene.y, bottomOfFrames);
    for (const ToolboxSlot& s : slots) {
      positions.push_back({s.x, anchor.WorldPosition().y, 0});
      rects.push_back(s.grabRect);
    }
  } else {
    // Half-size icons in a grid under the frames.
    const float g = 0.5f * refSize.x, H = 0.5f * refSize.y;
    const float left = scene.x + 0.05f, right = scene.xMax() - 0.05f, top = level.layout.framesToolboxSeparatorY - 0.03f;
    float x = left + g / 2, y = top - H;
    // A holder is created only to measure how far its body sits from its root, then destroyed. The
    // offset is halved below because editor holders are drawn at half scale.
    SceneObject* probe = Instantiate(kToolHolderTemplate, *floating_);
    const float bodyOffset = probe && probe->Find("body") ? probe->Find("body")->localPosition.y : 0;
    if (probe) probe->Destroy();
    for (int k = 0; k < n; ++k) {
      positions.push_back({x, y, 0});
      rects.push_back({x - g / 2, y + 0.5f * bodyOffset - H / 2, g, H});
      x += 0.005f + g;
      // Starts a new row when the next icon would reach the right edge. With icons 0.1 wide and a
      // scene from -1 to 1, the limits are -0.95 and 0.95 and the middles start at -0.9 in steps
      // of 0.105. The 18th icon ends at 0.935 and fits; a 19th would end at 1.04, so it moves
      // down.
      if (x + g / 2 >= right) {
        x = left + g / 2;
        y -= H + 0.03f;
      }
    }
  }
  for (int k = 0; k < n; ++k) {
    const ToolboxItem& item = level.toolbox[static_cast<std::size_t>(k)];
    SceneObject* o = Instantiate(kToolHolderTemplate, anchor);
    if (!o) o = &anchor.AddChild("tool");
    // The positions are in world space although the holder hangs under the anchor, so they are set
    // as such and not as local offsets.
    o->SetWorldPosition(positions[static_cast<std::size_t>(k)]);
    ToolHolder h;
    h.spec = item.spec;
    h.root = o;
    const auto* c = FindComponent(*o, TemplateComponentType::ToolHolder);
    h.body = &BindPart(*o, c, "body", true);
    h.label = &BindPart(*o, c, "label", false);
    if (!h.label->text) h.label->AddText();
    h.grabRect = rects[static_cast<std::size_t>(k)];
    o->name = "tool_" + item.label;
    h.label->text->text = editor ? "" : item.label;
    const float s = editor ? 0.5f : 1.0f;
    o->localScale = {s, s, 1};
    const auto frames = services_.pictures.GetFrames(item.iconId);
    // An icon without pictures leaves the body with whatever sprite it was bound with.
    if (!frames->empty()) h.body->sprite->sprite = frames->front().sprite;
    h.body->sprite->material.name = "materialTool";
    presentation::SetUniversalShaderVariables(*h.body->sprite, services_.pictures.defaultPixelsPerUnit);
    h.body->sprite->material.SetFloat("_IsDraggedTool", 0);
    level.toolHolders.push_back(h);
  }
  if (!level.toolHolders.empty()) {
    const util::Rect& first = level.toolHolders.front().grabRect;
    // The cap sits 0.09 outside the first grab area and 0.05 above its middle: an area starting at
    // x = -0.455 puts it at -0.545.
    leftToolboxEnder_->SetWorldPosition({first.x - 0.09f, first.center().y + 0.05f, 0});
    // With a single item the right cap keeps its place in the template.
    if (level.toolHolders.size() > 1) {
      const util::Rect& last = level.toolHolders.back().grabRect;
      rightToolboxEnder_->SetWorldPosition({last.xMax() + 0.09f, last.center().y + 0.05f, 0});
    }
  }
}

// Starts from a fresh config, so nothing of the previous arrangement lingers, and sanitizes the
// level's own copy, leaving the caller's as it was. It only asks for a recompute; the story stays
// old until one runs.
void LevelPage::LoadStoryConfiguration(LevelState& level, const StoryConfig& config) {
  level.config = StoryConfig{};
  level.config.CopyFrom(config);
  level.config.Sanitize(&level.spec);
  level.mustRecomputeStory = true;
}

// ---- Queries and mutators ---------------------------------------------------------------------------

void LevelPage::AddPlacedActor(LevelState& level, ActorId id, int frame, int anchor) {
  std::erase_if(level.config.placedChars,
                [&](const story::Actor& a) { return a.frame == frame && (a.anchor == anchor || a.id == id); });
  level.config.placedChars.push_back({id, frame, anchor, false});
}

// Tells whether anything was actually removed, so a caller can see when the arrangement stayed the
// same.
bool LevelPage::RemovePlacedActor(LevelState& level, ActorId id, int frame) {
  return std::erase_if(level.config.placedChars,
                       [&](const story::Actor& a) { return a.id == id && a.frame == frame; }) > 0;
}

// Searches the computed story, not the config, so an actor just placed is found only after a
// recompute. The pointer leads into the story's own list and must not be kept beyond it.
const story::Actor* LevelPage::FindActor(const LevelState& level, int frame, ActorId id) {
  if (!level.story) return nullptr;
  for (const story::Actor& a : level.story->actors)
    if (a.id == id && a.frame == frame) return &a;
  return nullptr;
}

ActorHolder* LevelPage::FindActorHolder(LevelState& level, int frame, ActorId id) {
  for (ActorHolder* h : level.actorHolders)
    if (h->place.frame == frame && h->place.id == id) return h;
  return nullptr;
}

// A missing story or an index out of range counts as empty, so callers may ask without checking
// first.
bool LevelPage::IsEmpty(const LevelState& level, int frame) {
  if (!level.story || frame < 0 || frame >= level.story->FrameCount()) return true;
  return level.story->settings[static_cast<std::size_t>(frame)] == Setting::Empty;
}

// Settings count as fixed when the toolbox offers none to place; an empty toolbox therefore gives
// true.
bool LevelPage::HasFixedSettings(const LevelState& level) {
  return std::none_of(level.spec.toolbox.begin(), level.spec.toolbox.end(),
                      [](const levels::ToolSpec& t) { return t.IsSetting(); });
}

// Frames can be moved only where settings can be placed, and normally from three frames up. The
// host can lift the limit on the count but not the first condition.
bool LevelPage::HasMovableFrames(const LevelState& level) const {
  return !HasFixedSettings(level) && (host_.AllowFrameDraggingEverywhere() || level.spec.frames > 2);
}

// Judges the level in curlevel_, so during a load it must be called after that has been replaced.
// The level must have secrets, and the host must agree on both the page and the level.
bool LevelPage::IsSecretPanelEnabled() const {
  if (!curlevel_) return false;
  return host_.CurrentPageIsWherePlayerIsAt() && host_.IsJesterEnabledForLevel(curlevel_->spec.id) &&
         !curlevel_->spec.secrets.empty();
}

// Does no range check: the index must lie within the layout's cells.
Bounds LevelPage::FrameBounds(const LevelState& level, int frame) {
  return level.layout.frames[static_cast<std::size_t>(frame)];
}

// The grip is the top left corner of the cell, 0.15 wide and 0.18 high. For a cell from (-0.25,
// -0.2) to (0.25, 0.2) it spans x from -0.25 to -0.1 and y from 0.02 to 0.2.
Bounds LevelPage::FrameGripBounds(const LevelState& level, int frame) {
  const Bounds cell = FrameBounds(level, frame);
  return {{cell.min.x, cell.max.y - 0.18f, 0}, {cell.min.x + 0.15f, cell.max.y, 0}};
}

// The pointer holds the frame by its top left corner, where the grip is. Cells are equal in size,
// so the first one serves for any frame: with 0.5 by 0.4 cells and the mouse at (0.1, 0.3), the
// result spans x from 0.1 to 0.6 and y from -0.1 to 0.3.
Bounds LevelPage::DraggedFrameBounds(const LevelState& level, const QuillhavenInput& input) {
  const Vector3 size = level.layout.frames.front().size();
  const Vector3 p = input.mouse2d;
  return {{p.x, p.y - size.y, 0}, {p.x + size.x, p.y, 0}};
}

// The holder's position is the bottom middle of the area, which extends 0.175 to either side and
// 0.43 upwards.
Bounds LevelPage::GetActorHolderClickableBounds(const ActorHolder& holder) {
  const Vector3 p = holder.Object()->WorldPosition();
  return {{p.x - 0.175f, p.y, 0}, {p.x + 0.175f, p.y + 0.43f, 0}};
}

// Only raises flags; the story is not recomputed within this call.
void LevelPage::OnSignalShowAllAnimations() {
  if (!curlevel_) return;
  curlevel_->mustRecomputeStory = true;
  curlevel_->recomputeStoryWithAllAnimations = true;
}

// ---- Floating message -------------------------------------------------------------------------------

void LevelPage::StartMessageFloating(const std::string& text, Vector3 p) {
  if (!curlevel_) return;
  messageBox_.text->text->text = text;
  FitBoxToText(messageBox_);
  messageBox_.root->SetActive(true);
  messageBox_.root->SetWorldPosition(p);
  if (const auto b = messageBox_.frame->SpriteBounds())
    messageBox_.root->SetWorldPosition(p + ShiftInside(*b, host_.Metrics().scene2d));
  curlevel_->tutorialBoxTimer = 2;
  curlevel_->tutorialBoxJustStarted = true;
}

// Puts the message at the top middle of the frame, just under its upper edge. A level must be
// loaded and the index must be valid, as the cell is read first.
void LevelPage::StartMessageFrame(const std::string& text, int frame) {
  const Bounds cell = FrameBounds(*curlevel_, frame);
  StartMessageFloating(text, {cell.center().x, cell.max.y - 0.01f, cell.center().z});
}

// While tutorialBoxJustStarted is set the request is ignored, so a stop arriving right after the
// start leaves the message open.
void LevelPage::StopMessageFloating() {
  if (!curlevel_ || curlevel_->tutorialBoxJustStarted) return;
  messageBox_.root->SetActive(false);
  curlevel_->tutorialBoxTimer = 0;
}

// ---- Layout report ------------------------------------------------------------------------------------

std::vector<LayoutPoint> LevelPage::LayoutPoints() const {
  std::vector<LayoutPoint> out;
  if (!curlevel_) return out;
  const LevelState& L = *curlevel_;
  // Runs over the level's frame count, not the layout's cells, so the spare cells of a level with
  // 4 or 5 frames are not reported.
  for (int i = 0; i < L.spec.frames; ++i) {
    const std::string f = "frame" + std::to_string(i);
    out.push_back({f, FrameBounds(L, i).center()});
    out.push_back({f + ".grip", FrameGripBounds(L, i).center()});
    const auto& anchors = L.frames[static_cast<std::size_t>(i)].anchors;
    for (std::size_t j = 0; j < anchors.size(); ++j) {
      const std::string a = f + ".anchor" + std::to_string(j);
      out.push_back({a, anchors[j]->WorldPosition()});
      // Where a press picks whoever stands there.
      out.push_back({a + ".pick", anchors[j]->WorldPosition() + Vector3{0, 0.2f, 0}});
    }
  }
  for (const ToolHolder& t : L.toolHolders) {
    const std::string name = t.spec.IsActor() ? util::EnumName(t.spec.actorid) : util::EnumName(t.spec.setting);
    const auto b = t.body->SpriteBounds();
    // The middle of the visible icon is preferred; the holder's root serves when the body has no
    // sprite bounds.
    out.push_back({"tool." + name, b ? b->center() : t.root->WorldPosition()});
  }
  for (const ActorHolder* h : L.actorHolders) {
    if (!story::IsCharacter(h->place.id)) continue;
    out.push_back({"actor" + std::to_string(h->place.frame) + "." + util::EnumName(h->place.id),
                   h->Object()->WorldPosition() + Vector3{0, 0.2f, 0}});
  }
  // What the page is teaching at the moment, while it shows.
  for (int i = 0; i < L.spec.frames; ++i) {
    const SceneObject& hint = *L.frames[static_cast<std::size_t>(i)].root.hint;
    // Both tests are needed: an active object may still have its sprite switched off, and then
    // nothing is seen.
    if (hint.ActiveInHierarchy() && hint.sprite->enabled)
      out.push_back({"frame" + std::to_string(i) + ".hint", hint.WorldPosition()});
  }
  // The middle of the box, where a press closes it.
  if (messageBox_.root->ActiveInHierarchy()) {
    const auto b = messageBox_.frame->SpriteBounds();
    out.push_back({"message", b ? b->center() : messageBox_.root->WorldPosition()});
  }
  if (helpBox_.root->ActiveInHierarchy()) out.push_back({"dossier", helpBox_.root->WorldPosition()});
  return out;
}

}  // namespace qh::levelpage
