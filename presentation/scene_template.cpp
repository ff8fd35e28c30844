/*
 * Reads indented text into a tree of TemplateNode, then builds live scene objects from that tree.
 * ParseSceneTemplate splits each line with Words and hands statements to helpers that throw
 * ParseError on a mistake; it catches that, logs it and returns nothing. Build later turns nodes
 * into objects and copies their component entries onto them, so FindComponent and the field
 * readers work on live objects without the template. SceneTemplateStore sits in front and caches
 * results by path, including texts that failed to parse.
 */
#include "presentation/scene_template.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/log.h"
#include "platform/resources.h"
#include "util/text.h"

namespace qh::presentation {

namespace {

struct ParseError {
  int line;
  std::string what;
};

// Words of a statement; a double-quoted word keeps its spaces (\" and \\ escape).
std::vector<std::string> Words(std::string_view s, int line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    std::string word;
    // A quote opens a text only at the start of a word; inside a bare word it is an ordinary
    // character, so key="a b" splits at the space.
    if (s[i] == '"') {
      ++i;
      bool closed = false;
      while (i < s.size()) {
        const char c = s[i++];
        if (c == '\\' && i < s.size()) {
          word += s[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) throw ParseError{line, "a quoted text is not closed"};
      // A quote marks the word as text even when empty.
      out.push_back("\"" + word);
      continue;
    }
    while (i < s.size() && s[i] != ' ') word += s[i++];
    out.push_back(std::move(word));
  }
  return out;
}

// The whole word must be a finite number. from_chars stops at the first character it cannot use,
// so 12px fails the ptr test; inf and nan, which it accepts, fail the isfinite test.
float Number(std::string_view w, int line, std::string_view what) {
  float v = 0;
  const auto* end = w.data() + w.size();
  const auto [ptr, ec] = std::from_chars(w.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v))
    throw ParseError{line, std::string(what) + " needs a number, not '" + std::string(w) + "'"};
  return v;
}

int Integer(std::string_view w, int line, std::string_view what) {
  const auto v = util::ParseInt(w);
  if (!v) throw ParseError{line, std::string(what) + " needs a whole number, not '" + std::string(w) + "'"};
  return *v;
}

// Checked while parsing, so a misspelt layer is reported with its line and Build can pass the name
// to NameToID without a check of its own.
std::string SortingLayerName(std::string_view w, int line) {
  const auto& names = platform::SortingLayers::Names();
  if (std::find(names.begin(), names.end(), w) == names.end())
    throw ParseError{line, "no sorting layer is named '" + std::string(w) + "'"};
  return std::string(w);
}

// "r,g,b[,a]" in 0..1.
util::Color ColorValue(std::string_view w, int line) {
  const auto parts = util::Split(w, ",");
  if (parts.size() != 3 && parts.size() != 4) throw ParseError{line, "a colour is r,g,b or r,g,b,a, not '" + std::string(w) + "'"};
  util::Color c;
  c.r = Number(parts[0], line, "a colour");
  c.g = Number(parts[1], line, "a colour");
  c.b = Number(parts[2], line, "a colour");
  c.a = parts.size() == 4 ? Number(parts[3], line, "a colour") : 1.0f;
  return c;
}

util::Vector2 PairValue(std::string_view w, int line, std::string_view what) {
  const auto parts = util::Split(w, ",");
  if (parts.size() != 2) throw ParseError{line, std::string(what) + " is x,y, not '" + std::string(w) + "'"};
  return {Number(parts[0], line, what), Number(parts[1], line, what)};
}

util::Vector3 VectorValue(const std::vector<std::string>& words, int line, bool zOptional, float zDefault) {
  // The statement's own name is not counted, so words must not be empty or the subtraction wraps.
  // With zOptional, "scale 2 2" gives n = 2 and z takes zDefault, which is 1 for a scale and 0 for
  // a position.
  const std::size_t n = words.size() - 1;
  if (n != 3 && !(zOptional && n == 2)) throw ParseError{line, words[0] + " needs " + (zOptional ? "2 or 3" : "3") + " numbers"};
  return {Number(words[1], line, words[0]), Number(words[2], line, words[0]),
          n == 3 ? Number(words[3], line, words[0]) : zDefault};
}

bool BoolValue(std::string_view w, int line, std::string_view what) {
  if (w == "true") return true;
  if (w == "false") return false;
  throw ParseError{line, std::string(what) + " is true or false, not '" + std::string(w) + "'"};
}

// key=value options after the first words of a statement; flags are words without '='.
template <class OnOption>
void Options(const std::vector<std::string>& words, std::size_t from, int line, OnOption on) {
  // A flag reaches the callback with an empty value, and only a flag does, because "key=" is
  // rejected below. Callers rely on this to tell disabled from disabled=true. The views point into
  // words, so the callback must copy what it keeps.
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.starts_with("\"")) throw ParseError{line, "a quoted text is out of place here"};
    const auto eq = w.find('=');
    if (eq == std::string::npos) {
      on(w, std::string_view{});
    } else {
      if (eq == 0 || eq + 1 == w.size()) throw ParseError{line, "'" + w + "' is not key=value"};
      on(std::string_view(w).substr(0, eq), std::string_view(w).substr(eq + 1));
    }
  }
}

