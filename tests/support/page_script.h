// What an end-to-end test needs to play the game as a hand on the mouse would: the points the
// game reports with --layout-out, and an input script written drag by drag at those points.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "util/text.h"

namespace qh::testing {

struct Pixel {
  float x = 0, y = 0;
};

// The rows of tests/data/winning_arrangements.tsv: level -> goal ("secret:..." for a secret) ->
// the arrangement that reaches it.
inline std::map<std::string, std::map<std::string, std::string>> WinningArrangements() {
  std::map<std::string, std::map<std::string, std::string>> rows;
  std::ifstream in(std::string(QH_SOURCE_DIR) + "/tests/data/winning_arrangements.tsv");
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    const auto cells = util::Split(line, "\t");
    if (cells.size() >= 3) rows[std::string(cells[0])].emplace(std::string(cells[1]), std::string(cells[2]));
  }
  return rows;
}

// One report of --layout-out: the page the book rests on and its points in window pixels.
struct PageLayout {
  std::string page;  // "Level 21", "Index 2", "closed" ("" when the report had no page line)
  std::map<std::string, Pixel> points;

  static PageLayout Read(const std::string& file) {
    PageLayout out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("# page ", 0) == 0) out.page = line.substr(7);
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string name;
      Pixel p;
      if (words >> name >> p.x >> p.y) out.points[name] = p;
    }
    return out;
  }
  bool Has(const std::string& name) const { return points.count(name) > 0; }
  // The point, or a test failure naming what is missing (and where the book was).
  Pixel At(const std::string& name) const {
    const auto it = points.find(name);
    if (it == points.end()) {
      ADD_FAILURE() << "the page (" << page << ") reported no point " << name;
      return {};
    }
    return it->second;
  }
  // The kind of the page: "Level", "Index", "Outro", ... or "closed".
  std::string Kind() const { return page.substr(0, page.find(' ')); }
};

// An input script growing action by action, a few frames apart as a hand would make them.
class PageScript {
 public:
  int Frame() const { return frame_; }
  PageScript& Wait(int frames) {
    frame_ += frames;
    return *this;
  }
  PageScript& Move(Pixel p) {
    Line(frame_, "move", p);
    frame_ += 2;
    return *this;
  }
  PageScript& Click(Pixel p) {
    Line(frame_, "move", p);
    Line(frame_ + 2, "down");
    Line(frame_ + 3, "up");
    frame_ += 5;
    return *this;
  }
  PageScript& RightClick(Pixel p) {
    Line(frame_, "move", p);
    Line(frame_ + 2, "rdown");
    Line(frame_ + 3, "rup");
    frame_ += 8;
    return *this;
  }
  // Pressed on `a`, carried over in four steps, let go on `b`.
  PageScript& Drag(Pixel a, Pixel b) {
    Line(frame_, "move", a);
    Line(frame_ + 2, "down");
    for (int k = 1; k <= 4; ++k) {
      const float t = static_cast<float>(k) / 4;
      Line(frame_ + 2 + k, "move", Pixel{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    Line(frame_ + 8, "up");
    frame_ += 14;
    return *this;
  }
  PageScript& Key(const std::string& key) {
    text_ << frame_ << " key " << key << "\n";
    frame_ += 2;
    return *this;
  }
  // `clipboard` put on the clipboard, then Ctrl+V.
  PageScript& Paste(const std::string& clipboard) {
    text_ << frame_ << " clip " << clipboard << "\n";
    text_ << frame_ + 1 << " key LeftControl\n" << frame_ + 1 << " key V\n";
    frame_ += 6;
    return *this;
  }
  // Keys held together, as one chord ("LeftControl", "Z").
  PageScript& Keys(std::initializer_list<const char*> keys) {
    for (const char* k : keys) text_ << frame_ << " key " << k << "\n";
    frame_ += 6;
    return *this;
  }
  // The window as this frame shows it, written to `path`.
  PageScript& Shot(const std::string& path) {
    text_ << frame_ << " shot " << path << "\n";
    frame_ += 1;
    return *this;
  }
  std::string Text() const { return text_.str(); }
  std::string Write(const std::string& file) const {
    std::ofstream(file) << text_.str();
    return file;
  }

 private:
  void Line(int frame, const char* verb, std::optional<Pixel> p = std::nullopt) {
    text_ << frame << " " << verb;
    if (p) text_ << " " << p->x << " " << p->y;
    text_ << "\n";
  }
  std::ostringstream text_;
  int frame_ = 0;
};

}  // namespace qh::testing
