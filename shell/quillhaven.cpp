/*
 * Runs the game as a 3D scene of a book on a table, whose pages are a flat 2D scene drawn into a
 * texture on the page mesh. Start loads settings, levels, progress and pages in that order; after
 * it RunEngineFrame takes each frame through Update, the current page, routines, animations,
 * LateUpdate and Render. Update casts the pointer's ray at the book and drives a state machine.
 * GoToPage picks the cutscene or flip for a journey, and the machine rests again when both have
 * finished. Pages call back into this object as their host and share its services and progress.
 */
#include "shell/quillhaven.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include <fstream>

#include "animation/game_animation.h"
#include "levelpage/level_page.h"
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
  // Both marks count from the time gathered so far, so the first measuring period ends one full
  // period after this call.
  m_FpsNextPeriod = timeAccumulator + fpsMeasurePeriod;
  lastTimeItDidNotStruggle = timeAccumulator;
}

// Counts frames over a fixed period and compares the rate with the target. The flag it raises
// stays up until a good period or ResetStruggle takes it down.
void PerformanceMonitor::Update(float deltaTime, int targetFrameRate, bool slowKey) {
  timeAccumulator += deltaTime;
  ++m_FpsAccumulator;
  if (timeAccumulator > m_FpsNextPeriod) {
    fps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
    m_FpsAccumulator = 0;
    // Steps on from the old mark and not from the present moment, so the time a frame ran over
    // counts towards the next period.
    m_FpsNextPeriod += fpsMeasurePeriod;
    // With a target of 60 the bar is 54: a period at 53 is slow, one at 54 is not. A slow period
    // raises the flag once more than 3 seconds have passed since the last good one, so a short
    // hitch changes nothing.
    if (static_cast<float>(fps) < 0.9f * static_cast<float>(targetFrameRate)) {
      if (timeAccumulator - lastTimeItDidNotStruggle > 3) isStrugglingToKeepUp = true;
    } else {
      isStrugglingToKeepUp = false;
      lastTimeItDidNotStruggle = timeAccumulator;
    }
  }
  // Comes after the measurement, so a good period ending in the same frame cannot take the forced
  // flag down again.
  if (slowKey) isStrugglingToKeepUp = true;
}

// Starts the 3 seconds of patience anew. The running period and its frame count go on undisturbed.
void PerformanceMonitor::ResetStruggle() {
  isStrugglingToKeepUp = false;
  lastTimeItDidNotStruggle = timeAccumulator;
}

// Resets on pausing and on resuming alike, since time spent away from the game says nothing about
// how fast it draws.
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
  // The book fills any window: a narrower one than 16:9 sees more table above and below.
  camera3d.SetFitAspect(16.0f / 9.0f);
  // Has to come before the tilt, the bookmark, the flipper and the clips below, which take objects
  // of the set that Build puts into the scene.
  bookSet.Build(scene3d, services.pictures);
  pageMesh = bookSet.pageMesh;
  bookCoverLeft = bookSet.bookCoverLeft;
  bookCoverRight = bookSet.bookCoverRight;
  camera2d.background = {0.96f, 0.93f, 0.85f, 1};
  bookTilt = std::make_unique<BookTilt>(*bookSet.book);
  bookmark = std::make_unique<Bookmark>(*bookSet.book);
  bookmark->tunedForVideoRecording = book.tunedForVideoRecording;
  bookmark->playSound = [this](const char* id) { services.PlaySound(id); };
  // The textures go in by address: CreatePageTextures first makes them in Start and replaces them
  // when the window changes size, and the flipper must see the current ones.
  FlipCanvas canvas{&camera2d, &scene2d, &camera2DRenderTexture, &stationaryPageTexture,
                    [this](const std::string& name) { return CreateCameraRenderTexture(name); }};
  flipper = std::make_unique<PageFlipper>(services, pages, bookSet, canvas, advertising);
  // The same rectangle as scene2d in CreateScreenMetrics, written out because that runs later, in
  // Start. Change the two together.
  arrows = std::make_unique<PageArrows>(*this, services, pages, scene2d, Rect{-1.692f, -1, 3.384f, 2});
  // Belongs to the flipper, so code that changes the page without a flip has to call it itself, as
  // the opening of the book in RunStateMachine does.
  flipper->onPageChanged = [this] {
    if (pages.IsCurrentPageALevel()) hasEverEnteredALevel = true;
    arrows->UpdateArrowButtons(true);
  };
  pages.hosts = {this, this, this, this, this};
  pages.makeLevelPage = [this](story::LevelID id, SceneObject& root) -> std::unique_ptr<Page> {
    // The next opening of the book lands on this level's contents (the page's first save keeps it).
    savegame.lastLevelId = id;
    return std::make_unique<levelpage::LevelPage>(root, services, *this, id);
  };
  // The links are plain pointers, so the bookmark and the flipper must have been made by now and
  // must stay where they are while the director uses them.
  CutsceneDirector::Links links{&services, &bookSet, cameraController, bookmark.get(), flipper.get(), &advertising,
                                &bookOpenAngle, bookOpenDefaultAngle};
  cutscenes = std::make_unique<CutsceneDirector>(links);
  BuildBookClips();
}

// Fills in the director's three book clips, so it needs the director to exist. Each clip is a
// length and a function that sets the whole pose from the time alone; times past the end are
// clamped and hold the last pose.
void Quillhaven::BuildBookClips() {
  // The book slides in over the table from the far side and settles.
  SceneObject* bookObject = bookSet.book;
  cutscenes->animBookArriving = {1.4f, [bookObject](float t) {
                                   const float x = std::clamp(t / 1.4f, 0.0f, 1.0f);
                                   // Fast at first, then slow: at 0.7 s x is 0.5 and ease 0.875,
                                   // so the book has 3.2 * 0.125 = 0.4 left to slide.
                                   const float ease = 1 - (1 - x) * (1 - x) * (1 - x);
                                   bookObject->localPosition = {0, 0, 3.2f * (1 - ease)};
                                 }};
  BookSet* set = &bookSet;
  const float open = bookOpenDefaultAngle;
  cutscenes->animOpenBook = {0.9f, [set, open](float t) {
                               const float x = std::clamp(t / 0.9f, 0.0f, 1.0f);
                               // Slow at both ends. The covers start at 180 and 0, the closed
                               // pose, and meet at the same angle: with an open angle of 10 they
                               // stand at 95 and 5 halfway through and at 10 and 10 at the end.
                               // That is the pose UpdateBookCoverAngle then keeps.
                               const float ease = x * x * (3 - 2 * x);
                               set->SetCoverAngles(180 - (180 - open) * ease, open * ease);
                             }};
  cutscenes->animCloseBook = {0.9f, [set, open](float t) {
                                const float x = std::clamp(t / 0.9f, 0.0f, 1.0f);
                                // The opening run backwards, from both covers at the open angle to
                                // 180 and 0.
                                const float ease = x * x * (3 - 2 * x);
                                set->SetCoverAngles(open + (180 - open) * ease, open * (1 - ease));
                              }};
}

