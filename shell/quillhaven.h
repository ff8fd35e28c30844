// The book's controller: the one long-lived object of the game, reachable as Quillhaven::game.
// It keeps the book's state machine (closed, opening, open on a page, on the way between pages)
// and wires the rest: it owns the services (BookServices), the 3D set and cameras the pages are
// drawn through, the page list (BookPages), the cutscenes, the savegame and settings, the
// pointer cursor, the input snapshot with the ray into the book, and the adaptive quality
// lowering. The pages own their own state.
//
// Per engine frame the main loop calls RunEngineFrame: the controller's Update (input, covers,
// page touching, states, keys, quality), the current page's update, the routines, the
// animations, then LateUpdate (cursor placement) and Render.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "levelpage/level_page_host.h"
#include "platform/cameras.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/preferences.h"
#include "platform/scene.h"
#include "shell/advertising.h"
#include "shell/book_pages.h"
#include "shell/book_progress.h"
#include "shell/book_services.h"
#include "shell/book_set.h"
#include "shell/book_tilt.h"
#include "shell/book_types.h"
#include "shell/bookmark.h"
#include "shell/cutscenes.h"
#include "shell/debug_page.h"
#include "shell/ending_page.h"
#include "shell/index_page.h"
#include "shell/outro_page.h"
#include "shell/page_arrows.h"
#include "shell/page_flip.h"
#include "shell/rectangle_debugger.h"
#include "shell/savegame.h"
#include "shell/settings.h"
#include "shell/settings_page.h"
#include "story/vocabulary.h"

namespace qh::shell {

using platform::RaycastHit;
using platform::SceneObject;
using util::Rect;
using util::Vector2;
using util::Vector3;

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
  // Every cutscene and page flip jumps to its end in the frame it starts (for tests and for
  // developers who have seen them).
  bool skipCutscenes = false;
  // The store page the ending page's button opens; empty: no button.
  std::string storeLink;
  // Open the book on this level's page at start, with no cutscene (players and designers).
  std::optional<story::LevelID> startLevel;
  // The arrangement that page starts with, instead of the stored work in progress.
  std::optional<story::StoryConfig> startArrangement;
  // Where to write the window positions of the level page's points once it is laid out.
  std::string layoutOut;
};

// The book's switches (the developer switches a shipped book keeps off are constants of the
// controller instead).
struct BookOptions {
  bool freePageFlipping = false;  // the arrows work on every page, level pages included
  bool allowFrameDraggingEverywhere = false;  // whole frames may be dragged in any level
  bool tunedForVideoRecording = false;
  bool tunedForVideoRecordingFirstZoomFromBook = false;    // one-shot markers of the page
  bool tunedForVideoRecordingAlreadyExitedALevel = false;  // flips in video-recording mode
  float advertisingIntervalSeconds = 30;  // between the "Show30s" notifications
};

