#include "shell/quillhaven.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "animation/game_animation.h"
#include "levelpage/z_layer.h"
#include "levels/campaign.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/game_time.h"
#include "platform/log.h"
#include "platform/quality.h"
#include "presentation/animation_loader.h"
#include "presentation/scene_utils.h"

namespace qh::shell {

namespace Display = platform::Display;
using platform::Key;
using platform::LogError;
using platform::LogMessage;
using platform::LogWarning;
using platform::MouseButton;
using presentation::AnimationLoader;

// ---- PerformanceMonitor ----

void PerformanceMonitor::Start() {
  m_FpsNextPeriod = timeAccumulator + fpsMeasurePeriod;
  lastTimeItDidNotStruggle = timeAccumulator;
}

void PerformanceMonitor::Update(float deltaTime, int targetFrameRate, bool slowKey) {
  timeAccumulator += deltaTime;
  ++m_FpsAccumulator;
  if (timeAccumulator > m_FpsNextPeriod) {
    fps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
    m_FpsAccumulator = 0;
    m_FpsNextPeriod += fpsMeasurePeriod;
    if (static_cast<float>(fps) < 0.9f * static_cast<float>(targetFrameRate)) {
      if (timeAccumulator - lastTimeItDidNotStruggle > 3) isStrugglingToKeepUp = true;
    } else {
      isStrugglingToKeepUp = false;
      lastTimeItDidNotStruggle = timeAccumulator;
    }
  }
  if (slowKey) isStrugglingToKeepUp = true;
}

void PerformanceMonitor::ResetStruggle() {
  isStrugglingToKeepUp = false;
  lastTimeItDidNotStruggle = timeAccumulator;
}

void PerformanceMonitor::OnApplicationPause(bool paused) {
  ResetStruggle();
  LogMessage(std::string("Application switch to pause status: ") + (paused ? "True" : "False"));
}

// ---- Quillhaven ----

Quillhaven::Quillhaven(QuillhavenOptions options) : options_(std::move(options)) {
  // The scene: a camera rig above the table looking down at the book from the player's side.
  cameraController = &scene3d.AddChild("camera controller");
  cameraObject_ = &cameraController->AddChild("camera 3d");
  cameraObject_->localPosition = {0, 7.4f, -4.6f};
  cameraObject_->LookAt({0, 0, -0.12f});
  camera3d.object = cameraObject_;
  camera3d.fieldOfView = 19.5f;
  camera3d.SetLetterboxTarget(16, 9);
  bookSet.Build(scene3d);
  pageMesh = bookSet.pageMesh;
  bookCoverLeft = bookSet.bookCoverLeft;
  bookCoverRight = bookSet.bookCoverRight;
  camera2d.background = {0.96f, 0.93f, 0.85f, 1};
}

Quillhaven::~Quillhaven() {
  routines.StopAll();
  if (game == this) game = nullptr;
}

void Quillhaven::ApplyScreen(bool fullScreen) {
  if (options_.windowed) fullScreen = false;
  const ScreenRequest r = ScreenRequestFor(fullScreen, Display::MainDisplayWidth(), Display::MainDisplayHeight(),
                                           camera2d.Aspect());
  if (fullScreen || !options_.windowed)
    Display::SetResolution(r.width, r.height, fullScreen);
  else
    Display::SetResolution(options_.windowWidth, options_.windowHeight, false);
}

void Quillhaven::Start() {
  // 1. The singleton first; 60 frames a second; the main display's resolution.
  game = this;
  platform::Time::SetTargetFrameRate(60);
  if (!options_.windowed) Display::SetResolution(Display::MainDisplayWidth(), Display::MainDisplayHeight(), true);
  // 2.
  showExpressionLabels = bookStartsOpen = forceUnlockSecrets = forceAllMainGoalsSolved = forceAllSecretsSolved = false;
  // 3. Sorting layers by name.
  using levelpage::ZLayer;
  ZLayer::FrameContainers = platform::SortingLayers::NameToID("FrameContainers");
  ZLayer::FrameForegrounds = platform::SortingLayers::NameToID("FrameForegrounds");
  ZLayer::FrameActors = platform::SortingLayers::NameToID("FrameActors");
  ZLayer::HUD = platform::SortingLayers::NameToID("HUD");
  ZLayer::SecretGoalsHUD = platform::SortingLayers::NameToID("SecretGoalsHUD");
  ZLayer::DraggedActors = platform::SortingLayers::NameToID("DraggedActors");
  ZLayer::FrameBorder = platform::SortingLayers::NameToID("FrameBorder");
  ZLayer::MenuHUD = platform::SortingLayers::NameToID("MenuHUD");
  ZLayer::UnderFrame = platform::SortingLayers::NameToID("UnderFrame");
  // 4.
  settingsPath = SettingsPath(options_.dataDir);
  prefs = std::make_unique<platform::Preferences>(platform::PrefsFolder(options_.dataDir));
  // 5.
  SetCursor(CursorType::arrow);
  Display::ShowSystemCursor(false);
  // 6.
  const float screenHeight = static_cast<float>(Display::WindowHeight());
  screenMetrics.isWide = true;
  screenMetrics.scene2d = {-1.692f, -1, 3.384f, 2};
  screenMetrics.renderTextureSize = {screenHeight * 1.692f, screenHeight};
  camera2d.view = screenMetrics.scene2d;
  // 7. The field of view that frames the book for the page camera's shape.
  const float aspect = camera2d.Aspect();
  const float fov = std::fabs(aspect - 1.25f) < 0.01f       ? 27
                    : std::fabs(aspect - 4.0f / 3.0f) < 0.01f ? 26
                    : std::fabs(aspect - 1.6f) < 0.01f        ? 21
                                                              : 19.5f;
  if (fov != 19.5f) {
    camera3d.fieldOfView = fov;
    camera3d.SetLetterboxTarget(static_cast<float>(Display::WindowWidth()), static_cast<float>(Display::WindowHeight()));
  }
  // 8.
  LoadSettings(settingsPath, settings, [this](bool fullScreen) { ApplyScreen(fullScreen); });
  // 9.
  stationaryPageTexture = CreateCameraRenderTexture("StationaryPageTexture");
  camera2DRenderTexture = CreateCameraRenderTexture("CameraTexture");
  camera2d.target = camera2DRenderTexture;
  pageMesh->mesh->texture = camera2DRenderTexture;
  // 10.
  AnimationLoader::defaultPixelsPerUnit = 768;
  // 11.
  levels::Campaign::LoadSpecs(tunedForVideoRecording);
  LoadSavegame(*prefs, savegame, solvedLevelsMainGoals, solvedLevelsSecretGoals);
  LoadBookPages();
  // 12.
  if (tunedForVideoRecording) {
    flappingIntensity = 0;
    platform::Audio::SetMusicMute(true);
  }
  platform::Quality::SetLevel(presentation::Utils::ComputeBestQualityLevelForThisComputer());
  perf.Start();
  SetCoverAngles(180, 0);
  sound = std::make_unique<sound::SoundManager>();
  sound->SetVolumes(settings.musicVolume, settings.sfxVolume);
  sound->Start();
}

platform::Texture Quillhaven::CreateCameraRenderTexture(const std::string& name) {
  const int w = static_cast<int>(screenMetrics.renderTextureSize.x);
  const int h = static_cast<int>(screenMetrics.renderTextureSize.y);
  const auto format = Display::SupportsFormat(platform::TextureFormat::RGB565) ? platform::TextureFormat::RGB565
                                                                                : platform::TextureFormat::ARGB32;
  platform::Texture t = platform::Texture::CreateTarget(w, h, format, name);
  if (!t && format != platform::TextureFormat::ARGB32) {
    LogWarning("RenderTexture创建失败: " + Display::LastError() + ", 尝试ARGB32回退");
    t = platform::Texture::CreateTarget(w, h, platform::TextureFormat::ARGB32, name);
  }
  if (!t) {
    LogError("RenderTexture创建失败: " + name);
    t = platform::Texture::CreateTarget(std::max(w, 1), std::max(h, 1), platform::TextureFormat::ARGB32,
                                        name + "_Fallback");
  }
  return t;
}

std::shared_ptr<const platform::Sprite> Quillhaven::GetSprite(const std::string& id) {
  const auto frames = AnimationLoader::GetFrames(id, false);
  return frames->empty() ? nullptr : frames->back().sprite;
}

void Quillhaven::SetCursor(CursorType type) {
  cursorType = type;
  const char* id = type == CursorType::arrow ? "ui_mouse"
                   : type == CursorType::hand ? "ui_hand"
                   : type == CursorType::grab ? "ui_hand_close"
                   : type == CursorType::finger ? "ui_hand_button"
                                                : nullptr;
  if (id) cursorImage = GetSprite(id);
}

bool Quillhaven::IsPageCollider(const SceneObject* o) const {
  return o == bookSet.pageColliderLeft || o == bookSet.pageColliderRight;
}

QuillhavenInput Quillhaven::CollectInput() {
  const platform::InputSnapshot& in = platform::Input().Snapshot();
  QuillhavenInput input;
  input.mouse3d = camera3d.ScreenToWorldPoint({in.pointer.x, in.pointer.y, 4});
  input.mouseRay = camera3d.ScreenPointToRay(in.pointer);
  input.hitStuff = platform::Physics::RaycastAll(scene3d, input.mouseRay);
  for (const RaycastHit& hit : input.hitStuff) {
    if (IsPageCollider(hit.object)) {
      const Vector3 c = hit.object->WorldPosition();
      const Vector3 s = hit.object->ColliderBounds()->size();
      input.mouse2d.x = (hit.point.x - c.x) / s.x * 0.5f * screenMetrics.scene2d.width;
      input.mouse2d.y = (hit.point.z - c.z) / s.z * screenMetrics.scene2d.height;
      input.isMouseOverPage = true;
    }
    // The bookmark's go-to-menu and exit-game areas arrive with the bookmark.
  }
  input.mousePressed = in.Held(MouseButton::Primary);
  input.mouseJustPressed = in.Down(MouseButton::Primary);
  input.rightMousePressed = in.Held(MouseButton::Secondary);
  input.rightMouseJustPressed = in.Down(MouseButton::Secondary);
  const bool control = in.Held(Key::LeftControl) || in.Held(Key::RightControl);
  input.pressedCopy = control && in.Down(Key::C);
  input.pressedPaste = control && in.Down(Key::V);
  return input;
}

void Quillhaven::SetCoverAngles(float left, float right) {
  leftCoverAngle_ = left;
  rightCoverAngle_ = right;
  bookCoverLeft->localEulerAngles = {90, 0, -(90 - left)};
  bookCoverRight->localEulerAngles = {90, 0, 90 - right};
  // Folded over the pages the left board rests on top of them; open it lies under them.
  const float rise = (BookSet::kBlockHeight + 0.015f) * std::clamp(left / 90.0f, 0.0f, 1.0f);
  bookCoverLeft->localPosition = {0, 0, -rise};
  // The pages show once the left board has swung past upright.
  bookSet.ShowClosed(left >= 90);
  bookSet.LayPages(left, right, camera2DRenderTexture);
}

void Quillhaven::UpdateBookCoverAngle() { SetCoverAngles(bookOpenAngle, bookOpenAngle); }

void Quillhaven::Update() {
  const float dt = platform::Time::DeltaTime();
  const platform::InputSnapshot& keys = platform::Input().Snapshot();
  // 1.
  cursorPosition = keys.pointer;
  SetCursor(CursorType::arrow);
  QuillhavenInput input = CollectInput();
  // 2. Cover flapping while an index page shows.
  if (state == GameState::ClosedBook) {
    flappingTimer = 0;
  } else if (state == GameState::OpenOnPage) {
    if (CurrentPageIsLevelPage()) {
      flappingTimer = 0;
    } else {
      const float d = bookOpenDefaultAngle;
      bookOpenAngle = d + d * flappingIntensity * (-0.5f * (std::sin(flappingTimer * flappingSpeed + 4.712389f) + 1));
      flappingTimer += dt;
    }
  }
  // 3. (The light cone is not part of this set.)
  // 4. Page touching.
  if (state == GameState::ClosedBook || state == GameState::OpenOnPage) {
    bool touched = false;
    for (const RaycastHit& hit : input.hitStuff) {
      if (!IsPageCollider(hit.object) || CurrentPageIsLevelPage()) continue;
      touched = true;
      BookBeginFingerSlide(hit);
      if (input.mouseJustPressed && state == GameState::OpenOnPage) {
        BookSmallPoke(hit);
        PlaySound("ui_poked_book");
      }
    }
    if (!touched) BookEndFingerSlide();
  }
  // 5.
  RunStateMachine(input);
  // 6.
  if (keys.Down(Key::R)) EraseSavegameKeepingABackup();
  DeveloperKeys();
  // 7.
  if (keys.pauseChanged) perf.OnApplicationPause(*keys.pauseChanged);
  perf.Update(dt, platform::Time::TargetFrameRate(), keys.Down(Key::Semicolon));
  AdaptQuality();
}

void Quillhaven::RunStateMachine(QuillhavenInput& input) {
  switch (state) {
    case GameState::Initialize:
      StartCutsceneBookArrives();
      state = GameState::ClosedBook;
      PlayMusic("music_intro");
      [[fallthrough]];
    case GameState::ClosedBook: {
      if (!AreAllCutscenesDone()) break;
      const auto hits = platform::Physics::RaycastAll(scene3d, camera3d.ScreenPointToRay(cursorPosition));
      const bool onBook = std::any_of(hits.begin(), hits.end(),
                                      [&](const RaycastHit& h) { return h.object == bookSet.bookCollider; });
      if (!onBook) break;
      SetCursor(CursorType::finger);
      if (!input.mouseJustPressed) break;
      PlaySound("open_book");
      int target = FindIndexPageForLevel(savegame.lastLevelId);
      if (target < 0) target = defaultStartingPageIndex;
      GoToPageImmediate(target, true);
      StartCutsceneOpenBook();
      state = GameState::OpeningBook;
      [[fallthrough]];
    }
    case GameState::OpeningBook:
      if (!AreAllCutscenesDone()) break;
      bookOpenAngle = bookOpenDefaultAngle;
      GoToPage(currentPageIndex < 0 ? defaultStartingPageIndex : currentPageIndex, false);
      break;
    case GameState::OpenOnPage:
      UpdateBookCoverAngle();
      if (!CurrentPageIsLevelPage() && input.hoveringOnBookmarkExitGame) {
        SetCursor(CursorType::finger);
        if (input.mouseJustPressed) {
          state = GameState::ClosedBook;
          StartCutsceneCloseBook();
          PlaySound("clicked_bookmark_closing_book");
          DestroyCurrentPage();
          break;
        }
      }
      if (AreAllCutscenesDone() && (!CurrentPageIsLevelPage() || freePageFlipping)) RunArrowHandling();
      break;
    case GameState::GoingFromLevelToIndex:
    case GameState::GoingFromIndexToLevel:
    case GameState::GoingFromIndexToIndex:
      UpdateBookCoverAngle();
      if (!IsPageFlipRunning() && AreAllCutscenesDone()) {
        state = GameState::OpenOnPage;
        if (!CurrentPageIsLevelPage() || freePageFlipping) RunArrowHandling();
      }
      break;
    case GameState::EndOfDemo:
      // Reached by no path yet; the door and its wish-list sign arrive with the cutscenes.
      break;
  }
}

void Quillhaven::AdaptQuality() {
  const int q = platform::Quality::Level();
  // At level 1 the post-processing container is hidden: this set has none.
  if (perfAdaptivenessGaveUp || q < 1 || !perf.isStrugglingToKeepUp) return;
  perf.ResetStruggle();
  platform::Quality::SetLevel(q - 1);
  LogMessage("Lowering quality from " + platform::Quality::Name(q) + " to " + platform::Quality::Name(q - 1));
  if (q == 1) {
    const int w = Display::WindowWidth() / 2, h = Display::WindowHeight() / 2;
    if (static_cast<float>(w) >= 0.45f * static_cast<float>(Display::MainDisplayWidth()) &&
        static_cast<float>(h) >= 0.45f * static_cast<float>(Display::MainDisplayHeight())) {
      LogMessage("Considering resolution " + std::to_string(w) + " x " + std::to_string(h));
      Display::SetResolution(w, h, Display::IsFullScreen());
      perf.ResetStruggle();
    }
    perfAdaptivenessGaveUp = true;
  }
}

void Quillhaven::DeveloperKeys() {
  const platform::InputSnapshot& keys = platform::Input().Snapshot();
  if (!keys.Down(Key::S) && !keys.Down(Key::F)) return;
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  const std::string desktop = platform::Application::DesktopFolder();
  if (keys.Down(Key::S)) {
    const std::string name = "quillhaven_" + std::to_string(ticks) + ".png";
    pendingScreenshotPath = desktop + "/" + name;
    LogMessage("saved screenshot to desktop: " + name);
  } else if (keys.Down(Key::F)) {
    presentation::Utils::DumpRenderTexture(camera2d, scene2d, camera2DRenderTexture,
                                           desktop + "/quillhaven_camera2d_" + std::to_string(ticks) + ".png");
  }
}

void Quillhaven::LateUpdate() {
  cursorPosition = platform::Input().Snapshot().pointer;
}

void Quillhaven::Render() {
  camera2d.Render(scene2d);
  Display::SetTarget({});
  camera3d.Render(scene3d);
  if (cursorImage && cursorImage->texture) {
    // The picture's pivot is its hot spot, placed on the pointer.
    const float scale = tunedForVideoRecording ? 1.5f : 1.0f;
    const float w = cursorImage->rect.width * scale, h = cursorImage->rect.height * scale;
    const float x = cursorPosition.x - cursorImage->pivot.x * w;
    const float y = cursorPosition.y - (1 - cursorImage->pivot.y) * h;
    Display::DrawQuad(cursorImage->texture, cursorImage->rect, {Vector2{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}},
                      {1, 1, 1, 1});
  }
}

void Quillhaven::OnApplicationQuit() { LogMessage("quitting..."); }

void Quillhaven::GrantAchievement(story::Achievement) {}

void Quillhaven::RequestWishlist() { platform::Application::OpenURL("https://quillhaven.example/wishlist"); }

void Quillhaven::EraseSavegameKeepingABackup() {
  const auto document = prefs->GetString(kSaveGameKey);
  if (document && document->find_first_not_of(" \t\r\n") != std::string::npos) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", std::gmtime(&now));
    std::string key = std::string(kSaveGameKey) + ".erased-" + stamp;
    for (int n = 2; prefs->HasKey(key); ++n) key = std::string(kSaveGameKey) + ".erased-" + stamp + "-" + std::to_string(n);
    prefs->SetString(key, *document);
    if (!prefs->Save()) {
      LogError("SaveGame not erased: its backup " + key + " could not be written");
      return;
    }
    LogMessage("SaveGame kept as " + key + " before erasing");
  }
  EraseSavegame(*prefs, savegame, solvedLevelsMainGoals, solvedLevelsSecretGoals);
}