Quillhaven::~Quillhaven() {
  // Routines may still hold pointers into the pages, the set and the cutscenes.
  services.routines.StopAll();
  // Done here by hand so that the page goes while the services and the progress it was given still
  // exist.
  pages.DestroyCurrentPage();
  // Another instance may have taken the global pointer since; that one is left in place.
  if (game == this) game = nullptr;
}

// The --windowed option outranks the stored setting. LoadSettings and UpdateSettings both reach
// the display through this method, so neither can take a windowed run to full screen.
void Quillhaven::ApplyScreen(bool fullScreen) {
  if (options_.windowed) fullScreen = false;
  const ScreenRequest r = ScreenRequestFor(fullScreen, Display::MainDisplayWidth(), Display::MainDisplayHeight(),
                                           camera2d.Aspect());
  // With --windowed fullScreen is false by now, so the first branch serves runs without the
  // option, at the requested size, and the second gives the size from the command line.
  if (fullScreen || !options_.windowed)
    Display::SetResolution(r.width, r.height, fullScreen);
  else
    Display::SetResolution(options_.windowWidth, options_.windowHeight, false);
}

void Quillhaven::ResolveSortingLayers() { services.zLayer = levelpage::ZLayer::Resolve(); }

// A 1280x720 window gives a view of 720, a height of 720 * 0.76 = 547 texels and a width of 2 *
// 463 = 926. A 1280x1024 window gives the same, as its width limits the view to 720.
util::Vector2 PageTextureSize(int windowWidth, int windowHeight) {
  // The 3D camera fits a 16:9 view of the book into the window; where it comes closest (a
  // level page) one row of texels of a page as tall as that view shows on 0.75 window pixels.
  // Texels beyond one a pixel only cost drawing, reading back and painting, never sharpness.
  constexpr float kPageTexelsPerViewPixel = 0.76f;
  const float view = std::min(static_cast<float>(windowHeight), static_cast<float>(windowWidth) * 9 / 16);
  // The lower bounds keep the size usable for a window of no height, which would get 2 by 1
  // texels.
  const float height = std::max(1.0f, std::round(view * kPageTexelsPerViewPixel));
  // Even, so the two halves a page flip copies meet without a column left out.
  return {std::max(2.0f, 2 * std::round(height * 1.692f / 2)), height};
}

// The page measures 3.384 by 2 units in whatever window; just the number of texels follows the
// window's size. CreatePageTextures reads that number, so it must run after this.
void Quillhaven::CreateScreenMetrics() {
  screenMetrics.isWide = true;
  screenMetrics.scene2d = {-1.692f, -1, 3.384f, 2};
  screenMetrics.renderTextureSize = PageTextureSize(Display::WindowWidth(), Display::WindowHeight());
  camera2d.view = screenMetrics.scene2d;
}

void Quillhaven::FitCameraToScreen() {
  // The field of view that frames the book for the page camera's shape.
  const float aspect = camera2d.Aspect();
  // The special shapes are 5:4, 4:3 and 16:10, each matched to within 0.01. An aspect of 1.692,
  // that of a 3.384 by 2 page, matches none of them and takes the last value.
  const float fov = std::fabs(aspect - 1.25f) < 0.01f       ? 27
                    : std::fabs(aspect - 4.0f / 3.0f) < 0.01f ? 26
                    : std::fabs(aspect - 1.6f) < 0.01f        ? 21
                                                              : 19.5f;
  // 19.5 is what the constructor set, and then its 16:9 fitting stays in force as well. The
  // literal is compared with itself, so the exact test on floats holds.
  if (fov != 19.5f) {
    camera3d.fieldOfView = fov;
    camera3d.SetLetterboxTarget(static_cast<float>(Display::WindowWidth()), static_cast<float>(Display::WindowHeight()));
  }
}

// The camera's target, the page mesh and the set must all hold the same texture, or the book would
// show a page that is no longer drawn. Render calls this again after a change of window size, just
// before it draws the page, so the new texture is filled in the same frame.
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
  // The display is set before CreateScreenMetrics measures the window.
  if (!options_.windowed) Display::SetResolution(Display::MainDisplayWidth(), Display::MainDisplayHeight(), true);
  ResolveSortingLayers();
  settingsPath = SettingsPath(options_.dataDir);
  // The progress and the check of the data folder below both work through these preferences.
  prefs = std::make_unique<platform::Preferences>(platform::PrefsFolder(options_.dataDir));
  // The game draws its own cursor.
  SetCursor(CursorType::arrow);
  Display::ShowSystemCursor(false);
  CreateScreenMetrics();
  FitCameraToScreen();
  // This may call ApplyScreen and change the window after it was measured. Nothing needs
  // correcting here: Render compares the sizes and makes metrics and textures anew when they
  // differ.
  LoadSettings(settingsPath, settings, [this](bool fullScreen) { ApplyScreen(fullScreen); });
  services.language = settings.language;
  bookSet.SetCoverLanguage(services.pictures, services.language);
  CreatePageTextures();
  services.pictures.Load(768);
  // The progress is checked against the levels, so the campaign comes first.
  levels::Campaign::LoadSpecs(book.tunedForVideoRecording);
  LoadSavegame(*prefs, savegame, solvedLevelsMainGoals, solvedLevelsSecretGoals);
  // The pages are laid out from the chapters, so this too must wait until LoadSpecs has run.
  pages.LoadBookPages(levels::Campaign::Data().chapters);
  CheckDataFolderWritable();
  if (book.tunedForVideoRecording) {
    // An intensity of zero turns the flapping formula in Update into a constant, so the covers
    // keep still.
    flappingIntensity = 0;
    platform::Audio::SetMusicMute(true);
  }
  platform::Quality::SetLevel(presentation::Utils::ComputeBestQualityLevelForThisComputer());
  perf.Start();
  bookSet.SetCoverAngles(180, 0);
  // GoToPage and RunEngineFrame test this pointer before they use it. The volumes are set ahead of
  // its Start, so that it begins with the player's own.
  services.sound = std::make_unique<sound::SoundManager>();
  services.sound->SetVolumes(settings.musicVolume, settings.sfxVolume);
  services.sound->Start();
  // Where a click turns the page, whatever the arrows show (a hair inside the page's edge,
  // where the pointer still meets the page).
  const Rect edge = screenMetrics.scene2d;
  // With the page's edges at -1.692 and 1.692 the two margins begin 0.02 further in, at -1.672 and
  // 1.672, and reach inwards by kMarginWidth.
  const Rect scene{edge.x + 0.02f, edge.y + 0.02f, edge.width - 0.04f, edge.height - 0.04f};
  rectangles.PermaRect({scene.x, scene.y, PageArrows::kMarginWidth, scene.height}, 1, 0, 0, "left margin");
  rectangles.PermaRect({scene.xMax() - PageArrows::kMarginWidth, scene.y, PageArrows::kMarginWidth, scene.height}, 1, 0,
                       0, "right margin");
  // Comes last because it needs the pages, the progress, the textures and the closed covers set up
  // above.
  if (options_.startLevel) OpenOnLevelPage(*options_.startLevel);
}

