// The book's controller: the one long-lived object of the game, reachable as Quillhaven::game.
// It owns the book's state machine, the pointer cursor, the input snapshot with the ray into
// the book, the adaptive quality lowering, the savegame and settings, and the 3D set and
// cameras the pages are drawn through.
//
// Per engine frame the main loop calls Update (input, covers, page touching, states, keys,
// quality), resumes the routines, then LateUpdate (cursor placement) and Render.
//
// The page list, the cutscenes, the book's touch reactions, the bookmark, the sounds and the
// advertising hooks belong to parts still being written. The controller reaches them through
// the methods under "Seams" below; each says what it does until its part exists, and none
// pretends to be more.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/cameras.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/preferences.h"
#include "platform/routines.h"
#include "platform/scene.h"
#include "shell/book_set.h"
#include "shell/savegame.h"
#include "shell/settings.h"
#include "sound/sound_manager.h"
#include "story/vocabulary.h"
#include "util/enum.h"
#include "util/tweakable_variables.h"

namespace qh::shell {

using platform::RaycastHit;
using platform::SceneObject;
using util::Rect;
using util::Vector2;
using util::Vector3;

#define QH_GAME_STATES(X)                                                                     \
  X(Initialize) X(ClosedBook) X(OpeningBook) X(OpenOnPage) X(GoingFromLevelToIndex)           \
  X(GoingFromIndexToLevel) X(GoingFromIndexToIndex) X(EndOfDemo)
QH_ENUM(GameState, QH_GAME_STATES)

#define QH_CURSOR_TYPES(X) X(none) X(arrow) X(hand) X(grab) X(finger)
QH_ENUM(CursorType, QH_CURSOR_TYPES)

// One frame's input, fresh from every CollectInput.
struct QuillhavenInput {
  bool mousePressed = false;
  bool mouseJustPressed = false;
  bool rightMouseJustPressed = false;
  bool rightMousePressed = false;
  Vector3 mouse3d;  // the pointer at depth 4 in front of the 3D camera
  Vector3 mouse2d;  // the pointer on the page, page-scene units (valid when isMouseOverPage)
  bool pressedCopy = false;
  bool pressedPaste = false;
  bool hoveringOnBookmarkGoToMenu = false;
  bool hoveringOnBookmarkExitGame = false;
  bool isMouseOverPage = false;
  platform::Ray mouseRay;
  std::vector<RaycastHit> hitStuff;  // every collider the ray meets, nearest first
};

struct ScreenMetrics {
  Rect scene2d;               // the page scene, world units
  Vector2 renderTextureSize;  // pixels
  bool isWide = true;
};

// Watches the frame rate in half-second periods; 3 s under 90 % of the target is struggling.
class PerformanceMonitor {
 public:
  static constexpr float fpsMeasurePeriod = 0.5f;
  int m_FpsAccumulator = 0;
  float m_FpsNextPeriod = 0;
  int fps = 0;
  bool isStrugglingToKeepUp = false;
  float lastTimeItDidNotStruggle = 0;
  float timeAccumulator = 0;

  void Start();
  // `slowKey`: the developer key that pretends the frame rate collapsed.
  void Update(float deltaTime, int targetFrameRate, bool slowKey);
  void ResetStruggle();
  void OnApplicationPause(bool paused);
};

// What the program's options set beyond the scene.
struct QuillhavenOptions {
  std::filesystem::path dataDir;  // resolved already
  bool windowed = false;          // keep a window even when the settings ask for full screen
  int windowWidth = 1280;
  int windowHeight = 720;
};

class Quillhaven {
 public:
  static inline Quillhaven* game = nullptr;

  explicit Quillhaven(QuillhavenOptions options);
  ~Quillhaven();
  Quillhaven(const Quillhaven&) = delete;

  // ---- The scene's option flags ----
  bool bookStartsOpen = false;
  bool forceUnlockSecrets = false;
  bool forceAllMainGoalsSolved = false;
  bool forceAllSecretsSolved = false;
  bool showExpressionLabels = false;
  bool freePageFlipping = false;
  bool allowFrameDraggingEverywhere = false;
  bool tunedForVideoRecording = false;
  bool tunedForVideoRecordingFirstZoomFromBook = false;
  bool tunedForVideoRecordingAlreadyExitedALevel = false;
  bool showExtraVersionText = false;

