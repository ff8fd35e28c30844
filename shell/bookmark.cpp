/*
 * Builds the ribbon with two tails, one for the table and one for the page, and moves it with
 * short clips made in the constructor. One animator on the ribbon shows, hides and swaps the
 * tails; another on the root plays the wiggle. A new ribbon clip first brings the running one to
 * its end, so two never mix. Clips advance and visibility takes effect in Update.
 */
#include "shell/bookmark.h"

#include <cmath>

#include "presentation/scene_utils.h"
#include "shell/book_set.h"

namespace qh::shell {

using platform::AnimationClip;
using platform::ClipCurve;
using platform::ClipProperty;
using platform::MeshRenderer;
using platform::SceneObject;

namespace {

constexpr platform::Color kRibbon{0.62f, 0.1f, 0.12f, 1};
constexpr platform::Color kRibbonShade{0.45f, 0.06f, 0.08f, 1};
constexpr float kHalfWidth = 0.045f;

// A strip through `points` (x across the ribbon is ±kHalfWidth), ending in a swallowtail.
void Strip(MeshRenderer& m, const std::vector<platform::Vector3>& points) {
  m.vertices.clear();
  m.triangles.clear();
  // Needs at least two points, as the last row looks back at the one before it. Each point gives
  // three vertices: left, middle, right.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const platform::Vector3 p = points[i];
    const bool last = i + 1 == points.size();
    const platform::Color c = i % 2 ? kRibbon : kRibbonShade;
    // The swallowtail: the middle of the end is cut back.
    m.vertices.push_back({{p.x - kHalfWidth, p.y, p.z}, {0, 0}, c});
    // On the last row the middle stops at 55% of the final segment: between z 0.15 and 0.21 it
    // lies at 0.183.
    m.vertices.push_back({{p.x, p.y, last ? points[i - 1].z + (p.z - points[i - 1].z) * 0.55f : p.z}, {0, 0}, c});
    m.vertices.push_back({{p.x + kHalfWidth, p.y, p.z}, {0, 0}, c});
  }
  for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
    const int a = 3 * i, b = a + 3;
    m.triangles.insert(m.triangles.end(), {a, b, a + 1, a + 1, b, b + 1, a + 1, b + 1, a + 2, a + 2, b + 1, b + 2});
  }
  m.doubleSided = true;
  m.renderQueue = 3;
}

ClipCurve Curve(const std::string& path, ClipProperty property, std::vector<platform::Keyframe> keys) {
  return {path, property, std::move(keys)};
}

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, std::vector<ClipCurve> curves) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->length = length;
  c->curves = std::move(curves);
  return c;
}

}  // namespace

// The animators need an object from the start, so they begin on `book` and are rebound once the
// ribbon and the root exist. The book's objects must outlive the bookmark, as its destructor may
// still write final poses to them.
Bookmark::Bookmark(SceneObject& book) : meshAnimator_(book), rootAnimator_(book) {
  root = &book.AddChild("bookmark");
  // Out of the book's near edge, just right of the spine.
  root->localPosition = {0.09f, BookSet::kBlockHeight, -BookSet::kPageHalfHeight};
  mesh = &root->AddChild("ribbon");
  SceneObject& onTable = mesh->AddChild("tailTable");
  Strip(onTable.AddMesh(), {{0, 0.004f, 0.02f}, {0, -0.02f, -0.03f}, {0, -0.09f, -0.07f}, {0, -0.098f, -0.2f},
                            {0, -0.098f, -0.38f}});
  exitGameCollider = &onTable.AddChild("exitGameCollider");
  exitGameCollider->AddCollider({0, -0.07f, -0.2f}, {0.2f, 0.08f, 0.4f});
  SceneObject& onPage = mesh->AddChild("tailPage");
  // On a level's page the tail stays in the bottom margin: any longer, it would lie over the
  // toolbox by the spine, and a press on a tool there would take the player back to the index.
  Strip(onPage.AddMesh(), {{0, 0.004f, -0.02f}, {0, 0.012f, 0.07f}, {0, 0.012f, 0.15f}, {0, 0.01f, 0.21f}});
  goToMenuCollider = &onPage.AddChild("goToMenuCollider");
  // Covers z from -0.02 to 0.21, the length of the strip, but is 0.2 wide against the ribbon's
  // 0.09.
  goToMenuCollider->AddCollider({0, 0.02f, 0.095f}, {0.2f, 0.06f, 0.23f});
  onPage.SetActive(false);
  // Clip paths count from the animator's object: "tailPage" from the ribbon, "ribbon/tailPage"
  // from the root.
  meshAnimator_ = platform::Animator(*mesh);
  rootAnimator_ = platform::Animator(*root);

  // The tails swap between 0.2 and 0.21 s; the page tail then sinks from 0.2 above its place and
  // rests at 0.5 s.
  putOnPageClip = Clip("putOnPage", 0.5f,
                       {Curve("tailTable", ClipProperty::Active, {{0, 1}, {0.2f, 1}, {0.21f, 0}}),
                        Curve("tailPage", ClipProperty::Active, {{0, 0}, {0.2f, 0}, {0.21f, 1}}),
                        Curve("tailPage", ClipProperty::PositionY, {{0.2f, 0.2f}, {0.5f, 0}})});
  putOnTableClip = Clip("putOnTable", 0.5f,
                        {Curve("tailPage", ClipProperty::Active, {{0, 1}, {0.2f, 1}, {0.21f, 0}}),
                         Curve("tailTable", ClipProperty::Active, {{0, 0}, {0.2f, 0}, {0.21f, 1}}),
                         Curve("tailTable", ClipProperty::PositionY, {{0.2f, 0.15f}, {0.5f, 0}})});
  makeVisibleClip = Clip("makeVisible", 0.5f, {Curve("", ClipProperty::ScaleZ, {{0, 0.01f}, {0.5f, 1}})});
  makeInvisibleClip = Clip("makeInvisible", 0.4f, {Curve("", ClipProperty::ScaleZ, {{0, 1}, {0.4f, 0.01f}})});
  // Nine keys 0.15 s apart fill the 1.2 s, swinging between 9 and -9 degrees. The first and last
  // are 0, so stopping on the last key leaves the tail straight.
  std::vector<platform::Keyframe> wiggle;
  for (int i = 0; i <= 8; ++i)
    wiggle.push_back({static_cast<float>(i) * 0.15f, i % 8 == 0 ? 0.0f : (i % 2 ? 9.0f : -9.0f)});
  bookmarkLevelCompleteClip = Clip("levelComplete", 1.2f, {Curve("ribbon/tailPage", ClipProperty::RotationY, wiggle)});
  mesh->SetActive(false);
}

