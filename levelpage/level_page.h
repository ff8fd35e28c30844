// The page on which a level is played. It lays out the strip of frames, the toolbox and the
// goals from its scene templates, turns the pointer into changes of the player's arrangement
// (drags from the toolbox, between frames and out of them, whole frames by their grip, right
// clicks that erase), solves the story again after every change, rebuilds the frames and the
// actors from it, lights the goals' stars and keeps the progress.
//
// Every engine frame, Update runs the steps of kDriverSteps in order. A drop is answered in the
// frame it happens: the input step changes the arrangement, the recompute step solves and
// rebuilds, and the frame is drawn with the new story.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levelpage/level_page_host.h"
#include "levelpage/level_state.h"
#include "levelpage/message_box.h"
#include "levelpage/tutorial.h"
#include "levelpage/undo_history.h"
#include "levels/language.h"
#include "shell/book_services.h"
#include "shell/page.h"
#include "shell/special_title_panel.h"

namespace qh::levelpage {

using shell::QuillhavenInput;

// A page point worth knowing in window pixels (tests, scripts and designers lay input on them).
struct LayoutPoint {
  // "frame0", "frame0.grip", "frame1.anchor2" (the marker), "frame1.anchor2.pick" (above it, where
  // a press takes whoever stands there), "tool.Romeo", "tool.Marriage", "actor1.Juliet"
  std::string name;
  Vector3 page;
};

class LevelPage : public shell::Page {
 public:
  // Builds the page from its template under `root` and loads `id` with the arrangement the
  // host chooses for it.
  LevelPage(SceneObject& root, shell::BookServices& services, LevelPageHost& host, story::LevelID id);
  ~LevelPage() override;

  shell::PageKind Kind() const override { return shell::PageKind::Level; }
  void Update(const QuillhavenInput& input, float dt) override;
  void PrepareToLeave() override {}

  // ---- Loading ----
  void LoadLevel(story::LevelID id, const story::StoryConfig& config);
  // A level that need not be the campaign's (the render command's level with every tool).
  void LoadLevel(const levels::LevelSpec& spec, const story::StoryConfig& config);
  static void LoadStoryConfiguration(LevelState& level, const story::StoryConfig& config);

  // ---- The arrangement ----
  static void AddPlacedActor(LevelState& level, ActorId id, int frame, int anchor);
  static bool RemovePlacedActor(LevelState& level, ActorId id, int frame);
  static const story::Actor* FindActor(const LevelState& level, int frame, ActorId id);
  static ActorHolder* FindActorHolder(LevelState& level, int frame, ActorId id);
  static bool IsEmpty(const LevelState& level, int frame);
  static bool HasFixedSettings(const LevelState& level);
  bool HasMovableFrames(const LevelState& level) const;
  bool IsSecretPanelEnabled() const;
  static Bounds FrameBounds(const LevelState& level, int frame);
  static Bounds FrameGripBounds(const LevelState& level, int frame);
  static Bounds DraggedFrameBounds(const LevelState& level, const QuillhavenInput& input);
  static Bounds GetActorHolderClickableBounds(const ActorHolder& holder);
  void OnSignalShowAllAnimations();

  // ---- Input ----
  InputResult UpdateInput(LevelState& level, const QuillhavenInput& input);
  // Applies what UpdateInput found; false when the frame's work ends here (the editor key).
  bool ApplyInputResult(LevelState& level, const InputResult& result);

  // ---- Recomputation ----
  RecomputeStoryResult RecomputeStory(LevelState& level, const story::Actor& lastDroppedActor, int lastInteractiveFrame,
                                      const std::vector<bool>& changedSettings, bool playSoundsAndAnimations,
                                      bool animateEverythingPartyParty);
  void UpdateMainGoals(LevelState& level, bool playSoundsAndAnimations);
  void UpdateSecretGoals(LevelState& level, bool playSoundsAndAnimations);

  // ---- Floating message ----
  void StartMessageFloating(const std::string& text, Vector3 p);
  void StartMessageFrame(const std::string& text, int frame);
  void StopMessageFloating();

  // ---- Toolbox help (levelpage/tutorial.cpp) ----
  // The character's dossier in the help box, beside its toolbox card (hidden); nothing for a
  // character without one.
  void StartToolboxHelpForActor(LevelState& level, const ToolHolder& holder);
  // Once a frame: the help box shows the dossier of the toolbox character the pointer has
  // rested on, above its card; it hides when the pointer leaves or a drag starts.
  void UpdateDossierTooltip(LevelState& level, const QuillhavenInput& input, float dt);

  // ---- The driver ----
  // The steps of one engine frame, in order. Each reads and writes the frame's record.
  struct FrameWork {
    const QuillhavenInput* input = nullptr;
    float dt = 0;
    InputResult inputResult;
    RecomputeStoryResult recompute;
    bool ended = false;  // a step ended the frame's work (the editor key)
  };
  struct DriverStep {
    const char* name;
    void (LevelPage::*run)(FrameWork&);
  };
  static const std::vector<DriverStep>& DriverSteps();
  // Called with each step's name as it runs (tests follow the order; null: nothing).
  std::function<void(const char*)> onDriverStep;

