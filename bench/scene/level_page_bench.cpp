// What a drop costs the level page on a six-frame strip with every slot filled: the engine frame
// of the release (the arrangement changes, the story is solved again, the frames and actors are
// rebuilt) and that frame's page drawn by the software renderer into the page's 1218x720
// texture. Each repetition is one drop, a character swapped with its neighbour in the next
// frame of the strip; the statistics give the median and the 99th percentile over the drops.
// Also the busy page drawn while a look changes its pictures (a setting inking in, a figure
// rubbed out or picked up, empty frames in pencil) against the same page plain.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "levelpage/level_page.h"
#include "levels/campaign.h"
#include "platform/cameras.h"
#include "platform/display.h"
#include "platform/resources.h"
#include "support/fake_level_host.h"

namespace {

using namespace qh;
using levelpage::LevelPage;
using util::Vector3;

constexpr const char* kFull =
    "LoveDay,LoveNight,LoveDay,LoveNight,LoveDay,LoveNight|Mina,0,0|Jonathan,0,1|Mina,1,0|Jonathan,1,1|"
    "Dracula,2,0|Mina,2,1|Jonathan,3,0|Dracula,3,1|Mina,4,0|Jonathan,4,1|Dracula,5,0|Mina,5,1";

struct Bench {
  testing::FakeLevelHost host;
  shell::BookServices services;
  platform::SceneObject root{"page scene"};
  std::unique_ptr<LevelPage> page;
  platform::Camera2D camera;
  platform::Texture target;
  int drops = 0;

  Bench() {
    host.pictures = &services.pictures;
    host.arrangement = story::StoryConfig::FromText(kFull);
    page = std::make_unique<LevelPage>(root.AddChild("CurrentPage"), services, host, story::LevelID::Demo_Dracula_Seductor);
    target = platform::Texture::CreateTarget(1218, 720, platform::TextureFormat::ARGB32, "page");
    camera.target = target;
  }
  Vector3 Point(const std::string& name) const {
    for (const levelpage::LayoutPoint& p : page->LayoutPoints())
      if (p.name == name) return p.page;
    return {};
  }
  void Step(Vector3 p, bool held, bool down) {
    shell::QuillhavenInput in;
    in.mouse2d = p;
    in.isMouseOverPage = true;
    in.mousePressed = held;
    in.mouseJustPressed = down;
    page->Update(in, 1.0f / 60);
  }
};

Bench& TheBench() {
  static Bench* bench = [] {
    platform::Display::Open({.width = 64, .height = 64, .windowed = true, .hidden = true});
    platform::Resources::SetRoot(std::string(QH_BINARY_DIR) + "/assets");
    levels::Campaign::LoadSpecs();
    return new Bench();
  }();
  return *bench;
}

// `draw`: the frame's page is drawn too, as the game draws it every frame.
void Drops(benchmark::State& state, bool draw) {
  Bench& b = TheBench();
  long placed = 0;
  for (auto _ : state) {
    const std::string frame = "frame" + std::to_string(b.drops++ % 6);
    b.Step(b.Point(frame + ".anchor0.pick"), true, true);
    b.Step(b.Point(frame + ".anchor1"), true, false);
    const auto begin = std::chrono::steady_clock::now();
    b.Step(b.Point(frame + ".anchor1"), false, false);
    if (draw) b.camera.Render(b.root);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    // Only a drop that placed somebody counts as one.
    const auto& events = b.page->LastInput().inputEvents;
    placed += std::count_if(events.begin(), events.end(),
                            [](const levelpage::InputEvent& e) { return e.type == story::InputEventType::PlacedActor; });
  }
  state.counters["placed"] = static_cast<double>(placed);
}

void BM_DropOnAFullSixFrameStrip(benchmark::State& state) { Drops(state, false); }
void BM_DropOnAFullSixFrameStripDrawn(benchmark::State& state) { Drops(state, true); }

double P99(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[std::min(s.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(s.size())))];
}

