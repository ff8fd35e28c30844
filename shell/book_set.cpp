#include "shell/book_set.h"

#include <algorithm>
#include <cmath>

#include "presentation/animation_loader.h"

namespace qh::shell {

using platform::MeshRenderer;
using platform::MeshVertex;
using platform::SceneObject;
using platform::Texture;
using platform::Vector3;

namespace {

Texture Picture(presentation::AnimationLoader& pictures, const std::string& id) {
  const auto frames = pictures.GetFrames(id);
  return frames->empty() || !frames->back().sprite ? Texture{} : frames->back().sprite->texture;
}

// A rectangle of nx x nz quads; `at(u, v)` gives the corner at u, v in 0..1 (uv = (u, v)).
template <class At>
void Grid(MeshRenderer& m, int nx, int nz, At at) {
  m.vertices.clear();
  m.triangles.clear();
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(nx), v = static_cast<float>(j) / static_cast<float>(nz);
      m.vertices.push_back(at(u, v));
    }
  const int row = nx + 1;
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = j * row + i, b = a + 1, c = a + row, d = c + 1;
      m.triangles.insert(m.triangles.end(), {a, b, c, b, d, c});
    }
}

}  // namespace

void BookSet::Build(SceneObject& root, presentation::AnimationLoader& pictures) {
  table = &root.AddChild("table");
  {
    MeshRenderer& m = table->AddMesh();
    m.texture = Picture(pictures, "table");
    m.renderQueue = -1;
    m.doubleSided = false;
    // One stretch of the boards; texture coordinates beyond 1 would not repeat them.
    Grid(m, 4, 4, [](float u, float v) { return MeshVertex{{-6 + 12 * u, 0, -5 + 10 * v}, {u, v}, {1, 1, 1, 1}}; });
  }
  book = &root.AddChild("book");
  shadow = &book->AddChild("shadow");
  shadow->AddMesh().doubleSided = false;
  coverHinges = &book->AddChild("cover hinges");
  coverHinges->localEulerAngles = {90, 0, 0};

  auto cover = [&](const char* name, bool left) {
    SceneObject& c = coverHinges->AddChild(name);
    MeshRenderer& m = c.AddMesh();
    m.renderQueue = 1;
    // Outside and inside of the board; the cover's own -y runs from the spine to its edge.
    m.texture = Picture(pictures, "book_cover_inside");
    // Folded shut, the left board is the one on top: the front with the title.
    m.backTexture = Picture(pictures, left ? "book_cover_zh" : "book_cover");
    constexpr float kWidth = kPageWidth + 0.06f, kHalf = kPageHalfHeight + 0.06f;
    Grid(m, 1, 1, [&](float u, float v) {
      return MeshVertex{{0, -kWidth * u, kHalf * (2 * v - 1) * (left ? 1.0f : -1.0f)}, {u, v}, {1, 1, 1, 1}};
    });
    return &c;
  };
  bookCoverLeft = cover("book cover left", true);
  bookCoverRight = cover("book cover right", false);

  closedBlock = &book->AddChild("closed pages");
  {
    MeshRenderer& m = closedBlock->AddMesh();
    m.texture = Picture(pictures, "page_paper");
    m.renderQueue = 2;
    constexpr float y0 = 0.005f, y1 = kBlockHeight + 0.015f, x0 = 0.0f, x1 = kPageWidth, z0 = -kPageHalfHeight,
                    z1 = kPageHalfHeight;
    const Vector3 p[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                          {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    for (const Vector3& v : p) m.vertices.push_back({v, {0.5f, 0.5f}, {0.85f, 0.82f, 0.74f, 1}});
    // Front, right, back and top (the first page, seen while the board swings open).
    m.triangles = {0, 1, 2, 0, 2, 3, 1, 5, 6, 1, 6, 2, 5, 4, 7, 5, 7, 6, 3, 2, 6, 3, 6, 7};
    for (int top : {2, 3, 6, 7}) m.vertices[static_cast<std::size_t>(top)].color = {0.96f, 0.93f, 0.85f, 1};
  }

  pageMesh = &book->AddChild("page mesh");
  pageMesh->AddMesh().doubleSided = false;
  pageMesh->mesh->renderQueue = 2;  // on the boards

  auto pageCollider = [&](const char* name, float side) {
    SceneObject& c = book->AddChild(name);
    c.localPosition = {0, kBlockHeight, 0};
    // The box reaches from the spine to the page's edge, so the spine is the collider's
    // position: hit points map onto the page texture by their offset from it.
    c.AddCollider({side * kPageWidth / 2, 0, 0}, {kPageWidth, 0.04f, 2 * kPageHalfHeight});
    return &c;
  };
  pageColliderLeft = pageCollider("page collider left", -1);
  pageColliderRight = pageCollider("page collider right", 1);

  bookCollider = &book->AddChild("book collider");
  bookCollider->AddCollider({kPageWidth / 2, kBlockHeight / 2, 0}, {kPageWidth + 0.06f, kBlockHeight + 0.05f, 2.12f});
  ShowClosed(true);
}

void BookSet::SetCoverLanguage(presentation::AnimationLoader& pictures, levels::Language language) {
  bookCoverLeft->mesh->backTexture = Picture(pictures, "book_cover_" + std::string(levels::LanguageCode(language)));
}

void BookSet::SetCoverAngles(float left, float right) {
  leftCoverAngle = left;
  rightCoverAngle = right;
  bookCoverLeft->localEulerAngles = {90, 0, -(90 - left)};
  bookCoverRight->localEulerAngles = {90, 0, 90 - right};
  // Folded over the pages the left board rests on top of them; open it lies under them.
  const float rise = (kBlockHeight + 0.015f) * std::clamp(left / 90.0f, 0.0f, 1.0f);
  bookCoverLeft->localPosition = {0, 0, -rise};
  // The pages show once the left board has swung past upright.
  ShowClosed(left >= 90);
  LayPages(left, right, pageTexture);
}

void BookSet::LayPages(float leftAngle, float rightAngle, const Texture& texture) {
  MeshRenderer& m = *pageMesh->mesh;
  m.texture = texture;
  leftAngle = std::clamp(leftAngle, 0.0f, 89.0f);
  rightAngle = std::clamp(rightAngle, 0.0f, 89.0f);
  constexpr int kAcross = 16, kDown = 6;
  // Each page rises from the spine along its cover, bulging a little as paper does.
  auto at = [&](float side, float u, float v) {
    const float a = (side < 0 ? leftAngle : rightAngle) * platform::kDegToRad;
    const float bulge = 0.05f * (1 - (1 - u) * (1 - u)) - 0.02f * u * u;
    const float along = u * kPageWidth;
    return Vector3{side * (along * std::cos(a) - bulge * std::sin(a)), kBlockHeight + along * std::sin(a) + bulge * std::cos(a),
                   kPageHalfHeight * (1 - 2 * v)};
  };
  m.vertices.clear();
  m.triangles.clear();
  const int row = kAcross + 1;
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    const int base = static_cast<int>(m.vertices.size());
    for (int j = 0; j <= kDown; ++j)
      for (int i = 0; i <= kAcross; ++i) {
        const float u = static_cast<float>(i) / kAcross, v = static_cast<float>(j) / kDown;
        // Shade towards the spine, where the pages curve away from the light.
        const float light = 0.82f + 0.18f * std::min(1.0f, u * 6);
        m.vertices.push_back({at(s, u, v), {0.5f + s * 0.5f * u, v}, {light, light, light, 1}});
      }
    for (int j = 0; j < kDown; ++j)
      for (int i = 0; i < kAcross; ++i) {
        const int p = base + j * row + i, q = p + 1, r = p + row, t = r + 1;
        if (side == 0)
          m.triangles.insert(m.triangles.end(), {p, q, r, q, t, r});
        else
          m.triangles.insert(m.triangles.end(), {p, r, q, q, r, t});
      }
  }
  // The colliders tilt with the pages so the pointer meets them where the paper is.
  pageColliderLeft->localEulerAngles = {0, 0, -leftAngle};
  pageColliderRight->localEulerAngles = {0, 0, rightAngle};
}

void BookSet::ShowClosed(bool closed) {
  // Folded over, the left board lies on the pages; opened, under them.
  bookCoverLeft->mesh->renderQueue = closed ? 3 : 1;
  // The shadow falls away from the light, behind and to the right of the book: a soft ring
  // from the book's edge outwards (under the book nothing needs drawing).
  MeshRenderer& m = *shadow->mesh;
  const float x0 = closed ? 0.0f : -kPageWidth - 0.06f, x1 = kPageWidth + 0.06f, z0 = -kPageHalfHeight - 0.06f,
              z1 = kPageHalfHeight + 0.06f;
  constexpr float kDx = 0.06f, kDz = 0.07f, kSoft = 0.1f, kY = 0.002f;
  const platform::Color dark{0, 0, 0, 0.45f}, clear{0, 0, 0, 0};
  m.vertices = {{{x0, kY, z0}, {}, dark},
                {{x1, kY, z0}, {}, dark},
                {{x1, kY, z1}, {}, dark},
                {{x0, kY, z1}, {}, dark},
                {{x0 + kDx - kSoft, kY, z0 + kDz - kSoft}, {}, clear},
                {{x1 + kDx + kSoft, kY, z0 + kDz - kSoft}, {}, clear},
                {{x1 + kDx + kSoft, kY, z1 + kDz + kSoft}, {}, clear},
                {{x0 + kDx - kSoft, kY, z1 + kDz + kSoft}, {}, clear}};
  m.triangles.clear();
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    m.triangles.insert(m.triangles.end(), {4 + i, 4 + j, j, 4 + i, j, i});
  }
  closedBlock->activeSelf = closed;
  bookCollider->activeSelf = closed;
  pageMesh->activeSelf = !closed;
  pageColliderLeft->activeSelf = !closed;
  pageColliderRight->activeSelf = !closed;
}

}  // namespace qh::shell
