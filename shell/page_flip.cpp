/*
 * Animates page turns by swapping the page's contents at once and hiding the swap behind copies of
 * the old and new pictures. FlipToPage starts DelayedFlip, which starts one PageTurn for each
 * leaf, and several of these can overlap. They share the stationary texture, the texture on the
 * book's page mesh and the flip counters: the first leaf up puts the stationary copy on the mesh,
 * and the last one down gives the mesh back to the live texture. LeafAngle and ShapeLeaf pose each
 * leaf frame by frame.
 */
#include "shell/page_flip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/game_time.h"
#include "platform/random.h"

namespace qh::shell {

using platform::MeshRenderer;
using platform::MeshVertex;
using platform::SceneObject;
using platform::Texture;
using platform::Vector3;
using platform::operator-;

namespace {

// Unsigned angle in degrees, 0 to 180, and 0 if either vector has almost no length. The clamp
// matters because rounding can push the cosine just past 1, where acos gives NaN.
float AngleBetween(Vector3 a, Vector3 b) {
  const float lengths = platform::Length(a) * platform::Length(b);
  if (lengths < 1e-15f) return 0;
  const float c = std::clamp(platform::Dot(a, b) / lengths, -1.0f, 1.0f);
  return std::acos(c) / platform::kDegToRad;
}

// Eases in and out, with zero speed at both ends: 0.25 becomes about 0.156, 0.5 stays 0.5.
float Smooth(float t) { return t * t * (3 - 2 * t); }

// Strips across a leaf; each face has 15 columns in 2 rows, so 30 vertices.
constexpr int kAcross = 14;

// The leaf in its own space: it rises from the spine along +x and curls away from the way it
// turns, most when upright, so its free edge trails behind the spine's swing.
void ShapeLeaf(SceneObject& leaf, float angleDeg, bool backward) {
  // In radians: 0 when the leaf lies flat at 0 or 180 degrees, 0.45 either way when it stands at
  // 90.
  const float curl = 0.45f * std::sin(angleDeg * platform::kDegToRad) * (backward ? 1.0f : -1.0f);
  constexpr float w = BookSet::kPageWidth, h = BookSet::kPageHalfHeight;
  std::vector<Vector3> spine(kAcross + 1);
  std::vector<float> shade(kAcross + 1);
  float x = 0, y = 0;
  for (int i = 0; i <= kAcross; ++i) {
    const float u = static_cast<float>(i) / kAcross;
    const float theta = curl * u;
    if (i > 0) {
      // Each step has the same length along the bend, so the paper curls without stretching.
      const float step = w / kAcross;
      x += step * std::cos(theta);
      y += step * std::sin(theta);
    }
    spine[static_cast<std::size_t>(i)] = {x, y, 0};
    // Paper facing the light is bright; on edge it greys.
    const float facing = std::fabs(std::cos(angleDeg * platform::kDegToRad + theta));
    shade[static_cast<std::size_t>(i)] = 0.72f + 0.28f * facing;
  }
  for (SceneObject* face : {leaf.Find("front"), leaf.Find("back")}) {
    if (!face || !face->mesh) continue;
    // The front shows the right half of the leaf's texture, from 0.5 at the spine to 1 at the free
    // edge; the back shows the left half, from 0.5 down to 0. PageTurn fills the halves to match.
    const bool front = face->name == "front";
    MeshRenderer& m = *face->mesh;
    m.vertices.clear();
    for (int j = 0; j <= 1; ++j)
      for (int i = 0; i <= kAcross; ++i) {
        const float u = static_cast<float>(i) / kAcross, v = static_cast<float>(j);
        const Vector3 p = spine[static_cast<std::size_t>(i)];
        const float s = shade[static_cast<std::size_t>(i)];
        // The back face is mirrored through its texture coordinates, never by a negative size.
        m.vertices.push_back({{p.x, p.y, h * (1 - 2 * v)}, {front ? 0.5f + 0.5f * u : 0.5f - 0.5f * u, v}, {s, s, s, 1}});
      }
    // The vertices are rebuilt for every pose, but their number and order stay the same, so the
    // triangles are made once. The first strip uses vertices 0, 1, 15 and 16; the back face winds
    // them the other way because the faces are single-sided.
    if (m.triangles.empty()) {
      const int row = kAcross + 1;
      for (int i = 0; i < kAcross; ++i) {
        const int p = i, q = i + 1, r = i + row, t = r + 1;
        if (front)
          m.triangles.insert(m.triangles.end(), {p, r, q, q, r, t});
        else
          m.triangles.insert(m.triangles.end(), {p, q, r, q, t, r});
      }
    }
  }
}

}  // namespace

// Measures the opening between the covers and sweeps through it, less the margin at each end. With
// covers at 9 degrees and a margin of 0.005 the opening is 162 degrees, so a forward leaf goes
// from 9.81 to 170.19 and a backward one the reverse.
float LeafAngle(float coverAngle, float s, bool backward, float m) {
  constexpr float w = BookSet::kPageWidth;
  const float a0 = coverAngle * platform::kDegToRad;
  // The spine, both pages' outer edges as the covers hold them, and where they rest flat.
  const Vector3 mid{0, 0, 0};
  const Vector3 left{-w * std::cos(a0), w * std::sin(a0), 0}, right{w * std::cos(a0), w * std::sin(a0), 0};
  const Vector3 leftAtRest{-w, 0, 0}, rightAtRest{w, 0, 0};
  const float a = AngleBetween(left - mid, right - mid);
  const float b = AngleBetween(left - mid, leftAtRest - mid);
  const float c = AngleBetween(right - mid, rightAtRest - mid);
  const float sweep = a * (m + (1 - 2 * m) * std::clamp(s, 0.0f, 1.0f));
  return backward ? 180 - (b + sweep) : c + sweep;
}

void CopyHalfTexture(const Texture& src, const Texture& dst, int side) {
  if (!src || !dst) return;
  // For a picture 1024 wide, side 0 copies columns 0 to 511 and side 1 columns 512 to 1023.
  const float half = static_cast<float>(src.Width() / 2);
  const float width = side < 0 ? static_cast<float>(src.Width()) : half;
  const float x = side < 0 ? 0 : static_cast<float>(side) * half;
  const float height = static_cast<float>(src.Height());
  // The caller's render target is put back at the end, so a copy can be made in the middle of
  // other drawing.
  const Texture previous = platform::Display::CurrentTarget();
  platform::Display::SetTarget(dst);
  platform::Display::SetClipRect(std::nullopt);
  platform::Display::SetOpaque(src, true);
  platform::Display::DrawQuad(src, {x, 0, width, height},
                              {util::Vector2{x, 0}, {x + width, 0}, {x + width, height}, {x, height}}, {1, 1, 1, 1});
  platform::Display::SetTarget(previous);
}

void PageFlipper::GoToPageImmediate(int pageIndex, bool isTarget) {
  pages_.GoToPageImmediate(pageIndex, isTarget);
  if (onPageChanged) onPageChanged();
}

void PageFlipper::FlipToPage(int pageIndex, bool skipAnimations) {
  // Asking for the current page does nothing, not even the advertising notice.
  if (pageIndex == pages_.currentPageIndex) return;
  ads_.Notify("OpenGameUI");
  if (skipAnimations) {
    GoToPageImmediate(pageIndex, true);
    return;
  }
  services_.routines.Start(DelayedFlip(pageIndex), "page flip");
}

// From page 2 to page 10 the distance is 8: five single leaves lead to page 7, and the last leaf
// covers the remaining 3. A distance of 1 has no leading leaves.
platform::Routine PageFlipper::DelayedFlip(int target) {
  const int distance = std::abs(target - pages_.currentPageIndex);
  const int direction = target < pages_.currentPageIndex ? -1 : 1;
  if (distance > 1)
    services_.PlaySound(direction < 0 ? sound::SoundId::page_flip_multiple_prev : sound::SoundId::page_flip_multiple_next);
  const int extra = std::min(distance - 1, 5);
  for (int i = 0; i < extra; ++i) {
    services_.routines.Start(PageTurn(direction, false), "page turn");
    co_await platform::WaitSeconds{multiflipTimeDelayBetweenPages + platform::Random::Range(0.0f, multiflipRandomization)};
  }
  if (distance == 1) services_.PlaySound(direction < 0 ? sound::SoundId::page_flip_prev : sound::SoundId::page_flip_next);
  // The distance is taken afresh, as the earlier leaves have moved currentPageIndex. If the book
  // is already at the target, no last leaf is started.
  if (target != pages_.currentPageIndex) services_.routines.Start(PageTurn(target - pages_.currentPageIndex, true), "page turn");
}

platform::Routine PageFlipper::PageTurn(int delta, bool isTarget) {
  const bool backward = delta < 0;
  ++flippingPagesCount;
  // The counts by direction are what CanFlipLeft and CanFlipRight test, so a turn blocks new ones
  // the opposite way until it ends.
  ++(backward ? flippingPagesLeftToRightCount : flippingPagesRightToLeftCount);
  const Texture& live = *canvas_.camera2DRenderTexture;
  const Texture& still = *canvas_.stationaryPageTexture;
  // With no other leaf in flight, the mesh still shows the live texture. It must get a full copy
  // of the old page before the live one is redrawn below.
  if (flippingPagesCount == 1) {
    CopyHalfTexture(live, still, -1);
    bookSet_.pageTexture = still;
    bookSet_.LayPages(bookSet_.leftCoverAngle, bookSet_.rightCoverAngle, still);
  }
  Texture leafTexture = canvas_.createTexture("PageTexture$" + std::to_string(flippingPagesCount));
  // Both halves of the old page are taken before the contents change; one is overwritten with the
  // new page further down.
  CopyHalfTexture(live, leafTexture, -1);

  GoToPageImmediate(pages_.currentPageIndex + delta, isTarget);
  // The new page into the live texture now, so its halves can be copied this frame.
  canvas_.camera2d->Render(*canvas_.scene2d);
  // Turning forward, the lifting leaf uncovers the new right half, while the old left half stays
  // visible until the leaf lands. The leaf keeps the old right half on its front and gets the new
  // left half on its back. Turning backward swaps the sides.
  CopyHalfTexture(live, still, backward ? 0 : 1);
  CopyHalfTexture(live, leafTexture, backward ? 1 : 0);

  SceneObject& leaf = bookSet_.book->AddChild("page leaf");
  leaf.localPosition = {0, BookSet::kBlockHeight + 0.0005f, 0};
  for (const char* name : {"front", "back"}) {
    MeshRenderer& m = leaf.AddChild(name).AddMesh();
    m.texture = leafTexture;
    m.doubleSided = false;
    m.renderQueue = 3;  // over the pages it lies on
  }
  // Narrows the leaf slightly as the covers open: full width at 0 degrees, 0.9975 at 4.5, and
  // flipMagicalScalingFactor from 9 on.
  leaf.localScale = {1 + (flipMagicalScalingFactor - 1) * std::clamp(bookSet_.rightCoverAngle / 9, 0.0f, 1.0f), 1, 1};
  // The lower limit keeps a zero or negative speed from breaking the division; the slowest leaf
  // takes 60 seconds.
  const float duration = kLeafSeconds / std::max(flipSpeed, 0.01f);
  // The leaf is posed before the first wait, so its mesh has vertices as soon as the routine
  // pauses. The cover angle is read again on each pass, so the leaf follows covers that are still
  // moving.
  for (float elapsed = 0;;) {
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const float d = LeafAngle(bookSet_.rightCoverAngle, Smooth(t), backward, flipRotationSafetyMarginRatio);
    leaf.localEulerAngles = {0, 0, d};
    ShapeLeaf(leaf, d, backward);
    if (t >= 1) break;
    co_await platform::NextFrame{};
    elapsed += platform::Time::DeltaTime();
  }
  // The count still includes this leaf, so 1 means it is the last in flight and the live texture
  // can return. Otherwise the half it landed on is copied into the stationary page, which the
  // other leaves still lie over.
  if (flippingPagesCount == 1) {
    bookSet_.pageTexture = live;
    bookSet_.LayPages(bookSet_.leftCoverAngle, bookSet_.rightCoverAngle, live);
  } else {
    CopyHalfTexture(leafTexture, still, backward ? 1 : 0);
  }
  leaf.Destroy();
  // Lowered only after the page mesh is settled, so the flip counts as running until then.
  --flippingPagesCount;
  --(backward ? flippingPagesLeftToRightCount : flippingPagesRightToLeftCount);
}

}  // namespace qh::shell