void RunEngineFrame(Quillhaven& game) {
  const float dt = platform::Time::DeltaTime();
  if (game.sound) {
    // The settings page edits the volumes in place; the sound manager follows them.
    game.sound->SetVolumes(game.settings.musicVolume, game.settings.sfxVolume);
    game.sound->Update(dt);
  }
  game.Update();
  game.routines.Update(dt);
  animation::UpdateAnimations(game.scene2d, dt);
  animation::UpdateAnimations(game.scene3d, dt);
  game.LateUpdate();
  if (game.sound) game.sound->LateUpdate();
  platform::Audio::Update(dt);
  game.Render();
}

// ---- Seams ----

void Quillhaven::StartCutsceneBookArrives() {}

void Quillhaven::StartCutsceneOpenBook() {
  NotifyAdvertising("OpenPlayScene");
  routines.Stop(openBookRoutine_);
  openBookRoutine_ = routines.Start(
      [](Quillhaven& q) -> platform::Routine {
        constexpr float kSeconds = 0.9f;
        for (float t = 0; t < kSeconds; t += platform::Time::DeltaTime()) {
          const float x = t / kSeconds;
          const float ease = x * x * (3 - 2 * x);
          const float open = q.bookOpenDefaultAngle;
          q.SetCoverAngles(180 - (180 - open) * ease, open * ease);
          co_await platform::NextFrame{};
        }
        q.SetCoverAngles(q.bookOpenDefaultAngle, q.bookOpenDefaultAngle);
      }(*this),
      "open book");
}