void PerDrop(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(50);
  b->ComputeStatistics("p99", P99)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_DropOnAFullSixFrameStrip)->Apply(PerDrop);
BENCHMARK(BM_DropOnAFullSixFrameStripDrawn)->Apply(PerDrop);

// What a look adds to drawing the busy page: each repetition draws the page with the look
// running and then without it, and the figures are the paired differences, so the machine's
// other work weighs on both alike. The looks: a setting inking in (over 120 frames, as the game
// runs it), a figure rubbed out (over 30), a figure picked up (smudged while it is dragged), and
// the pencil sketch of a page's empty frames.
enum class Look { kDissolve, kErase, kPickedUp, kEmpty };

platform::SpriteRenderer& Background(LevelPage& page, int frame) {
  return *page.curlevel()->frames[static_cast<std::size_t>(frame)].root.content->background->sprite;
}

double Median(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s.empty() ? 0 : s[s.size() / 2];
}

void LookCost(benchmark::State& state, Look look) {
  Bench& b = TheBench();
  const bool empty = look == Look::kEmpty;
  b.host.arrangement = story::StoryConfig::FromText(
      empty ? "LoveDay,Empty,Empty,LoveNight,Empty,Empty|Mina,0,0|Jonathan,3,1" : kFull);
  b.page = nullptr;
  b.root.DestroyChildren();
  b.page = std::make_unique<LevelPage>(b.root.AddChild("CurrentPage"), b.services, b.host, story::LevelID::Demo_Dracula_Seductor);
  b.page->Update(shell::QuillhavenInput{}, 0);
  platform::SpriteRenderer& ground = Background(*b.page, 2);
  platform::SpriteRenderer& figure = *LevelPage::FindActorHolder(*b.page->curlevel(), empty ? 0 : 2, story::ActorId::Mina)->body->sprite;
  const int frames = look == Look::kErase ? 30 : 120;
  auto set = [&](bool on, int i) {
    const float t = static_cast<float>(i % frames + 1) / static_cast<float>(frames + 1);
    switch (look) {
      case Look::kDissolve: ground.material.SetFloat("_Dissolve", on ? t : 1); break;
      case Look::kErase: figure.material.SetFloat("_Erase", on ? t : 0); break;
      case Look::kPickedUp: figure.material.SetFloat("_Erase", on ? 0.3f : 0); break;
      case Look::kEmpty:
        for (int f : {1, 2, 4, 5}) Background(*b.page, f).material.SetFloat("_Empty", on ? 1.0f : 0.0f);
        break;
    }
  };
  auto drawn = [&] {
    const auto begin = std::chrono::steady_clock::now();
    b.camera.Render(b.root);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  };
  std::vector<double> with, without, added;
  int i = 0;
  for (auto _ : state) {
    set(true, i);
    with.push_back(drawn());
    set(false, i++);
    without.push_back(drawn());
    added.push_back(with.back() - without.back());
    state.SetIterationTime(with.back() / 1000);
  }
  state.counters["plain_ms"] = Median(without);
  state.counters["added_ms"] = Median(added);
  state.counters["added_p99_ms"] = P99(added);
}

void PerFrame(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(480)->Repetitions(3)->ReportAggregatesOnly(true);
}
void BM_BusyPageInkingInASetting(benchmark::State& state) { LookCost(state, Look::kDissolve); }
void BM_BusyPageRubbingOutAFigure(benchmark::State& state) { LookCost(state, Look::kErase); }
void BM_BusyPageAFigurePickedUp(benchmark::State& state) { LookCost(state, Look::kPickedUp); }
void BM_EmptyFramesInPencil(benchmark::State& state) { LookCost(state, Look::kEmpty); }
BENCHMARK(BM_BusyPageInkingInASetting)->Apply(PerFrame);
BENCHMARK(BM_BusyPageRubbingOutAFigure)->Apply(PerFrame);
BENCHMARK(BM_BusyPageAFigurePickedUp)->Apply(PerFrame);
BENCHMARK(BM_EmptyFramesInPencil)->Apply(PerFrame);

}  // namespace