class Quillhaven : public IndexPageHost,
                   public OutroPageHost,
                   public EndingPageHost,
                   public DebugPageHost,
                   public SettingsPageHost,
                   public PageArrowsHost,
                   public levelpage::LevelPageHost {
 public:
  static inline Quillhaven* game = nullptr;

  explicit Quillhaven(QuillhavenOptions options, BookOptions bookOptions = {});
  ~Quillhaven() override;
  Quillhaven(const Quillhaven&) = delete;

  BookOptions book;
  // Developer switches that a shipped book keeps off. Constants rather than options, so that
  // nothing can set them and be silently undone at start-up.
  static constexpr bool bookStartsOpen = false;
  static constexpr bool forceUnlockSecrets = false;
  static constexpr bool forceAllMainGoalsSolved = false;
  static constexpr bool forceAllSecretsSolved = false;
  static constexpr bool showExpressionLabels = false;

  // ---- Services and the set (the pages are drawn through them) ----
  BookServices services;
  GameState state = GameState::Initialize;
  ScreenMetrics screenMetrics;
  platform::Camera2D camera2d;
  platform::Camera3D camera3d;
  SceneObject* cameraController = nullptr;
  platform::Texture camera2DRenderTexture;
  platform::Texture stationaryPageTexture;
  // The two scenes: the 3D book on the table, and the 2D page drawn into camera2DRenderTexture.
  SceneObject scene3d{"book scene"};
  SceneObject scene2d{"page scene"};
  BookSet bookSet;
  SceneObject* pageMesh = nullptr;
  SceneObject* bookCoverLeft = nullptr;
  SceneObject* bookCoverRight = nullptr;
  LoggedAdvertising advertising;
  AdvertisingClock advertisingClock;
  BookPages pages{scene2d, services};
  std::unique_ptr<PageFlipper> flipper;
  std::unique_ptr<PageArrows> arrows;
  std::unique_ptr<Bookmark> bookmark;
  std::unique_ptr<BookTilt> bookTilt;
  std::unique_ptr<CutsceneDirector> cutscenes;

  // ---- Cursor, covers and quality ----
  CursorType cursorType = CursorType::none;
  std::shared_ptr<const platform::Sprite> cursorImage;
  Vector2 cursorPosition;  // window pixels
  float bookOpenAngle = 0;
  float bookOpenDefaultAngle = 9;
  float flappingSpeed = 1;
  float flappingIntensity = 1;
  float flappingTimer = 0;
  PerformanceMonitor perf;
  bool perfAdaptivenessGaveUp = false;

  // ---- Progress ----
  Savegame savegame;
  SettingsData settings;
  std::filesystem::path settingsPath;
  std::unique_ptr<platform::Preferences> prefs;
  std::set<story::LevelID> solvedLevelsMainGoals;
  std::set<story::LevelID> solvedLevelsSecretGoals;
  bool hasEverSeenAGhost = false;
  bool hasEverEnteredALevel = false;

  // ---- Engine callbacks ----
  void Start();
  void Update();
  void LateUpdate();
  // The page into its texture, the book onto the window, the cursor over it.
  void Render();
  void OnApplicationQuit();

  // ---- Operations ----
  std::shared_ptr<const platform::Sprite> GetSprite(const std::string& id) override;
  void SetCursor(CursorType type) override;
  QuillhavenInput CollectInput();
  void GrantAchievement(story::Achievement id) override;
  void RequestWishlist();
  void UpdateBookCoverAngle();
  platform::Texture CreateCameraRenderTexture(const std::string& name);
  // Navigates to a page: a page flip, or a zoom into or out of a level.
  void GoToPage(int pageIndex, bool skipAnimations) override;
  void GoToPageForLevel(story::LevelID id) override;
  void GoToPageForLevelIndex(story::LevelID id);
  // The index page listing `id`; on a fresh progress it also becomes the last level played.
  int FindIndexPageForLevel(story::LevelID id);
  void FlipToPage(int pageIndex, bool skipAnimations);
  bool SkipsCutscenes() const { return options_.skipCutscenes; }

  // ---- What the pages ask of the book ----
  GameState State() const override { return state; }
  BookProgress Progress() const override;
  std::set<story::LevelID>& SolvedLevelsMainGoals() override { return solvedLevelsMainGoals; }
  std::set<story::LevelID>& SolvedLevelsSecretGoals() override { return solvedLevelsSecretGoals; }
  void SetSecretsUnlocked(bool unlocked) override;
  const std::string& StoreLink() const override { return options_.storeLink; }
  void RequestWishlistAndQuit() override;
  const SettingsData& Settings() const override { return settings; }
  void EraseSavegame() override { EraseSavegameKeepingABackup(); }
  void UpdateSettings(bool fullscreen, float musicVolume, float soundVolume, bool forceChanges) override;
  void SaveSettings() override;
  ArrowFacts Facts() const override;
  bool CanFlipLeft() const override { return flipper->CanFlipLeft(); }
  bool CanFlipRight() const override { return flipper->CanFlipRight(); }
  bool IsRunningPageFlippingAnimations() const override { return flipper->IsRunningPageFlippingAnimations(); }
  bool ArrowsOnLevelPages() const override { return book.tunedForVideoRecording; }
  // Key R: the progress is erased, but its document is first kept as "SaveGame.erased-<time>"
  // in the stored preferences, so an erase by mistake can be undone by hand. When that copy
  // cannot be written nothing is erased.
  void EraseSavegameKeepingABackup();
  // The book's language from now on: pages made after this read it. Writes nothing to disk.
  void SetLanguage(levels::Language language) override;

  // The developer's rectangles over the window (key F3): the arrows' margins always, the
  // current page's points while shown.
  RectangleDebugger rectangles;

  // Developer screenshot requested this frame (key S); the main loop writes it after Render.
  std::string pendingScreenshotPath;

  // ---- What the level page asks of the book ----
  const ScreenMetrics& Metrics() const override { return screenMetrics; }
  bool TunedForVideoRecording() const override { return book.tunedForVideoRecording; }
  bool AllowFrameDraggingEverywhere() const override { return book.allowFrameDraggingEverywhere; }
  bool ShowExpressionLabels() const override { return showExpressionLabels; }
  bool IsDevelopmentBuild() const override;
  bool CurrentPageIsWherePlayerIsAt() const override { return pages.currentPageIsWherePlayerIsAt; }
  bool KeyDown(platform::Key key) const override;
  story::StoryConfig ArrangementToShow(story::LevelID id) override;
  Savegame& SaveData() override { return savegame; }
  // Writes the progress; the first failure of the run is told on screen (the log says why).
  void WriteProgress() override;
  bool IsJesterEnabledForLevel(story::LevelID) const override { return savegame.secretsUnlocked; }
  bool IsLevelSolvedMainGoals(story::LevelID id) const override { return shell::IsLevelSolvedMainGoals(savegame, id); }
  bool IsLevelSolvedSecrets(story::LevelID id) const override { return shell::IsLevelSolvedSecrets(savegame, id); }
  bool HasEverSolvedASecretLevel() const override;
  void NotifyAdvertising(const std::string& eventName) override { advertising.Notify(eventName); }
  bool& HasEverSeenAGhost() override { return hasEverSeenAGhost; }
  std::string GetClipboard() override;
  void SetClipboard(const std::string& text) override;

  // The window pixel where the pointer must be for the page to see it at `page` (page units),
  // through the book's curve as the pointer's ray meets it; nullopt off the open pages.
  std::optional<Vector2> PagePointToWindow(Vector3 page);
  // The page point under a window pixel, as CollectInput finds it.
  std::optional<Vector3> WindowToPagePoint(Vector2 window);
  // Writes the level page's points (see LevelPage::LayoutPoints) as "NAME X Y" window pixels,
  // when they changed since the last time.
  bool WriteLayout(const std::string& path);
  // Seconds the notice that progress is not being saved still shows.
  float progressNoticeSeconds = 0;

 private:
  void RunStateMachine(QuillhavenInput& input);
  void RunArrowHandling(const QuillhavenInput& input);
  void BuildBookClips();
  void AdaptQuality();
  void DeveloperKeys();
  void ApplyScreen(bool fullScreen);
  bool IsPageCollider(const SceneObject* o) const;
  void ResolveSortingLayers();
  void CreateScreenMetrics();
  void FitCameraToScreen();
  void CreatePageTextures();

  void OpenOnLevelPage(story::LevelID id);
  void DrawDebugRectangles();
  void ProgressNotSaved();
  void CheckDataFolderWritable();

  QuillhavenOptions options_;
  SceneObject* cameraObject_ = nullptr;
  bool progressNoticeGiven_ = false;
  std::string layoutWritten_;  // the points last written, to write only when they move
  int picturesForgottenAt_ = -1;  // the page the book last rested on when pictures were forgotten
  platform::Texture debugLineTexture_;  // one white pixel, tinted per rectangle
};

// The pixels of the pages' render textures for a window of this size: as many as the page
// shows on where the camera comes closest, so none are drawn that no pixel shows.
util::Vector2 PageTextureSize(int windowWidth, int windowHeight);

// One engine frame after its input was fed: the music, the controller's update, the routines,
// the animations, the late update, the frame's sound effects, the audio fades, and the drawing
// (not yet shown: the caller presents).
void RunEngineFrame(Quillhaven& game);

}  // namespace qh::shell