void Quillhaven::StartCutsceneCloseBook() {
  routines.Stop(openBookRoutine_);
  SetCoverAngles(180, 0);
}

bool Quillhaven::AreAllCutscenesDone() const { return !routines.IsRunning(openBookRoutine_); }

void Quillhaven::LoadBookPages() {
  // One plain double page: paper, the book's title on the right.
  scene2d.DestroyChildren();
  plainPage_ = &scene2d.AddChild("plain page");
  SceneObject& title = plainPage_->AddChild("title");
  title.localPosition = {0.846f, 0.25f, 0};
  platform::TextRenderer& t = title.AddText("Quillhaven");
  t.characterSize = 0.22f;
  t.color = {0.3f, 0.2f, 0.12f, 1};
  SceneObject& subtitle = plainPage_->AddChild("subtitle");
  subtitle.localPosition = {0.846f, -0.05f, 0};
  platform::TextRenderer& s = subtitle.AddText("故事之书");
  s.characterSize = 0.14f;
  s.color = {0.3f, 0.2f, 0.12f, 1};
  plainPage_->activeSelf = false;
}

int Quillhaven::FindIndexPageForLevel(story::LevelID) const { return -1; }

void Quillhaven::GoToPageImmediate(int pageIndex, bool) {
  currentPageIndex = pageIndex;
  if (plainPage_) plainPage_->activeSelf = true;
}

void Quillhaven::GoToPage(int pageIndex, bool) {
  NotifyAdvertising("OpenGameUI");
  if (pageIndex == currentPageIndex) {
    // Already shown: open on it, with nothing to flip.
    state = GameState::OpenOnPage;
    state = GameState::GoingFromIndexToIndex;
    return;
  }
  GoToPageImmediate(pageIndex, true);
  state = GameState::GoingFromIndexToIndex;
}

void Quillhaven::DestroyCurrentPage() {
  if (plainPage_) plainPage_->activeSelf = false;
}

}  // namespace qh::shell