  // ---- State ----
  GameState state = GameState::Initialize;
  ScreenMetrics screenMetrics;
  platform::Camera2D camera2d;
  platform::Camera3D camera3d;
  SceneObject* cameraController = nullptr;
  platform::Texture camera2DRenderTexture;
  platform::Texture stationaryPageTexture;
  util::TweakableVariables vars;
  CursorType cursorType = CursorType::none;
  std::shared_ptr<const platform::Sprite> cursorImage;
  Vector2 cursorPosition;  // window pixels
  PerformanceMonitor perf;
  bool perfAdaptivenessGaveUp = false;
  std::set<story::LevelID> solvedLevelsMainGoals;
  std::set<story::LevelID> solvedLevelsSecretGoals;
  SceneObject* pageMesh = nullptr;
  bool hasEverSeenAGhost = false;
  SceneObject* bookCoverLeft = nullptr;
  SceneObject* bookCoverRight = nullptr;
  float bookOpenAngle = 0;
  float bookOpenDefaultAngle = 9;
  float flappingSpeed = 1;
  float flappingIntensity = 1;
  float flappingTimer = 0;

  Savegame savegame;
  SettingsData settings;
  std::filesystem::path settingsPath;
  std::unique_ptr<platform::Preferences> prefs;
  platform::RoutineRunner routines;
  std::unique_ptr<sound::SoundManager> sound;  // made at the end of Start

  // The two scenes: the 3D book on the table, and the 2D page drawn into camera2DRenderTexture.
  SceneObject scene3d{"book scene"};
  SceneObject scene2d{"page scene"};
  BookSet bookSet;

  // ---- Engine callbacks ----
  void Start();
  void Update();
  void LateUpdate();
  // The page into its texture, the book onto the window, the cursor over it.
  void Render();
  void OnApplicationQuit();

  // ---- Operations ----
  std::shared_ptr<const platform::Sprite> GetSprite(const std::string& id);
  void SetCursor(CursorType type);
  QuillhavenInput CollectInput();
  void GrantAchievement(story::Achievement id);
  void RequestWishlist();
  void UpdateBookCoverAngle();
  platform::Texture CreateCameraRenderTexture(const std::string& name);
  // Key R: the progress is erased, but its document is first kept as "SaveGame.erased-<time>"
  // in the stored preferences, so an erase by mistake can be undone by hand. When that copy
  // cannot be written nothing is erased.
  void EraseSavegameKeepingABackup();

  // Developer screenshot requested this frame (key S); the main loop writes it after Render.
  std::string pendingScreenshotPath;

  // ---- Seams: calls into parts still to come ----
  // Cutscenes. The book already lies on the table, so nothing arrives; the opening swings the
  // covers open as a routine and the closing shuts them at once.
  void StartCutsceneBookArrives();
  void StartCutsceneOpenBook();
  void StartCutsceneCloseBook();
  bool AreAllCutscenesDone() const;
  // Page list: one plain page (index 0) until the book's pages exist.
  void LoadBookPages();
  int FindIndexPageForLevel(story::LevelID id) const;
  void GoToPageImmediate(int pageIndex, bool asPlayersPage);
  void GoToPage(int pageIndex, bool skipAnimations);
  bool CurrentPageIsLevelPage() const { return false; }
  bool IsPageFlipRunning() const { return false; }
  void DestroyCurrentPage();
  void RunArrowHandling() {}
  int currentPageIndex = -1;
  int defaultStartingPageIndex = 0;
  // The book's reactions to touches and the bookmark: nothing reacts yet.
  void BookBeginFingerSlide(const RaycastHit&) {}
  void BookSmallPoke(const RaycastHit&) {}
  void BookEndFingerSlide() {}
  // Sounds and music, through the sound manager.
  void PlaySound(const std::string& id) {
    if (sound) sound->PlaySfx(id);
  }
  void PlayMusic(const std::string& id) {
    if (sound) sound->PlayMusicById(id);
  }
  // Advertising service notifications: none is attached.
  void NotifyAdvertising(const std::string&) {}

 private:
  void RunStateMachine(QuillhavenInput& input);
  void AdaptQuality();
  void DeveloperKeys();
  void SetCoverAngles(float left, float right);
  void ApplyScreen(bool fullScreen);
  bool IsPageCollider(const SceneObject* o) const;

  QuillhavenOptions options_;
  SceneObject* cameraObject_ = nullptr;
  SceneObject* plainPage_ = nullptr;
  platform::RoutineHandle openBookRoutine_;
  float leftCoverAngle_ = 180, rightCoverAngle_ = 0;
};

// One engine frame after its input was fed: the music, the controller's update, the routines,
// the animations, the late update, the frame's sound effects, the audio fades, and the drawing
// (not yet shown: the caller presents).
void RunEngineFrame(Quillhaven& game);

}  // namespace qh::shell