void Quillhaven::OpenOnLevelPage(story::LevelID id) {
  // An unknown level is logged and the state left as it was, so the book starts as it would
  // without the option.
  if (!levels::Campaign::Find(id)) {
    LogError("there is no level " + util::EnumName(id) + " to open the book on");
    return;
  }
  int page = pages.FindPageForLevel(id);
  if (page < 0) {
    // A level no chapter lists (a designer's) gets a page at the end of the book.
    pages.pages.push_back({PageKind::Level, id, nullptr});
    // The new page is the last one: in a book of 12 pages, 0 to 11, it becomes page 12.
    page = static_cast<int>(pages.pages.size()) - 1;
  }
  // Straight onto the page, the book and the camera as the zoom from the contents leaves them
  // (so the page's points are where a player finds them): no arriving book, no opening.
  state = GameState::OpenOnPage;
  // GoToPage asks for this before it goes back to the menu music on leaving a level.
  hasEverEnteredALevel = true;
  bookmark->MakeVisible(true);
  cutscenes->StartIndexToLevel(page, true);
  // Start left the covers closed at 180 and 0, and no opening clip runs on this path to move them.
  UpdateBookCoverAngle();
}

void Quillhaven::CheckDataFolderWritable() {
  // A data folder that cannot take a file would lose every save silently; say so at start.
  std::string why;
  // Writes an empty trial file the way real files are written and takes it away again.
  if (!platform::WriteFileAtomic(prefs->Folder() / "write-check", "", &why)) {
    LogError("progress cannot be saved in " + prefs->Folder().string() + ": " + why);
    ProgressNotSaved();
    return;
  }
  std::error_code ec;
  // Given an error code, remove does not throw; a trial file left lying does no harm to the start.
  std::filesystem::remove(prefs->Folder() / "write-check", ec);
}

void Quillhaven::ProgressNotSaved() {
  // The first failure raises the notice and later ones return here, so a run of failing saves does
  // not hold it on screen. LateUpdate counts the six seconds down and Render draws while any are
  // left.
  if (progressNoticeGiven_) return;
  progressNoticeGiven_ = true;
  progressNoticeSeconds = 6;
}

void Quillhaven::WriteProgress() {
  // A synced write can take longer than a frame on a busy disk, and the level page saves after
  // every drop: the write goes on beside the game, and a failure comes back in a later Update.
  SaveGameInBackground(savegame, *prefs);
}

bool Quillhaven::IsDevelopmentBuild() const { return platform::Application::IsDevelopmentBuild(); }

bool Quillhaven::KeyDown(platform::Key key) const { return platform::Input().Snapshot().Down(key); }

// Takes the first there is of four: the arrangement from the command line, the one the player
// left, the level's own start, and an empty one.
story::StoryConfig Quillhaven::ArrangementToShow(story::LevelID id) {
  if (options_.startArrangement && options_.startLevel == id) {
    story::StoryConfig config = *options_.startArrangement;
    // Used up at the first showing: when the player comes back to the level, the saved arrangement
    // is shown instead. An unset startLevel equals no id, so then this branch is not taken.
    options_.startArrangement.reset();
    return config;
  }
  if (const story::StoryConfig* current = savegame.GetCurrentConfig(id)) return *current;
  if (const levels::LevelSpec* spec = levels::Campaign::Find(id)) return story::StoryConfig::FromSpec(*spec);
  return {};
}

// One solved secret goal is enough. It reads the savegame directly, so forceAllSecretsSolved,
// which Progress passes on, has no effect here, and levels outside the chapters do not count.
bool Quillhaven::HasEverSolvedASecretLevel() const {
  for (const levels::Chapter& chapter : levels::Campaign::Data().chapters)
    for (const levels::ChapterLevelEntry& entry : chapter.levels)
      if (const levels::LevelSpec* spec = levels::Campaign::Find(entry.id))
        for (const levels::LevelGoalSpec& secret : spec->secrets)
          if (savegame.IsGoalSolved(entry.id, secret.id)) return true;
  return false;
}

std::string Quillhaven::GetClipboard() { return platform::Clipboard::Get(); }
void Quillhaven::SetClipboard(const std::string& text) { platform::Clipboard::Set(text); }

// Nullopt when the pixel's ray misses both page colliders. PagePointToWindow below is its inverse
// and calls it over and over.
std::optional<Vector3> Quillhaven::WindowToPagePoint(Vector2 window) {
  std::optional<Vector3> out;
  for (const RaycastHit& hit : platform::Physics::RaycastAll(scene3d, camera3d.ScreenPointToRay(window))) {
    if (!IsPageCollider(hit.object)) continue;
    // The distance from the collider's position is measured in collider sizes. One collider width
    // is half the page, 1.692 units, so a hit a quarter of a width to the right gives x = 0.423;
    // one collider depth is the full height of 2. CollectInput holds the same formula for mouse2d,
    // and the two must stay alike.
    const Vector3 c = hit.object->WorldPosition();
    const Vector3 s = hit.object->ColliderBounds()->size();
    out = Vector3{(hit.point.x - c.x) / s.x * 0.5f * screenMetrics.scene2d.width,
                  (hit.point.z - c.z) / s.z * screenMetrics.scene2d.height, 0};
  }
  return out;
}

