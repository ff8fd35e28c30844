// Small hand-built stories for tests and benchmarks.
//
//   Story s = StoryBuilder({Setting::Castle, Setting::Graveyard})
//                 .Place(ActorId::Romeo, 0, 0)
//                 .Log({{0, ET::FallsInLoveWith, ActorId::Romeo, ActorId::Juliet}})
//                 .Build();
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "levels/level_spec.h"
#include "story/records.h"

namespace qh::testing {

using namespace qh::story;

// One row of a compact event table; `detail` fills the fields beyond the first four.
struct EventRow {
  int frame;
  ET type;
  ActorId source;
  ActorId target;
  std::function<void(Event&)> detail = nullptr;
};

class StoryBuilder {
 public:
  explicit StoryBuilder(std::vector<Setting> settings) { story_.settings = std::move(settings); }

  StoryBuilder& Place(ActorId id, int frame, int anchor, bool fixed = false) {
    story_.actors.push_back(Actor{id, frame, anchor, fixed});
    return *this;
  }

  StoryBuilder& Log(std::initializer_list<EventRow> rows) {
    for (const EventRow& row : rows) Append(row);
    return *this;
  }
  // For tables of cases that keep their logs in a field.
  StoryBuilder& Log(const std::vector<EventRow>& rows) {
    for (const EventRow& row : rows) Append(row);
    return *this;
  }

  Story Build() const { return story_; }

  // Appends one row to any story's log, e.g. to a story the engine solved.
  static Event& AppendTo(Story& story, const EventRow& row) {
    // Filled before it is appended: the log indexes an event's frame, type, source and target
    // as it takes it in.
    Event e;
    e.frame = row.frame;
    e.type = row.type;
    e.source = row.source;
    e.target = row.target;
    if (row.detail) row.detail(e);
    return story.events.push_back(std::move(e));
  }

 private:
  void Append(const EventRow& row) { AppendTo(story_, row); }

  Story story_;
};

// A level spec without the campaign, for tests of arrangement handling.
struct LevelBuilder {
  levels::LevelSpec spec;

  LevelBuilder(LevelID id, int frames) {
    spec.id = id;
    spec.frames = frames;
    spec.startingSettings.assign(static_cast<std::size_t>(frames), Setting::Empty);
  }
  LevelBuilder& Settings(std::initializer_list<Setting> settings) {
    for (Setting s : settings) spec.toolbox.push_back({s, ActorId::None});
    return *this;
  }
  LevelBuilder& Actors(std::initializer_list<ActorId> ids) {
    for (ActorId id : ids) spec.toolbox.push_back({Setting::Empty, id});
    return *this;
  }
  LevelBuilder& Starting(std::vector<Setting> settings) {
    spec.startingSettings = std::move(settings);
    return *this;
  }
  LevelBuilder& Fixed(std::vector<Setting> settings) {
    spec.fixedSettings = settings;
    spec.startingSettings = std::move(settings);
    return *this;
  }
};

// A story of four Castle frames holding only the given events: enough for the queries, which
// read nothing but the log.
inline Story LogOnly(const std::vector<EventRow>& rows) {
  return StoryBuilder({Setting::Castle, Setting::Castle, Setting::Castle, Setting::Castle}).Log(rows).Build();
}

// The targets of a list of events, in list order.
inline std::vector<ActorId> Targets(const EventList& events) {
  std::vector<ActorId> out;
  for (const Event* e : events) out.push_back(e->target);
  return out;
}

}  // namespace qh::testing
