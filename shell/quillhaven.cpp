#include "shell/quillhaven.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "animation/game_animation.h"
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

Quillhaven::Quillhaven(QuillhavenOptions options, BookOptions bookOptions)
    : book(bookOptions), options_(std::move(options)) {
  // The scene: a camera rig above the table looking down at the book from the player's side.
  cameraController = &scene3d.AddChild("camera controller");
  cameraObject_ = &cameraController->AddChild("camera 3d");
  cameraObject_->localPosition = {0, 7.4f, -4.6f};
  cameraObject_->LookAt({0, 0, -0.12f});
  camera3d.object = cameraObject_;
  camera3d.fieldOfView = 19.5f;
  camera3d.SetLetterboxTarget(16, 9);
  bookSet.Build(scene3d, services.pictures);
  pageMesh = bookSet.pageMesh;
  bookCoverLeft = bookSet.bookCoverLeft;
  bookCoverRight = bookSet.bookCoverRight;
  camera2d.background = {0.96f, 0.93f, 0.85f, 1};
}

Quillhaven::~Quillhaven() {
  // Routines may still hold pointers into the pages and the set.
  services.routines.StopAll();
  pages.DestroyCurrentPage();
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

void Quillhaven::ResolveSortingLayers() { services.zLayer = levelpage::ZLayer::Resolve(); }

void Quillhaven::CreateScreenMetrics() {
  const float screenHeight = static_cast<float>(Display::WindowHeight());
  screenMetrics.isWide = true;
  screenMetrics.scene2d = {-1.692f, -1, 3.384f, 2};
  screenMetrics.renderTextureSize = {screenHeight * 1.692f, screenHeight};
  camera2d.view = screenMetrics.scene2d;
}

void Quillhaven::FitCameraToScreen() {
  // The field of view that frames the book for the page camera's shape.
  const float aspect = camera2d.Aspect();
  const float fov = std::fabs(aspect - 1.25f) < 0.01f       ? 27
                    : std::fabs(aspect - 4.0f / 3.0f) < 0.01f ? 26
                    : std::fabs(aspect - 1.6f) < 0.01f        ? 21
                                                              : 19.5f;
  if (fov != 19.5f) {
    camera3d.fieldOfView = fov;
    camera3d.SetLetterboxTarget(static_cast<float>(Display::WindowWidth()), static_cast<float>(Display::WindowHeight()));
  }
}

void Quillhaven::CreatePageTextures() {
  stationaryPageTexture = CreateCameraRenderTexture("StationaryPageTexture");
  camera2DRenderTexture = CreateCameraRenderTexture("CameraTexture");
  camera2d.target = camera2DRenderTexture;
  pageMesh->mesh->texture = camera2DRenderTexture;
  bookSet.pageTexture = camera2DRenderTexture;
}

void Quillhaven::Start() {
  game = this;
  platform::Time::SetTargetFrameRate(60);
  if (!options_.windowed) Display::SetResolution(Display::MainDisplayWidth(), Display::MainDisplayHeight(), true);
  ResolveSortingLayers();
  settingsPath = SettingsPath(options_.dataDir);
  prefs = std::make_unique<platform::Preferences>(platform::PrefsFolder(options_.dataDir));
  // The game draws its own cursor.
  SetCursor(CursorType::arrow);
  Display::ShowSystemCursor(false);
  CreateScreenMetrics();
  FitCameraToScreen();
  LoadSettings(settingsPath, settings, [this](bool fullScreen) { ApplyScreen(fullScreen); });
  services.language = settings.language;
  CreatePageTextures();
  services.pictures.Load(768);
  // The progress is checked against the levels, so the campaign comes first.
  levels::Campaign::LoadSpecs(book.tunedForVideoRecording);
  LoadSavegame(*prefs, savegame, solvedLevelsMainGoals, solvedLevelsSecretGoals);
  pages.LoadBookPages();
  if (book.tunedForVideoRecording) {
    flappingIntensity = 0;
    platform::Audio::SetMusicMute(true);
  }
  platform::Quality::SetLevel(presentation::Utils::ComputeBestQualityLevelForThisComputer());
  perf.Start();
  bookSet.SetCoverAngles(180, 0);
  services.sound = std::make_unique<sound::SoundManager>();
  services.sound->SetVolumes(settings.musicVolume, settings.sfxVolume);
  services.sound->Start();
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
  const auto frames = services.pictures.GetFrames(id, false);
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

void Quillhaven::UpdateBookCoverAngle() { bookSet.SetCoverAngles(bookOpenAngle, bookOpenAngle); }

void Quillhaven::Update() {
  const float dt = platform::Time::DeltaTime();
  const platform::InputSnapshot& keys = platform::Input().Snapshot();
  cursorPosition = keys.pointer;
  SetCursor(CursorType::arrow);
  QuillhavenInput input = CollectInput();
  // The covers flap slowly while an index page shows.
  if (state == GameState::ClosedBook) {
    flappingTimer = 0;
  } else if (state == GameState::OpenOnPage) {
    if (pages.IsCurrentPageALevel()) {
      flappingTimer = 0;
    } else {
      const float d = bookOpenDefaultAngle;
      bookOpenAngle = d + d * flappingIntensity * (-0.5f * (std::sin(flappingTimer * flappingSpeed + 4.712389f) + 1));
      flappingTimer += dt;
    }
  }
  // Touching the pages: the book reacts, unless a level is being played on them.
  if (state == GameState::ClosedBook || state == GameState::OpenOnPage) {
    bool touched = false;
    for (const RaycastHit& hit : input.hitStuff) {
      if (!IsPageCollider(hit.object) || pages.IsCurrentPageALevel()) continue;
      touched = true;
      bookSet.BeginFingerSlide(hit);
      if (input.mouseJustPressed && state == GameState::OpenOnPage) {
        bookSet.SmallPoke(hit);
        services.PlaySound(sound::SoundId::ui_poked_book);
      }
    }
    if (!touched) bookSet.EndFingerSlide();
  }
  RunStateMachine(input);
  if (keys.Down(Key::R)) EraseSavegameKeepingABackup();
  DeveloperKeys();
  if (keys.pauseChanged) perf.OnApplicationPause(*keys.pauseChanged);
  perf.Update(dt, platform::Time::TargetFrameRate(), keys.Down(Key::Semicolon));
  AdaptQuality();
}

void Quillhaven::RunStateMachine(QuillhavenInput& input) {
  switch (state) {
    case GameState::Initialize:
      cutscenes.StartCutsceneBookArrives();
      state = GameState::ClosedBook;
      services.PlayMusic(sound::SoundId::music_intro);
      [[fallthrough]];
    case GameState::ClosedBook: {
      if (!cutscenes.AreAllCutscenesDone()) break;
      const auto hits = platform::Physics::RaycastAll(scene3d, camera3d.ScreenPointToRay(cursorPosition));
      const bool onBook = std::any_of(hits.begin(), hits.end(),
                                      [&](const RaycastHit& h) { return h.object == bookSet.bookCollider; });
      if (!onBook) break;
      SetCursor(CursorType::finger);
      if (!input.mouseJustPressed) break;
      services.PlaySound(sound::SoundId::open_book);
      int target = pages.FindIndexPageForLevel(savegame.lastLevelId);
      if (target < 0) target = pages.defaultStartingPageIndex;
      pages.GoToPageImmediate(target, true);
      advertising.Notify("OpenPlayScene");
      cutscenes.StartCutsceneOpenBook(bookOpenDefaultAngle);
      state = GameState::OpeningBook;
      [[fallthrough]];
    }
    case GameState::OpeningBook:
      if (!cutscenes.AreAllCutscenesDone()) break;
      bookOpenAngle = bookOpenDefaultAngle;
      GoToPage(pages.currentPageIndex < 0 ? pages.defaultStartingPageIndex : pages.currentPageIndex, false);
      break;
    case GameState::OpenOnPage:
      UpdateBookCoverAngle();
      if (!pages.IsCurrentPageALevel() && input.hoveringOnBookmarkExitGame) {
        SetCursor(CursorType::finger);
        if (input.mouseJustPressed) {
          state = GameState::ClosedBook;
          cutscenes.StartCutsceneCloseBook();
          services.PlaySound(sound::SoundId::clicked_bookmark_closing_book);
          pages.DestroyCurrentPage();
          break;
        }
      }
      if (cutscenes.AreAllCutscenesDone() && (!pages.IsCurrentPageALevel() || book.freePageFlipping))
        pages.RunArrowHandling();
      break;
    case GameState::GoingFromLevelToIndex:
    case GameState::GoingFromIndexToLevel:
    case GameState::GoingFromIndexToIndex:
      UpdateBookCoverAngle();
      if (!pages.IsRunningPageFlippingAnimations() && cutscenes.AreAllCutscenesDone()) {
        state = GameState::OpenOnPage;
        if (!pages.IsCurrentPageALevel() || book.freePageFlipping) pages.RunArrowHandling();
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
    const float scale = book.tunedForVideoRecording ? 1.5f : 1.0f;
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

void Quillhaven::SetLanguage(levels::Language language) {
  settings.language = language;
  services.language = language;
}

void RunEngineFrame(Quillhaven& game) {
  const float dt = platform::Time::DeltaTime();
  sound::SoundManager* sound = game.services.sound.get();
  if (sound) {
    // The settings page edits the volumes in place; the sound manager follows them.
    sound->SetVolumes(game.settings.musicVolume, game.settings.sfxVolume);
    sound->Update(dt);
  }
  game.Update();
  game.pages.UpdateCurrentPage(game.CollectInput(), dt);
  game.services.routines.Update(dt);
  animation::UpdateAnimations(game.scene2d, dt);
  animation::UpdateAnimations(game.scene3d, dt);
  game.LateUpdate();
  if (sound) sound->LateUpdate();
  platform::Audio::Update(dt);
  game.Render();
}

void Quillhaven::GoToPage(int pageIndex, bool skipAnimations) {
  const bool fromLevel = pages.IsCurrentPageALevel();
  const PageSpec* target = pages.Spec(pageIndex);
  const bool toLevel = target && target->kind == PageKind::Level;
  const bool samePage = pageIndex == pages.currentPageIndex;
  // The page already shown, with nothing to flip or zoom, leaves the book open on it; every
  // other way ends in the state it names.
  GameState next = samePage ? GameState::OpenOnPage : state;
  if (fromLevel && !toLevel) {
    // Out of a level. The zoom arrives with the level pages; until then the page swaps at once.
    if (!samePage) {
      pages.GoToPageImmediate(pageIndex, true);
      next = GameState::GoingFromLevelToIndex;
    }
  } else {
    // A flip (and, until the zoom into a level arrives with the level pages, the way in too).
    next = GameState::GoingFromIndexToIndex;
    FlipToPage(pageIndex, skipAnimations);
  }
  state = next;
}

void Quillhaven::FlipToPage(int pageIndex, bool skipAnimations) {
  if (pageIndex == pages.currentPageIndex) return;
  advertising.Notify("OpenGameUI");
  // The turning leaf arrives with the book's pages; until then every flip is immediate.
  (void)skipAnimations;
  pages.GoToPageImmediate(pageIndex, true);
}

}  // namespace qh::shell