// Solves by Newton's method, since a tilted page in perspective has no simple inverse here.
// Nullopt when the search leaves the page.
std::optional<Vector2> Quillhaven::PagePointToWindow(Vector3 page) {
  // Start where the flat page would be and walk the pixel until the ray lands on the point.
  const float lift = std::sin(bookOpenAngle * platform::kDegToRad) * std::fabs(page.x);
  const Vector3 guess = camera3d.WorldToScreenPoint({page.x, BookSet::kBlockHeight + lift, page.y});
  Vector2 w{guess.x, guess.y};
  // Stops as soon as a step is small enough; after eight steps it returns the pixel reached so
  // far.
  for (int iteration = 0; iteration < 8; ++iteration) {
    const auto at = WindowToPagePoint(w);
    const auto right = WindowToPagePoint({w.x + 1, w.y});
    const auto down = WindowToPagePoint({w.x, w.y + 1});
    // All three pixels have to lie on the page, as the change per pixel is measured between them.
    if (!at || !right || !down) return std::nullopt;
    // The step from the page point's change per pixel in each direction.
    const float a = right->x - at->x, b = down->x - at->x, c = right->y - at->y, d = down->y - at->y;
    // If a pixel to the right adds 0.004 to x, a pixel down takes 0.004 from y, and the target is
    // 0.04 right and 0.02 up, det is -0.000016 and the step comes to 10 pixels right and 5 up.
    const float det = a * d - b * c;
    // Near zero the two directions run along one line, or the point does not move at all, and the
    // division below would throw the pixel far away.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float ex = page.x - at->x, ey = page.y - at->y;
    const Vector2 step{(d * ex - b * ey) / det, (a * ey - c * ex) / det};
    w = {w.x + step.x, w.y + step.y};
    if (std::fabs(step.x) < 0.01f && std::fabs(step.y) < 0.01f) break;
  }
  return w;
}

// LateUpdate calls this on each frame the book rests; the comparison near the end keeps the file
// from being written that often.
bool Quillhaven::WriteLayout(const std::string& path) {
  // The page's points (the level page's own, or any other page's), the arrows over it, and the
  // places on the book itself a hand reaches for.
  std::vector<PagePoint> onPage;
  // A level page has its own kind of list, which is brought into the common form here; other pages
  // answer through Points.
  if (const auto* level = dynamic_cast<const levelpage::LevelPage*>(pages.CurrentPage())) {
    for (const levelpage::LayoutPoint& p : level->LayoutPoints()) onPage.push_back({p.name, p.page});
  } else if (const Page* page = pages.CurrentPage()) {
    onPage = page->Points();
  }
  for (PagePoint& p : arrows->Points()) onPage.push_back(std::move(p));
  std::vector<std::pair<std::string, Vector2>> points;
  // A point for which no window pixel can be found is left out of the file.
  for (const PagePoint& p : onPage)
    if (const auto w = PagePointToWindow(p.page)) points.push_back({p.name, *w});
  // Things on the book itself have no page coordinates, so the middle of their collider is
  // projected. One that is missing, inactive or without bounds is passed over.
  const auto onBook = [&](const char* name, const SceneObject* collider) {
    if (!collider || !collider->ActiveInHierarchy()) return;
    const auto bounds = collider->ColliderBounds();
    if (!bounds) return;
    const Vector3 w = camera3d.WorldToScreenPoint(bounds->center());
    points.push_back({name, {w.x, w.y}});
  };
  onBook("book.closed", bookSet.bookCollider);
  // The closed book's bookmark is folded away inside it (its colliders stay where it was).
  if (bookmark->isVisible && state != GameState::ClosedBook) {
    onBook("bookmark.page", bookmark->goToMenuCollider);
    onBook("bookmark.table", bookmark->exitGameCollider);
  }
  // Written again whenever a point moves (a drop adds a character's point, a flip new titles).
  // The page the book rests on comes first, as a comment line readers of points skip.
  std::string text = "# page ";
  const Page* current = state == GameState::ClosedBook ? nullptr : pages.CurrentPage();
  text += current ? util::EnumName(current->Kind()) + " " + std::to_string(pages.currentPageIndex) : "closed";
  text += "\n";
  char line[160];
  for (const auto& [name, w] : points) {
    // The single decimal also settles what counts as a move: 100.01 and 100.04 both print as 100.0
    // and cause no new file.
    std::snprintf(line, sizeof line, "%s %.1f %.1f\n", name.c_str(), w.x, w.y);
    text += line;
  }
  if (text == layoutWritten_) return true;
  // Remembered before the file is opened, so a path that cannot be opened logs one error for each
  // change of the layout and not one for each frame.
  layoutWritten_ = text;
  std::ofstream out(path);
  out << "# the book's points in window pixels (" << Display::WindowWidth() << "x" << Display::WindowHeight()
      << "): NAME X Y\n"
      << text;
  if (!out) {
    LogError("cannot write the layout to " + path);
    return false;
  }
  return true;
}

// Tries the 16-bit format first where the display supports it, as it takes half the memory of
// ARGB32, then ARGB32, then once more with sides of at least one texel.
platform::Texture Quillhaven::CreateCameraRenderTexture(const std::string& name) {
  const int w = static_cast<int>(screenMetrics.renderTextureSize.x);
  const int h = static_cast<int>(screenMetrics.renderTextureSize.y);
  const auto format = Display::SupportsFormat(platform::TextureFormat::RGB565) ? platform::TextureFormat::RGB565
                                                                                : platform::TextureFormat::ARGB32;
  platform::Texture t = platform::Texture::CreateTarget(w, h, format, name);
  // Goes round again just when the first try was not ARGB32 already, as the same request would
  // fail the same way.
  if (!t && format != platform::TextureFormat::ARGB32) {
    LogWarning("RenderTexture创建失败: " + Display::LastError() + ", 尝试ARGB32回退");
    t = platform::Texture::CreateTarget(w, h, platform::TextureFormat::ARGB32, name);
  }
  if (!t) {
    LogError("RenderTexture创建失败: " + name);
    t = platform::Texture::CreateTarget(std::max(w, 1), std::max(h, 1), platform::TextureFormat::ARGB32,
                                        name + "_Fallback");
  }
  // A page is paper all over, so it is painted onto the book without blending (in software a
  // copy is several times cheaper), also where a blended stroke left its alpha a step short.
  Display::SetOpaque(t, true);
  return t;
}

// Of a picture with several frames the last one is used. An empty picture gives null, and Render
// then draws no cursor.
std::shared_ptr<const platform::Sprite> Quillhaven::GetSprite(const std::string& id) {
  const auto frames = services.pictures.GetFrames(id, false);
  return frames->empty() ? nullptr : frames->back().sprite;
}

// Update sets the arrow at the start of each frame and later code may replace it, so the last call
// in a frame decides. A type without a picture of its own leaves the former picture in place.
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