// The picture may be left out, so the second word is taken as one unless it holds '=' or is one of
// the three flags. A new flag has to be added to this test as well as to the options, or it would
// be read as a picture id when it comes first.
TemplateSprite SpriteStatement(const std::vector<std::string>& words, int line) {
  TemplateSprite s;
  std::size_t from = 1;
  if (words.size() > 1 && words[1].find('=') == std::string::npos && words[1] != "disabled" &&
      words[1] != "insideMask" && words[1] != "flipX") {
    if (words[1] != "-") s.picture = words[1];
    from = 2;
  }
  Options(words, from, line, [&](std::string_view key, std::string_view value) {
    if (key == "sorting") s.sortingLayer = SortingLayerName(value, line);
    else if (key == "order") s.sortingOrder = Integer(value, line, "order");
    else if (key == "color") s.color = ColorValue(value, line);
    else if (key == "disabled" && value.empty()) s.enabled = false;
    else if (key == "insideMask" && value.empty()) s.insideMask = true;
    else if (key == "flipX" && value.empty()) s.flipX = true;
    else throw ParseError{line, "a sprite has no option '" + std::string(key) + "'"};
  });
  return s;
}

TemplateText TextStatement(const std::vector<std::string>& words, int line) {
  TemplateText t;
  std::size_t from = 1;
  if (words.size() > 1 && words[1].starts_with("\"")) {
    // Drops the leading quote that Words keeps as its mark of a text.
    t.text = words[1].substr(1);
    from = 2;
  }
  Options(words, from, line, [&](std::string_view key, std::string_view value) {
    if (key == "size") t.size = Number(value, line, "size");
    else if (key == "anchor") t.anchor = PairValue(value, line, "anchor");
    else if (key == "color") t.color = ColorValue(value, line);
    else if (key == "sorting") t.sortingLayer = SortingLayerName(value, line);
    else if (key == "order") t.sortingOrder = Integer(value, line, "order");
    else throw ParseError{line, "a text has no option '" + std::string(key) + "'"};
  });
  return t;
}

TemplateComponent ComponentStatement(const std::vector<std::string>& words, int line) {
  if (words.size() < 2) throw ParseError{line, "component needs a name"};
  TemplateComponent c;
  c.line = line;
  const auto names = EnumNamesOf(TemplateComponentType{});
  const auto it = std::find(names.begin(), names.end(), words[1]);
  if (it == names.end()) throw ParseError{line, "no component is named '" + words[1] + "'"};
  // The position in the name list becomes the enum value, so both must run in the same order from
  // 0: SettingContent, the second name, becomes 1.
  c.type = static_cast<TemplateComponentType>(it - names.begin());
  Options(words, 2, line, [&](std::string_view key, std::string_view value) {
    if (value.empty()) throw ParseError{line, "component field '" + std::string(key) + "' needs =value"};
    // Field returns the first match, so a second value for a key would be stored but not seen.
    if (c.Field(key)) throw ParseError{line, "component field '" + std::string(key) + "' is given twice"};
    c.fields.emplace_back(std::string(key), std::string(value));
  });
  return c;
}

