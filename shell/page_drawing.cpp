/*
 * Builds the text and picture objects that pages consist of and measures them for pointer tests.
 * New objects are placed in their parent's local space, while TextRect and SpriteRect answer with
 * an empty rectangle when there is nothing to measure. Pictures are looked up through BookPicture,
 * so a missing one leaves an object without a picture rather than failing.
 */
#include "shell/page_drawing.h"

namespace qh::shell {

using platform::SceneObject;

SceneObject& AddPageText(SceneObject& parent, const std::string& name, const std::string& text, util::Vector3 position,
                         float size, util::Color color, util::Vector2 anchor) {
  SceneObject& o = parent.AddChild(name);
  o.localPosition = position;
  platform::TextRenderer& t = o.AddText(text);
  t.characterSize = size;
  t.color = color;
  t.anchor = anchor;
  return o;
}

// Transforms two opposite corners, so the box is right for unrotated text. Text measuring 0.4 by
// 0.1, anchored (0, 0.5) at (0.62, 0.35) and unscaled, covers x 0.62 to 1.02 and y 0.30 to 0.40.
util::Rect TextRect(const SceneObject& o) {
  if (!o.text) return {};
  const util::Vector2 size = o.text->Measure();
  const platform::Mat4 world = o.WorldMatrix();
  const util::Vector3 a = world.MultiplyPoint({-o.text->anchor.x * size.x, -o.text->anchor.y * size.y, 0});
  const util::Vector3 b =
      world.MultiplyPoint({(1 - o.text->anchor.x) * size.x, (1 - o.text->anchor.y) * size.y, 0});
  return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

std::shared_ptr<const platform::Sprite> BookPicture(BookServices& services, const std::string& id) {
  if (!services.pictures.HasFrames(id)) return nullptr;
  const auto frames = services.pictures.GetFrames(id, true);
  // The empty test must come first, as back() on an empty list is undefined.
  return frames->empty() || frames->back().notFound ? nullptr : frames->back().sprite;
}

SceneObject& AddPagePicture(SceneObject& parent, BookServices& services, const std::string& name, const std::string& id,
                            util::Vector3 position, int sortingOrder) {
  SceneObject& o = parent.AddChild(name);
  o.localPosition = position;
  o.AddSprite(BookPicture(services, id)).sortingOrder = sortingOrder;
  return o;
}

util::Rect SpriteRect(const SceneObject& o) {
  const auto b = o.SpriteBounds();
  return b ? util::BoundsToRect(*b) : util::Rect{};
}

}  // namespace qh::shell

namespace qh::shell {

SceneObject& AddPageMark(SceneObject& parent, BookServices& services, const std::string& name, const std::string& id,
                         util::Vector3 position) {
  SceneObject& o = parent.AddChild(name);
  o.localPosition = position;
  // The empty sprite is added first because SetPageMark does nothing on an object without one.
  o.AddSprite();
  SetPageMark(o, services, id);
  return o;
}

void SetPageMark(SceneObject& mark, BookServices& services, const std::string& id) {
  if (mark.sprite) mark.sprite->sprite = id.empty() ? nullptr : BookPicture(services, id);
}

}  // namespace qh::shell