// Runs twice a frame, for Update and then for the current page. It changes nothing in the game, so
// the second call simply sees the book as Update left it.
QuillhavenInput Quillhaven::CollectInput() {
  const platform::InputSnapshot& in = platform::Input().Snapshot();
  QuillhavenInput input;
  input.mouse3d = camera3d.ScreenToWorldPoint({in.pointer.x, in.pointer.y, 4});
  input.mouseRay = camera3d.ScreenPointToRay(in.pointer);
  input.hitStuff = platform::Physics::RaycastAll(scene3d, input.mouseRay);
  // One ray can hit several things, so the page and the bookmark may both be reported. Off the
  // page isMouseOverPage stays false, and mouse2d then has no meaning.
  for (const RaycastHit& hit : input.hitStuff) {
    if (IsPageCollider(hit.object)) {
      const Vector3 c = hit.object->WorldPosition();
      const Vector3 s = hit.object->ColliderBounds()->size();
      input.mouse2d.x = (hit.point.x - c.x) / s.x * 0.5f * screenMetrics.scene2d.width;
      input.mouse2d.y = (hit.point.z - c.z) / s.z * screenMetrics.scene2d.height;
      input.isMouseOverPage = true;
    }
    else if (hit.object == bookmark->goToMenuCollider)
      input.hoveringOnBookmarkGoToMenu = true;
    else if (hit.object == bookmark->exitGameCollider)
      input.hoveringOnBookmarkExitGame = true;
  }
  input.mousePressed = in.Held(MouseButton::Primary);
  input.mouseJustPressed = in.Down(MouseButton::Primary);
  input.rightMousePressed = in.Held(MouseButton::Secondary);
  input.rightMouseJustPressed = in.Down(MouseButton::Secondary);
  const bool control = in.Held(Key::LeftControl) || in.Held(Key::RightControl);
  input.pressedCopy = control && in.Down(Key::C);
  input.pressedPaste = control && in.Down(Key::V);
  const bool shift = in.Held(Key::LeftShift) || in.Held(Key::RightShift);
  // Ctrl+Shift+Z is redo, so undo asks for Shift to be up; otherwise one press would count as
  // both.
  input.pressedUndo = control && !shift && in.Down(Key::Z);
  input.pressedRedo = control && (in.Down(Key::Y) || (shift && in.Down(Key::Z)));
  return input;
}

void Quillhaven::UpdateBookCoverAngle() { bookSet.SetCoverAngles(bookOpenAngle, bookOpenAngle); }

void Quillhaven::Update() {
  const float dt = platform::Time::DeltaTime();
  const platform::InputSnapshot& keys = platform::Input().Snapshot();
  cursorPosition = keys.pointer;
  // Saves run beside the game, and their failures are gathered here, a frame or more after
  // WriteProgress. Before Start there are no preferences to ask.
  if (prefs && prefs->CollectBackgroundFailures() > 0) {
    LogError("SaveGame: progress could not be written; the stored one is unchanged");
    ProgressNotSaved();
  }
  advertisingClock.Advance(dt, book.advertisingIntervalSeconds, advertising);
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
      // The phase 4.712389 is three quarters of a turn, where the sine is -1, so the flapping
      // starts exactly at the default angle. From there it dips and returns: with an angle of 10
      // and an intensity of 0.1 the covers move between 10 and 9.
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
      bookTilt->BeginFingerSlide(hit);
      // A closed book reacts to the pointer passing over, but a poke with its sound needs the open
      // book and a fresh click.
      if (input.mouseJustPressed && state == GameState::OpenOnPage) {
        bookTilt->SmallPoke(hit);
        services.PlaySound(sound::SoundId::ui_poked_book);
      }
    }
    if (!touched) bookTilt->EndFingerSlide();
  }
  RunStateMachine(input);
  // The developer's list of every level.
  if (keys.Down(Key::F2) && (state == GameState::OpenOnPage || state == GameState::GoingFromIndexToIndex) &&
      !pages.IsCurrentPageALevel() && cutscenes->IsDone()) {
    const int debugPage = pages.FindFirstPage(PageKind::Debug);
    if (debugPage >= 0) GoToPage(debugPage, SkipsCutscenes());
  }
  // Follows the state machine, so a cutscene started above already moves on in this frame, while
  // the IsDone tests up there saw the state the last frame left.
  cutscenes->Update(dt);
  bookTilt->Update(dt);
  bookmark->Update(dt);
  if (keys.Down(Key::R)) EraseSavegameKeepingABackup();
  DeveloperKeys();
  if (keys.pauseChanged) perf.OnApplicationPause(*keys.pauseChanged);
  // Must stand directly before AdaptQuality, which reads the flag and clears it in the same frame.
  // The semicolon key raises it by hand.
  perf.Update(dt, platform::Time::TargetFrameRate(), keys.Down(Key::Semicolon));
  AdaptQuality();
}