  // ---- What tests and tools read ----
  LevelState* curlevel() { return curlevel_.get(); }
  const LevelState* curlevel() const { return curlevel_.get(); }
  std::vector<LayoutPoint> LayoutPoints() const;
  const SecretGoalsPanel& SecretPanel() const { return secretGoalsPanel_; }
  const MessageBox& Message() const { return messageBox_; }
  const MessageBox& Help() const { return helpBox_; }
  // What the input step of the last Update found.
  const InputResult& LastInput() const { return lastInput_; }
  const UndoHistory& History() const { return history_; }
  SceneObject& Root() const { return *pageObject_; }
  // The parent of the frame containers: the strip and everything drawn in its frames.
  SceneObject& FramesPanel() const { return *framesPanel_; }
  // Offers the ids in order to the sound manager; true when one of them will sound.
  bool EnqueueSound(const sound::SoundChoices& ids);
  void EnqueueSound(const std::string& id);
  // The frame's events and recomputation as sound requests, once per engine frame after the
  // recomputation (levelpage/sound_scheduling.h).
  void ScheduleSounds(LevelState& level, const std::vector<InputEvent>& events, const RecomputeStoryResult& result);
  // A pasted "LEVEL:ARRANGEMENT": loads it, or says why not (nothing changes then).
  struct PasteRefusal {
    levels::LocalText reason;
    std::string detail;  // the level named, after the reason
  };
  std::optional<PasteRefusal> PasteArrangement(const std::string& text);

  // Page options of the template.
  bool supportsFrameDragging = true;
  bool thereIsSomeNonEmptySetting = false;
  bool pickedFromToolbox = false;
  bool isAD = false;

 private:
  // Driver steps.
  void StepInput(FrameWork& w);
  void StepSecretPanel(FrameWork& w);
  void StepRecompute(FrameWork& w);
  void StepSounds(FrameWork& w);
  void StepAnimations(FrameWork& w);
  void StepArrows(FrameWork& w);
  void StepHudAndActors(FrameWork& w);
  void StepFirstLevel(FrameWork& w);
  void StepCopyPaste(FrameWork& w);
  void StepVideoKeys(FrameWork& w);

  // Loading helpers.
  void BindPage();
  void SetUpTutorials(const LevelState& level);
  void BuildToolbox(LevelState& level);
  SceneObject* Instantiate(const std::string& path, SceneObject& parent);
  std::shared_ptr<const platform::Sprite> Sprite(const std::string& id) const { return host_.GetSprite(id); }

  // Input helpers.
  void ConfigureDraggedToolBody(std::shared_ptr<const platform::Sprite> sprite, Vector3 localScale);
  SceneObject& CreateTemporaryAnimation(const SceneObject& master);
  void CreateDroppedOutToolAnimation(const SceneObject& renderer);
  void CreateEraseActorAnimation(FrameContainer& parentFrame, const SceneObject& actorSprite, const story::Actor& place);
  void StopAllEraseAnimations(LevelState& level, int frame);
  ObjectAnimation& StartAnimation(SceneObject& owner, float duration);
  void StartArrowAnimation(SceneObject& arrow);
  void StartToolGrabAnimation(SceneObject& object);
  void StartActorDropAnimation(SceneObject& object);
  void StepObjectAnimations(LevelState& level, float dt);
  void DropCharacter(LevelState& level, const QuillhavenInput& input, int hoveringFrame, InputResult& result);
  void ShakeToolboxSettings(LevelState& level);
  // Shows a step of the history; false when it opened another level (`level` is gone then).
  bool RestoreStep(LevelState& level, const std::optional<ArrangementStep>& step);
  void ShowRightClickHint(LevelState& level);

  // Recompute helpers.
  void UpdateActorAnimations(LevelState& level, float dt);
  presentation::ActorRendering Rendering(const LevelState& level) const;
  void ShowSpecialTitle(const std::string& text);

  shell::BookServices& services_;
  LevelPageHost& host_;
  presentation::LoaderPictures pictureSource_;
  SceneObject* pageObject_ = nullptr;  // the page template's instance
  std::unique_ptr<LevelState> curlevel_;
  float engineTime_ = 0;
  const QuillhavenInput* frameInput_ = nullptr;  // the input of the frame being run

  // Parts of the page template.
  SceneObject* framesPanel_ = nullptr;
  SceneObject* background_ = nullptr;
  SceneObject* multititleRoot3frames_ = nullptr;
  SceneObject* multititleRoot6frames_ = nullptr;
  SceneObject* toolsPanel3frames_ = nullptr;
  SceneObject* toolsPanel6frames_ = nullptr;
  SceneObject* leftToolboxEnder_ = nullptr;
  SceneObject* rightToolboxEnder_ = nullptr;
  SceneObject* floating_ = nullptr;  // parent of the short-lived animation objects
  util::Rect validFrameDragArea_{-1.692f, -1, 3.384f, 2};
  MessageBox messageBox_;
  MessageBox helpBox_;
  DossierTooltip dossier_;
  SecretGoalsPanel secretGoalsPanel_;
  SceneObject* specialTitlePanel_ = nullptr;
  std::optional<shell::SpecialTitlePanel> specialTitle_;  // the achievement banner on it
  struct Tutorials {
    SceneObject* container = nullptr;
    SceneObject* first = nullptr;
    SceneObject* notAllFrames3 = nullptr;
    SceneObject* notAllFrames6 = nullptr;
    SceneObject* manySolutions = nullptr;
    SceneObject* levelIndependent = nullptr;
    SceneObject* timMurderer = nullptr;
    SceneObject* rightClickToErase = nullptr;
    SceneObject* dragSettings = nullptr;
    SceneObject* finishedLevelArrow = nullptr;
  } tutorials_;
  std::vector<platform::RoutineHandle> secretPanelRoutines_;
  InputResult lastInput_;
  UndoHistory history_;
  // What an undo or redo of this frame changed, for the recomputation to animate.
  std::optional<ArrangementDifference> restored_;
};

}  // namespace qh::levelpage
