// What every page of the book draws with: ink-coloured texts laid out in page units, their
// bounds for pointer hits, and the book's pictures by id.
#pragma once

#include <memory>
#include <string>

#include "platform/scene.h"
#include "shell/book_services.h"
#include "util/geometry.h"

namespace qh::shell {

// Ink on paper: the page's own brown, not black.
inline constexpr util::Color kInk{0.3f, 0.2f, 0.12f, 1};
// Faded ink, for what cannot be had yet.
inline constexpr util::Color kFadedInk{0.55f, 0.5f, 0.44f, 1};

// A child of `parent` at `position` showing `text`, `size` units tall, anchored at `anchor`
// (0,0 bottom left of the text box, 0.5,0.5 its middle).
platform::SceneObject& AddPageText(platform::SceneObject& parent, const std::string& name, const std::string& text,
                                   util::Vector3 position, float size, util::Color color = kInk,
                                   util::Vector2 anchor = {0.5f, 0.5f});

// The text's box on the page, in page units (world position and scale applied).
util::Rect TextRect(const platform::SceneObject& textObject);

// The last picture of a frame animation, or null when the game has no such picture: a page
// then shows nothing there rather than the error picture over its paper.
std::shared_ptr<const platform::Sprite> BookPicture(BookServices& services, const std::string& id);

// A child showing the picture `id` (nothing while the picture is missing).
platform::SceneObject& AddPagePicture(platform::SceneObject& parent, BookServices& services, const std::string& name,
                                      const std::string& id, util::Vector3 position, int sortingOrder = 0);

// The sprite's box on the page; the zero rectangle without a picture.
util::Rect SpriteRect(const platform::SceneObject& spriteObject);

}  // namespace qh::shell

namespace qh::shell {

// A small mark of the page (a check mark, a box, an arrow): the picture `id`, nothing while the
// game has no such picture.
platform::SceneObject& AddPageMark(platform::SceneObject& parent, BookServices& services, const std::string& name,
                                   const std::string& id, util::Vector3 position);
// Shows another picture on a mark made by AddPageMark; an empty id hides it.
void SetPageMark(platform::SceneObject& mark, BookServices& services, const std::string& id);

}  // namespace qh::shell