// A waiting state breaks out until its cutscene has finished. The fallthroughs let a run that
// skips cutscenes pass several states within one frame.
void Quillhaven::RunStateMachine(QuillhavenInput& input) {
  const bool skip = SkipsCutscenes();
  switch (state) {
    case GameState::Initialize:
      cutscenes->StartBookArriving(skip);
      state = GameState::ClosedBook;
      services.PlayMusic(sound::SoundId::music_intro);
      [[fallthrough]];
    case GameState::ClosedBook: {
      // Clicks do not count while the book is still sliding in or its covers are still closing.
      if (!cutscenes->IsDone()) break;
      const auto hits = platform::Physics::RaycastAll(scene3d, camera3d.ScreenPointToRay(cursorPosition));
      const bool onBook = std::any_of(hits.begin(), hits.end(),
                                      [&](const RaycastHit& h) { return h.object == bookSet.bookCollider; });
      if (!onBook) break;
      SetCursor(CursorType::finger);
      if (!input.mouseJustPressed) break;
      services.PlaySound(sound::SoundId::open_book);
      // The book opens on the contents that list the level last visited; a negative answer, as in
      // a book without such a page, leads to the default start.
      int target = FindIndexPageForLevel(savegame.lastLevelId);
      if (target < 0) target = pages.defaultStartingPageIndex;
      // The page is put in place while the covers are still shut, so there is something to see as
      // they open.
      pages.GoToPageImmediate(target, true);
      // The hook is the flipper's, which took no part in this change of page, so it is called by
      // hand to set up the arrows.
      flipper->onPageChanged();
      cutscenes->StartOpenBook(skip);
      state = GameState::OpeningBook;
      [[fallthrough]];
    }
    case GameState::OpeningBook:
      if (!cutscenes->IsDone()) break;
      bookOpenAngle = bookOpenDefaultAngle;
      // Asks for the page already in place. Without freePageFlipping GoToPage sends a contents
      // page through its last branch, and a following frame comes to rest in OpenOnPage.
      GoToPage(pages.currentPageIndex < 0 ? pages.defaultStartingPageIndex : pages.currentPageIndex, false);
      break;
    case GameState::OpenOnPage:
      UpdateBookCoverAngle();
      if (pages.IsCurrentPageALevel() && !book.freePageFlipping) {
        if (input.hoveringOnBookmarkGoToMenu) SetCursor(CursorType::finger);
        const bool clicked = input.hoveringOnBookmarkGoToMenu && input.mouseJustPressed;
        if (clicked) services.PlaySound(sound::SoundId::clicked_bookmark);
        // Both ways out wait until the player has arrived, so an Escape during the journey does
        // not turn it round.
        if ((clicked || platform::Input().Snapshot().Down(Key::Escape)) && pages.currentPageIsWherePlayerIsAt) {
          const PageSpec* spec = pages.Spec(pages.currentPageIndex);
          if (spec) GoToPage(FindIndexPageForLevel(spec->levelId), skip);
          // Leaves the switch, since the page and the state tested below have just been changed.
          break;
        }
        if (pages.currentPageIsWherePlayerIsAt && !book.tunedForVideoRecording) {
          const PageSpec* spec = pages.Spec(pages.currentPageIndex);
          const BookProgress progress = Progress();
          // Main goals are enough while the jester is off; with it on the secrets have to be
          // solved as well. The call repeats on each frame this holds, and GoToPage stops the
          // animation on the way out of the level.
          if (spec && progress.IsLevelSolvedMainGoals(spec->levelId) &&
              (!progress.IsJesterEnabled() || progress.IsLevelSolvedSecrets(spec->levelId)))
            bookmark->StartLevelCompleteAnimation();
        }
      } else if (!pages.IsCurrentPageALevel() && input.hoveringOnBookmarkExitGame) {
        SetCursor(CursorType::finger);
        if (input.mouseJustPressed) {
          // The state changes at once, and the IsDone test of ClosedBook holds further clicks back
          // until the covers are down.
          state = GameState::ClosedBook;
          cutscenes->StartCloseBook(skip);
          services.PlaySound(sound::SoundId::clicked_bookmark_closing_book);
          pages.DestroyCurrentPage();
          arrows->UpdateArrowButtons(true);
          break;
        }
      }
      RunArrowHandling(input);
      break;
    case GameState::GoingFromLevelToIndex:
    case GameState::GoingFromIndexToLevel:
    case GameState::GoingFromIndexToIndex:
      UpdateBookCoverAngle();
      // A journey may use a flip, a cutscene or both, so both have to be over. The arrows are
      // handled in the same frame, so the first frame at rest already takes a click.
      if (!flipper->IsRunningPageFlippingAnimations() && cutscenes->IsDone()) {
        state = GameState::OpenOnPage;
        RunArrowHandling(input);
      }
      break;
    case GameState::EndOfDemo:
      // Nothing leads the book here: the end of the demo is the ending page.
      break;
  }
}

// The arrows answer when no cutscene runs and, unless freePageFlipping is on, not in a level,
// which is left by the bookmark or Escape.
void Quillhaven::RunArrowHandling(const QuillhavenInput& input) {
  if (!cutscenes->IsDone()) return;
  if (pages.IsCurrentPageALevel() && !book.freePageFlipping) return;
  if (state != GameState::OpenOnPage && state != GameState::GoingFromIndexToIndex) return;
  arrows->RunArrowHandling(input);
}

// Goes down one quality level for each spell of slowness. The reset gives the new level its own 3
// seconds to prove itself before the next step.
void Quillhaven::AdaptQuality() {
  const int q = platform::Quality::Level();
  // At level 1 the camera's looks are not drawn: a full-screen wash is too dear there.
  if (q == 1) cutscenes->volumesShown = false;
  if (perfAdaptivenessGaveUp || q < 1 || !perf.isStrugglingToKeepUp) return;
  perf.ResetStruggle();
  platform::Quality::SetLevel(q - 1);
  LogMessage("Lowering quality from " + platform::Quality::Name(q) + " to " + platform::Quality::Name(q - 1));
  // This was the step down to level 0, so the resolution is the last thing left to lower.
  if (q == 1) {
    const int w = Display::WindowWidth() / 2, h = Display::WindowHeight() / 2;
    // Half the size is accepted if it is still 45% of the display each way. On a 1920x1080 display
    // a full-size window is halved, as 960 is above 864 and 540 above 486; a 1280x720 one is not,
    // as 640 falls below 864.
    if (static_cast<float>(w) >= 0.45f * static_cast<float>(Display::MainDisplayWidth()) &&
        static_cast<float>(h) >= 0.45f * static_cast<float>(Display::MainDisplayHeight())) {
      LogMessage("Considering resolution " + std::to_string(w) + " x " + std::to_string(h));
      Display::SetResolution(w, h, Display::IsFullScreen());
      perf.ResetStruggle();
    }
    // Set whether or not the resolution was halved, so a game that is still slow afterwards is
    // left as it is.
    perfAdaptivenessGaveUp = true;
  }
}

void Quillhaven::DeveloperKeys() {
  const platform::InputSnapshot& keys = platform::Input().Snapshot();
  if (!keys.Down(Key::S) && !keys.Down(Key::F) && !keys.Down(Key::F3)) return;
  // The clock's count goes into the file names, so one picture does not overwrite another.
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  const std::string desktop = platform::Application::DesktopFolder();
  if (keys.Down(Key::F3)) rectangles.showRectangles = !rectangles.showRectangles;
  if (keys.Down(Key::S)) {
    const std::string name = "quillhaven_" + std::to_string(ticks) + ".png";
    // Just notes the path; no picture is written in this method. With S and F pressed in the same
    // frame, S is the one that counts.
    pendingScreenshotPath = desktop + "/" + name;
    LogMessage("saved screenshot to desktop: " + name);
  } else if (keys.Down(Key::F)) {
    presentation::Utils::DumpRenderTexture(camera2d, scene2d, camera2DRenderTexture,
                                           desktop + "/quillhaven_camera2d_" + std::to_string(ticks) + ".png");
  }
}

void Quillhaven::LateUpdate() {
  // Read again after Update so that the cursor is drawn where the pointer is last known to be.
  cursorPosition = platform::Input().Snapshot().pointer;
  progressNoticeSeconds = std::max(0.0f, progressNoticeSeconds - platform::Time::DeltaTime());
  // Only where the book rests: mid-flip or mid-zoom the points are on their way.
  const bool resting = (state == GameState::OpenOnPage || state == GameState::ClosedBook) && cutscenes->IsDone() &&
                       !flipper->IsRunningPageFlippingAnimations();
  if (!options_.layoutOut.empty() && resting) WriteLayout(options_.layoutOut);
  // Resting on another page, the pictures only pages left behind showed are let go, the
  // longest unshown first, beyond what a few pages take: a long session keeps what it shows
  // and what it showed lately (a return to the contents costs no loading), not every picture
  // it ever showed.
  if (resting && pages.currentPageIndex != picturesForgottenAt_) {
    picturesForgottenAt_ = pages.currentPageIndex;
    constexpr std::size_t kKeptUnshown = 64u << 20;
    services.pictures.ForgetUnused(kKeptUnshown);
  }
}