Bookmark::~Bookmark() {
  FinishMeshClip();
  StopLevelCompleteAnimation();
}

void Bookmark::FinishMeshClip() {
  if (!meshPlaying_) return;
  // Far past the end of these clips, so that Evaluate leaves their final values in place before
  // the animator stops.
  meshAnimator_.SetTime(1e6f);
  meshAnimator_.Evaluate();
  meshAnimator_.Stop();
  meshPlaying_ = false;
}

void Bookmark::PlayMeshClip(const std::shared_ptr<AnimationClip>& clip, bool skip) {
  // A clip cut short would leave its values half-way: PutOnPage does not touch the scale, so a
  // ribbon still growing from MakeVisible would stay short.
  FinishMeshClip();
  presentation::Utils::PlayAnimationClip(meshAnimator_, clip, skip);
  meshPlaying_ = true;
}

void Bookmark::MakeVisible(bool skip) {
  isVisible = true;
  PlayMeshClip(makeVisibleClip, skip);
}

void Bookmark::MakeInvisible(bool skip) { PlayMeshClip(makeInvisibleClip, skip); }

void Bookmark::PutOnPage(bool skipToEnd) {
  // Set at once, so IsOnPage already gives the new place while the tails swap 0.2 s later.
  onPage_ = true;
  PlayMeshClip(putOnPageClip, skipToEnd);
  if (playSound) playSound("bookmark_put_on_page");
}

void Bookmark::PutOnTable(bool skipToEnd) {
  onPage_ = false;
  PlayMeshClip(putOnTableClip, skipToEnd);
  if (playSound) playSound("bookmark_put_on_table");
}

bool Bookmark::LevelCompletePlaying() const {
  return levelCompletePlaying_ && rootAnimator_.NormalizedTime() < 1;
}

void Bookmark::StartLevelCompleteAnimation() {
  // Repeated calls do not restart a running wiggle; once it has reached its end, the next call
  // plays it again.
  if (LevelCompletePlaying()) return;
  presentation::Utils::PlayAnimationClip(rootAnimator_, bookmarkLevelCompleteClip, false);
  levelCompletePlaying_ = true;
}

void Bookmark::StopLevelCompleteAnimation() {
  if (!levelCompletePlaying_) return;
  rootAnimator_.SetTime(bookmarkLevelCompleteClip->length);
  rootAnimator_.Evaluate();
  rootAnimator_.Stop();
  levelCompletePlaying_ = false;
}

void Bookmark::Update(float dt) {
  if (meshPlaying_) {
    meshAnimator_.Update(dt);
    if (meshAnimator_.NormalizedTime() >= 1) FinishMeshClip();
  }
  if (levelCompletePlaying_) rootAnimator_.Update(dt);
  // The clips switch the tails on and off, not the ribbon itself, so this line does not undo their
  // work.
  mesh->SetActive(isVisible && !tunedForVideoRecording);
}

}  // namespace qh::shell