// Applies one statement (not "object") to its node.
void Statement(TemplateNode& node, const std::vector<std::string>& words, int line) {
  // There is at least one word, because blank lines are skipped before Words is called. A repeated
  // position, rotation, scale, active or sortingGroup replaces the earlier one, while components
  // add up.
  const std::string& k = words[0];
  if (k == "position") {
    node.position = VectorValue(words, line, true, 0);
  } else if (k == "rotation") {
    node.rotation = VectorValue(words, line, false, 0);
  } else if (k == "scale") {
    node.scale = VectorValue(words, line, true, 1);
  } else if (k == "active") {
    if (words.size() != 2) throw ParseError{line, "active needs true or false"};
    node.active = BoolValue(words[1], line, "active");
  } else if (k == "sprite") {
    if (node.sprite || node.text) throw ParseError{line, "an object shows one sprite or one text"};
    node.sprite = SpriteStatement(words, line);
  } else if (k == "text") {
    if (node.sprite || node.text) throw ParseError{line, "an object shows one sprite or one text"};
    node.text = TextStatement(words, line);
  } else if (k == "mask") {
    if (words.size() != 1 && words.size() != 3) throw ParseError{line, "mask takes no size or a width and a height"};
    node.hasMask = true;
    // A bare mask leaves maskSize as it is; if it is still empty, Build makes a mask of zero width
    // and height.
    if (words.size() == 3) node.maskSize = util::Vector2{Number(words[1], line, "mask"), Number(words[2], line, "mask")};
  } else if (k == "sortingGroup") {
    if (words.size() != 2 && words.size() != 3) throw ParseError{line, "sortingGroup needs a layer and an order"};
    node.sortingGroup = std::make_pair(SortingLayerName(words[1], line),
                                       words.size() == 3 ? Integer(words[2], line, "sortingGroup") : 0);
  } else if (k == "component") {
    node.components.push_back(ComponentStatement(words, line));
  } else {
    throw ParseError{line, "unknown statement '" + k + "'"};
  }
}

// Takes one child name per step and the first child of that name. FieldObject walks live objects
// by the same rule, so a reference accepted here leads to the matching object while the built tree
// keeps its names and order.
const TemplateNode* FindPath(const TemplateNode& from, std::string_view path) {
  const TemplateNode* at = &from;
  for (std::string_view part : util::Split(path, "/")) {
    const auto it = std::find_if(at->children.begin(), at->children.end(),
                                 [&](const TemplateNode& c) { return c.name == part; });
    if (it == at->children.end()) return nullptr;
    at = &*it;
  }
  return at;
}

// Runs on the finished tree, because a component may name a child written further down. The error
// uses the component's stored line, since the parser has reached the end of the text by then.
void CheckReferences(const TemplateNode& node) {
  for (const TemplateComponent& c : node.components)
    for (const auto& [key, value] : c.fields)
      if (value.starts_with("@") && !FindPath(node, std::string_view(value).substr(1)))
        throw ParseError{c.line, "field " + key + " names " + value + ", which is not below " + node.name};
  for (const TemplateNode& child : node.children) CheckReferences(child);
}