void Quillhaven::Render() {
  // The window changed size (resized, or full screen at another resolution): the pages are
  // drawn anew for it.
  if (Display::WindowHeight() > 0 &&
      !(PageTextureSize(Display::WindowWidth(), Display::WindowHeight()) == screenMetrics.renderTextureSize)) {
    CreateScreenMetrics();
    CreatePageTextures();
  }
  // The order matters: the page scene fills its texture first, then the target goes back to the
  // window, and the 3D scene paints that texture onto the book. The other way round the book would
  // show the page as it was a frame ago.
  camera2d.Render(scene2d);
  Display::SetTarget({});
  camera3d.Render(scene3d);
  const Rect viewport = camera3d.Viewport(Display::WindowWidth(), Display::WindowHeight());
  const util::Color look = cutscenes->LookOverlay();
  // An overlay this faint would hardly change a pixel, yet filling the whole viewport has its
  // price. The fade comes after the look and so darkens it too.
  if (look.a > 0.005f) Display::FillRect(viewport, look);
  if (cutscenes->fadeEnabled && cutscenes->fadeAlpha > 0.005f) Display::FillRect(viewport, {0, 0, 0, cutscenes->fadeAlpha});
  DrawDebugRectangles();
  if (cursorImage && cursorImage->texture) {
    // The picture's pivot is its hot spot, placed on the pointer.
    const float scale = book.tunedForVideoRecording ? 1.5f : 1.0f;
    const float w = cursorImage->rect.width * scale, h = cursorImage->rect.height * scale;
    const float x = cursorPosition.x - cursorImage->pivot.x * w;
    // The pivot counts from the bottom of the picture while window pixels count from the top,
    // hence the 1 - y. A pivot of (0, 1) puts the picture's top left corner on the pointer.
    const float y = cursorPosition.y - (1 - cursorImage->pivot.y) * h;
    Display::DrawQuad(cursorImage->texture, cursorImage->rect, {Vector2{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}},
                      {1, 1, 1, 1});
  }
  if (progressNoticeSeconds > 0) {
    const float ww = static_cast<float>(Display::WindowWidth()), wh = static_cast<float>(Display::WindowHeight());
    // A 720 pixel window gives letters of size 22; below a height of 384 the size stays at 12.
    const int size = std::max(12, static_cast<int>(wh / 32));
    static constexpr levels::LocalText kNotSaved{"进度没有保存：数据文件夹无法写入",
                                                 "Progress is not being saved: the data folder cannot be written"};
    const std::string notice(kNotSaved.In(services.language));
    const Vector2 m = platform::Text::Measure(notice, size);
    // The box is 12 pixels wider than the text on both sides and 6 higher above and below, which
    // is where the 6 in the text's centre below comes from.
    Display::FillRect({(ww - m.x) / 2 - 12, wh * 0.04f, m.x + 24, m.y + 12}, {0.2f, 0.05f, 0.03f, 0.85f});
    platform::Text::DrawCentered(notice, size, {ww / 2, wh * 0.04f + 6 + m.y / 2}, {1, 0.93f, 0.8f, 1});
  }
}

void Quillhaven::DrawDebugRectangles() {
  if (rectangles.showRectangles && pages.CurrentPage()) {
    std::vector<PagePoint> points = pages.CurrentPage()->Points();
    if (const auto* level = dynamic_cast<const levelpage::LevelPage*>(pages.CurrentPage()))
      for (const levelpage::LayoutPoint& p : level->LayoutPoints()) points.push_back({p.name, p.page});
    // Each point gets a square of 0.06 page units with the point in its middle.
    for (const PagePoint& p : points) rectangles.Rect({p.page.x - 0.03f, p.page.y - 0.03f, 0.06f, 0.06f}, 0, 0.7f, 0, p.name);
  }
  if (!rectangles.showRectangles) {
    rectangles.UpdateAndRender({}, {});
    return;
  }
  // Made the first time the rectangles are shown: a single white texel that the quads stretch and
  // tint with their own colour.
  if (!debugLineTexture_) {
    const std::uint32_t white = 0xFFFFFFFFu;
    debugLineTexture_ = platform::Texture::FromPixels(1, 1, std::span<const std::uint32_t>(&white, 1), "debug rectangle");
  }
  rectangles.UpdateAndRender([this](Vector3 p) { return PagePointToWindow(p); },
                             [this](Vector2 a, Vector2 b, util::Color color) {
                               // A line one pixel wide: a quad half a pixel to each side of it.
                               const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
                               // The division by the length below needs a line that has one.
                               if (length < 0.01f) return;
                               // A line from (10, 20) to (30, 20) gets n = (0, 0.5) and so a quad
                               // from y 19.5 to 20.5.
                               const Vector2 n{-dy / length * 0.5f, dx / length * 0.5f};
                               Display::DrawQuad(debugLineTexture_, {0, 0, 1, 1},
                                                 {Vector2{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y},
                                                  {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}},
                                                 color);
                             });
}

void Quillhaven::OnApplicationQuit() { LogMessage("quitting..."); }

void Quillhaven::GrantAchievement(story::Achievement) {}

void Quillhaven::RequestWishlist() {
  if (options_.storeLink.empty()) return;
  platform::Application::OpenURL(options_.storeLink);
}

// The copy is stored and saved before anything is erased; if that save fails, the method returns
// with the progress untouched. A blank document has nothing worth keeping and is erased without a
// copy.
void Quillhaven::EraseSavegameKeepingABackup() {
  const auto document = prefs->GetString(kSaveGameKey);
  if (document && document->find_first_not_of(" \t\r\n") != std::string::npos) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", std::gmtime(&now));
    std::string key = std::string(kSaveGameKey) + ".erased-" + stamp;
    // The stamp counts in whole seconds, so a second erasing within the same second adds "-2", the
    // next "-3", and no earlier copy is overwritten.
    for (int n = 2; prefs->HasKey(key); ++n) key = std::string(kSaveGameKey) + ".erased-" + stamp + "-" + std::to_string(n);
    prefs->SetString(key, *document);
    if (!prefs->Save()) {
      LogError("SaveGame not erased: its backup " + key + " could not be written");
      return;
    }
    LogMessage("SaveGame kept as " + key + " before erasing");
  }
  shell::EraseSavegame(*prefs, savegame, solvedLevelsMainGoals, solvedLevelsSecretGoals);
}

