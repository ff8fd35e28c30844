// The floating message of the level page (a short text in a box that explains a refused drop)
// and the toolbox help box: a picture with a text on it, bound from the page template.
#pragma once

#include "platform/scene.h"
#include "presentation/scene_template.h"

namespace qh::levelpage {

struct MessageBox {
  platform::SceneObject* root = nullptr;
  platform::SceneObject* frame = nullptr;  // the box picture
  platform::SceneObject* text = nullptr;

  // `type` is the component that names the two parts (MessageBox or HelpBox).
  static MessageBox Bind(platform::SceneObject& root, presentation::TemplateComponentType type);
};

}  // namespace qh::levelpage
