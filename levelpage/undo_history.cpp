/*
 * Keeps a line of arrangements with a current position, and compares two arrangements frame by
 * frame. Undo and Redo move the position and raise restoring_; the next Record then overwrites
 * that step where it would otherwise append one. Each restored step therefore has to be followed
 * by a Record before a new change is recorded.
 */
#include "levelpage/undo_history.h"

#include <algorithm>

namespace qh::levelpage {

namespace {

// The same arrangement whatever order its characters were listed in.
bool SameArrangement(const story::StoryConfig& a, const story::StoryConfig& b) {
  story::StoryConfig x = a, y = b;
  return x.ToText() == y.ToText();
}

std::vector<story::Actor> InFrame(const story::StoryConfig& config, int frame) {
  std::vector<story::Actor> out;
  for (const story::Actor& a : config.placedChars)
    if (a.frame == frame) out.push_back(a);
  // Sorting by anchor and then id lets CompareArrangements use plain vector equality whatever the
  // listing order.
  std::sort(out.begin(), out.end(), [](const story::Actor& p, const story::Actor& q) {
    return p.anchor != q.anchor ? p.anchor < q.anchor : p.id < q.id;
  });
  return out;
}

story::Setting SettingOf(const story::StoryConfig& config, int frame) {
  const auto f = static_cast<std::size_t>(frame);
  // A frame past the end of the list counts as Empty, so a short list equals the same list padded
  // with Empty.
  return f < config.settings.size() ? config.settings[f] : story::Setting::Empty;
}

}  // namespace

ArrangementDifference CompareArrangements(const story::StoryConfig& before, const story::StoryConfig& after,
                                          int frames) {
  ArrangementDifference d;
  d.settingChanged.assign(static_cast<std::size_t>(std::max(frames, 0)), false);
  for (int f = 0; f < frames; ++f) {
    // Going from {Marriage, Empty} to {Marriage, Graveyard} gives firstFrame 1 and flags {false,
    // true}; going back gives firstFrame 1 with both flags false.
    const bool settingDiffers = SettingOf(before, f) != SettingOf(after, f);
    // Only a setting that appears fades in; a frame emptied shows its empty page at once.
    d.settingChanged[static_cast<std::size_t>(f)] = settingDiffers && SettingOf(after, f) != story::Setting::Empty;
    if (d.firstFrame < 0 && (settingDiffers || InFrame(before, f) != InFrame(after, f))) d.firstFrame = f;
  }
  return d;
}

void UndoHistory::Record(story::LevelID level, const story::StoryConfig& config) {
  // The steps after the current one survive here, so Redo still works after an Undo.
  if (restoring_ && !steps_.empty()) {
    restoring_ = false;
    steps_[current_] = {level, config};
    return;
  }
  if (!steps_.empty() && steps_[current_].level == level && SameArrangement(steps_[current_].config, config)) return;
  // With steps A, B, C and the position on A, recording D leaves A, D.
  if (!steps_.empty()) steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, steps_.end());
  steps_.push_back({level, config});
  if (steps_.size() > kMaxSteps) steps_.erase(steps_.begin());
  current_ = steps_.size() - 1;
}

std::optional<ArrangementStep> UndoHistory::Undo() {
  if (!CanUndo()) return std::nullopt;
  --current_;
  restoring_ = true;
  return steps_[current_];
}

std::optional<ArrangementStep> UndoHistory::Redo() {
  if (!CanRedo()) return std::nullopt;
  ++current_;
  restoring_ = true;
  return steps_[current_];
}

}  // namespace qh::levelpage