// The language is held in the settings, in the services and on the cover, and all three have to
// change together. Nothing is written to disk here, and text already standing on the current page
// is not redone.
void Quillhaven::SetLanguage(levels::Language language) {
  settings.language = language;
  services.language = language;
  bookSet.SetCoverLanguage(services.pictures, language);
}

// Needs Start to have run. Routines and animations follow Update, so what it started moves in the
// same frame, and Render comes last to draw the result of them all.
void RunEngineFrame(Quillhaven& game) {
  const float dt = platform::Time::DeltaTime();
  sound::SoundManager* sound = game.services.sound.get();
  if (sound) {
    // The settings page edits the volumes in place; the sound manager follows them.
    sound->SetVolumes(game.settings.musicVolume, game.settings.sfxVolume);
    sound->Update(dt);
  }
  game.Update();
  // The input is collected afresh, because Update may have turned the page, moved the covers or
  // closed the book since its own reading.
  game.pages.UpdateCurrentPage(game.CollectInput(), dt);
  game.services.routines.Update(dt);
  animation::UpdateAnimations(game.scene2d, dt);
  animation::UpdateAnimations(game.scene3d, dt);
  game.LateUpdate();
  if (sound) sound->LateUpdate();
  platform::Audio::Update(dt);
  game.Render();
}

// The two flags about the present page are read first, before a cutscene or flip can change it. An
// index without a page is logged and changes nothing.
void Quillhaven::GoToPage(int pageIndex, bool skipAnimations) {
  const bool fromLevel = pages.IsCurrentPageALevel();
  const bool fromIndex = pages.CurrentPage() && pages.CurrentKind() == PageKind::Index;
  const PageSpec* target = pages.Spec(pageIndex);
  if (!target) {
    LogError("the book has no page " + std::to_string(pageIndex));
    return;
  }
  const bool toLevel = target->kind == PageKind::Level;
  const bool samePage = pageIndex == pages.currentPageIndex;
  skipAnimations = skipAnimations || SkipsCutscenes();
  if (samePage) state = GameState::OpenOnPage;
  // Going to a level starts its music and leaving one brings back the menu's; between two contents
  // pages the music plays on undisturbed. The ending page has its own, set after the others so
  // that it wins.
  if (toLevel && services.sound)
    services.sound->PlayMusicForLevel(target->levelId);
  else if (fromLevel && hasEverEnteredALevel)
    services.PlayMusic(sound::SoundId::music_menu);
  if (target->kind == PageKind::Ending) services.PlayMusic(sound::SoundId::music_ending);

  // With free flipping the first journey is a zoom, whatever page it leads to, the first way out
  // of a level is a zoom back, and all others are flips. Both flags stay set, so each zoom happens
  // once.
  if (book.freePageFlipping) {
    if (!book.tunedForVideoRecordingFirstZoomFromBook) {
      book.tunedForVideoRecordingFirstZoomFromBook = true;
      cutscenes->StartIndexToLevel(pageIndex, skipAnimations);
      state = GameState::GoingFromIndexToLevel;
    } else if (fromLevel && !book.tunedForVideoRecordingAlreadyExitedALevel) {
      book.tunedForVideoRecordingAlreadyExitedALevel = true;
      cutscenes->StartLevelToIndex(pageIndex, skipAnimations);
      services.PlaySound(sound::SoundId::level_to_menu);
      state = GameState::GoingFromLevelToIndex;
    } else {
      state = GameState::GoingFromIndexToIndex;
      FlipToPage(pageIndex, skipAnimations);
    }
    return;
  }
  // Contents to level is a zoom in and level to any other kind of page a zoom out. The rest are
  // flips, among them a step from one level straight to another, which therefore also travels
  // under the state GoingFromIndexToIndex.
  if (fromIndex && toLevel) {
    cutscenes->StartIndexToLevel(pageIndex, skipAnimations);
    state = GameState::GoingFromIndexToLevel;
  } else if (fromLevel && !toLevel) {
    if (!samePage) {
      cutscenes->StartLevelToIndex(pageIndex, skipAnimations);
      services.PlaySound(sound::SoundId::level_to_menu);
      state = GameState::GoingFromLevelToIndex;
    }
    bookmark->StopLevelCompleteAnimation();
  } else {
    state = GameState::GoingFromIndexToIndex;
    FlipToPage(pageIndex, skipAnimations);
  }
}

void Quillhaven::FlipToPage(int pageIndex, bool skipAnimations) {
  flipper->FlipToPage(pageIndex, skipAnimations || SkipsCutscenes());
}

// A level without a page in the book is passed over without a message.
void Quillhaven::GoToPageForLevel(story::LevelID id) {
  const int page = pages.FindPageForLevel(id);
  if (page >= 0) GoToPage(page, false);
}

void Quillhaven::GoToPageForLevelIndex(story::LevelID id) {
  const int page = FindIndexPageForLevel(id);
  if (page >= 0) GoToPage(page, false);
}

// More than a lookup: the first level asked about becomes the last visited one if the savegame
// names none yet. A level already recorded there is kept.
int Quillhaven::FindIndexPageForLevel(story::LevelID id) {
  const int page = pages.FindIndexPageForLevel(id);
  if (savegame.lastLevelId == story::LevelID::Invalid) savegame.lastLevelId = id;
  return page;
}

// Built anew at each call from the savegame as it stands. The two force flags go in with it, so
// answers from here can differ from what the savegame alone says.
BookProgress Quillhaven::Progress() const {
  return BookProgress(savegame, levels::Campaign::Data().chapters, {forceAllMainGoalsSolved, forceAllSecretsSolved});
}

void Quillhaven::SetSecretsUnlocked(bool unlocked) {
  savegame.secretsUnlocked = unlocked;
  // Written at once: leaving the game right after dropping the jester keeps the choice.
  WriteProgress();
}

void Quillhaven::RequestWishlistAndQuit() {
  RequestWishlist();
  platform::Application::Quit();
}

void Quillhaven::UpdateSettings(bool fullscreen, float musicVolume, float soundVolume, bool forceChanges) {
  // The shell:: is needed, as the plain name would find this member and not the free function.
  // ApplyScreen goes along so that --windowed keeps its say.
  shell::UpdateSettings(settings, fullscreen, musicVolume, soundVolume, forceChanges,
                        [this](bool fullScreen) { ApplyScreen(fullScreen); });
}

void Quillhaven::SaveSettings() { shell::SaveSettings(settings, settingsPath); }

ArrowFacts Quillhaven::Facts() const {
  const BookProgress progress = Progress();
  // Filled by position, so the order must follow the fields of ArrowFacts.
  return {book.freePageFlipping, progress.IsJesterEnabled(), progress.AreAllSecretLevelsSolved(),
          progress.FirstLevelWithUnsolvedSecrets()};
}

}  // namespace qh::shell