// Used after parsing, where a bad value gives nullopt instead of an exception and FieldFloat puts
// its fallback in place.
std::optional<float> ParseFloatText(std::string_view w) {
  float v = 0;
  const auto* end = w.data() + w.size();
  const auto [ptr, ec] = std::from_chars(w.data(), end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::string> TemplateComponent::Field(std::string_view key) const {
  for (const auto& [k, v] : fields)
    if (k == key) return v;
  return std::nullopt;
}

std::optional<SceneTemplate> ParseSceneTemplate(std::string_view text, const std::string& path) {
  SceneTemplate out;
  out.path = path;
  bool haveRoot = false;
  // The open objects, outermost first, each with its indentation.
  std::vector<std::pair<TemplateNode*, int>> open;
  try {
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      ++lineNumber;
      // Accepts CR LF line ends; the CR would otherwise stick to the last word.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const std::size_t first = line.find_first_not_of(' ');
      if (first == std::string_view::npos) continue;
      if (line.substr(0, first).find('\t') != std::string_view::npos || line[first] == '\t')
        throw ParseError{lineNumber, "indent with spaces, not tabs"};
      // Comes before the indentation check, so a comment may stand at an odd column. A # later in
      // a line is part of a word.
      if (line[first] == '#') continue;
      const int indent = static_cast<int>(first);
      if (indent % 2 != 0) throw ParseError{lineNumber, "indentation is two spaces a level"};
      const std::vector<std::string> words = Words(line.substr(first), lineNumber);
      // Close the objects this line is not inside of.
      while (!open.empty() && open.back().second >= indent) open.pop_back();
      // The innermost object still open is the only possible owner of this line. With objects open
      // at 0, 2 and 4, a line at 4 closes the last and belongs to the one at 2; a line at 2
      // belongs to the root, even after its children.
      if (words[0] == "object") {
        if (words.size() != 2 || words[1].starts_with("\"")) throw ParseError{lineNumber, "object needs one name"};
        TemplateNode* node = nullptr;
        if (open.empty()) {
          if (indent != 0) throw ParseError{lineNumber, "the first object starts at column 0"};
          if (haveRoot) throw ParseError{lineNumber, "a template has one root object"};
          haveRoot = true;
          node = &out.root;
        } else {
          if (indent != open.back().second + 2) throw ParseError{lineNumber, "a child is indented two spaces more than its parent"};
          // Growing children may move the siblings already in it and break pointers to them. None
          // is held at this point: earlier siblings and all below them are indented at least as
          // far as this line, so they have left the open list.
          open.back().first->children.emplace_back();
          node = &open.back().first->children.back();
        }
        node->name = words[1];
        node->line = lineNumber;
        open.emplace_back(node, indent);
      } else {
        // A statement at column 0 after the root also ends here, since it closes the root.
        if (open.empty()) throw ParseError{lineNumber, "'" + words[0] + "' comes before any object"};
        if (indent != open.back().second + 2) throw ParseError{lineNumber, "a statement is indented two spaces more than its object"};
        Statement(*open.back().first, words, lineNumber);
      }
    }
    if (!haveRoot) throw ParseError{lineNumber, "no object in the template"};
    CheckReferences(out.root);
  } catch (const ParseError& e) {
    platform::LogError(path + ":" + std::to_string(e.line) + ": " + e.what);
    return std::nullopt;
  }
  return out;
}

// ---- Instances ---------------------------------------------------------------------------------

const TemplateComponent* TemplateComponents::Find(TemplateComponentType type) const {
  // The first entry wins when a component is written twice on one object. The pointer leads into
  // entries and holds only while that vector is unchanged.
  for (const TemplateComponent& c : entries)
    if (c.type == type) return &c;
  return nullptr;
}

const TemplateComponent* FindComponent(const SceneObject& object, TemplateComponentType type) {
  const auto* all = object.GetComponent<TemplateComponents>();
  return all ? all->Find(type) : nullptr;
}

SceneObject* FieldObject(SceneObject& object, const TemplateComponent& component, std::string_view key) {
  // Field returns a copy, and the views used in the walk below point into it, so it has to live
  // until the end.
  const auto value = component.Field(key);
  if (!value || !value->starts_with("@")) return nullptr;
  SceneObject* at = &object;
  for (std::string_view part : util::Split(std::string_view(*value).substr(1), "/")) {
    SceneObject* next = nullptr;
    for (const auto& c : at->Children())
      if (c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

float FieldFloat(const TemplateComponent& component, std::string_view key, float fallback) {
  const auto value = component.Field(key);
  if (!value) return fallback;
  return ParseFloatText(*value).value_or(fallback);
}

bool FieldBool(const TemplateComponent& component, std::string_view key, bool fallback) {
  // An empty optional equals neither word, so a missing field gets the fallback, as do spellings
  // such as True or 1.
  const auto value = component.Field(key);
  if (value == "true") return true;
  if (value == "false") return false;
  return fallback;
}

namespace {
// Does not test whether an object is active, so parts that start inactive are found too. The
// pointers do not own the objects.
void CollectWith(SceneObject& o, TemplateComponentType type, std::vector<SceneObject*>& out) {
  if (FindComponent(o, type)) out.push_back(&o);
  for (const auto& c : o.Children()) CollectWith(*c, type, out);
}

// Fills an object the caller has already created and named. Children are added in template order,
// on which both the hierarchy order of searches and the first-match rule for names depend.
void Build(const TemplateNode& node, SceneObject& object, const SpriteLookup& sprites) {
  object.localPosition = node.position;
  object.localEulerAngles = node.rotation;
  object.localScale = node.scale;
  object.activeSelf = node.active;
  if (node.sprite) {
    const TemplateSprite& s = *node.sprite;
    // The renderer is added even without a picture, so its layer, order and colour are set when
    // code supplies one later. An empty lookup is tested first because calling it would throw.
    auto& r = object.AddSprite(s.picture.empty() || !sprites ? nullptr : sprites(s.picture));
    r.sortingLayer = platform::SortingLayers::NameToID(s.sortingLayer);
    r.sortingOrder = s.sortingOrder;
    r.enabled = s.enabled;
    r.visibleInsideMask = s.insideMask;
    r.flipX = s.flipX;
    r.color = s.color;
  }
  if (node.text) {
    const TemplateText& t = *node.text;
    auto& r = object.AddText(t.text);
    r.characterSize = t.size;
    r.anchor = t.anchor;
    r.color = t.color;
    r.sortingLayer = platform::SortingLayers::NameToID(t.sortingLayer);
    r.sortingOrder = t.sortingOrder;
  }
  if (node.hasMask) {
    const util::Vector2 size = node.maskSize.value_or(util::Vector2{0, 0});
    // Centred on the object's origin: "mask 0.9 0.6" gives x -0.45, y -0.3, width 0.9 and height
    // 0.6.
    object.mask = util::Rect{-size.x / 2, -size.y / 2, size.x, size.y};
  }
  if (node.sortingGroup)
    object.sortingGroup = platform::SortingGroup{platform::SortingLayers::NameToID(node.sortingGroup->first),
                                                 node.sortingGroup->second};
  // The entries are copied, so the object does not need the template to stay alive. A node without
  // components adds nothing, and FindComponent then returns null.
  if (!node.components.empty()) object.AddComponent<TemplateComponents>().entries = node.components;
  for (const TemplateNode& child : node.children) Build(child, object.AddChild(child.name), sprites);
}
}  // namespace

std::vector<SceneObject*> FindAllWithComponent(SceneObject& root, TemplateComponentType type) {
  std::vector<SceneObject*> out;
  CollectWith(root, type, out);
  return out;
}

SceneObject& Instantiate(const SceneTemplate& scene, SceneObject& parent, const SpriteLookup& sprites) {
  SceneObject& root = parent.AddChild(scene.root.name);
  Build(scene.root, root, sprites);
  return root;
}

// Copies the present state of the live object, not what its template said. The parent must lie
// outside the original, because the copy is attached before the original's children are walked and
// would otherwise be met in that walk.
SceneObject& CopyObject(const SceneObject& original, SceneObject& parent) {
  SceneObject& copy = parent.AddChild(original.name);
  copy.activeSelf = original.activeSelf;
  copy.layer = original.layer;
  copy.localPosition = original.localPosition;
  copy.localEulerAngles = original.localEulerAngles;
  copy.localScale = original.localScale;
  if (original.sprite) copy.sprite = std::make_unique<platform::SpriteRenderer>(*original.sprite);
  if (original.text) copy.text = std::make_unique<platform::TextRenderer>(*original.text);
  copy.sortingGroup = original.sortingGroup;
  copy.mask = original.mask;
  if (const auto* components = original.GetComponent<TemplateComponents>())
    copy.AddComponent<TemplateComponents>().entries = components->entries;
  for (const auto& c : original.Children()) CopyObject(*c, copy);
  return copy;
}

// ---- Store -------------------------------------------------------------------------------------

const SceneTemplate* SceneTemplateStore::Get(const std::string& path, bool silent) {
  // A null entry counts as a hit too, which keeps a failed template from being read again.
  if (const auto it = cache_.find(path); it != cache_.end()) return it->second.get();
  std::unique_ptr<SceneTemplate> loaded;
  if (const auto text = platform::Resources::LoadText(path)) {
    if (auto parsed = ParseSceneTemplate(*text, path + ".txt")) loaded = std::make_unique<SceneTemplate>(std::move(*parsed));
  } else if (!silent) {
    platform::LogError("scene template " + path + " does not exist");
  }
  // A missing path asked for silently may be asked for aloud later; only a read is final.
  if (!loaded && silent && !platform::Resources::Exists(path, ".txt")) return nullptr;
  // Templates are held by pointer and the class removes no entry, so a returned pointer stays
  // valid for the life of the store while more paths are added.
  return cache_.emplace(path, std::move(loaded)).first->second.get();
}

bool SceneTemplateStore::HasComponent(const std::string& path, TemplateComponentType type) {
  // Asked silently, because a missing resource is an ordinary "no" here. A template that parses
  // stays cached for a later Get.
  const SceneTemplate* scene = Get(path, true);
  if (!scene) return false;
  // A lambda cannot name itself, so it receives itself as self to descend into the children; the
  // search stops at the first match.
  auto has = [type](const TemplateNode& n, const auto& self) -> bool {
    for (const TemplateComponent& c : n.components)
      if (c.type == type) return true;
    return std::any_of(n.children.begin(), n.children.end(), [&](const TemplateNode& c) { return self(c, self); });
  };
  return has(scene->root, has);
}

}  // namespace qh::presentation
