/*
 * Fills a banner with one text object per line, centres the block, and hides the banner when its
 * timer runs out. Whether it shows is read from the panel's active flag, which Show sets and
 * Update clears, so Update must keep running for the banner to go away.
 */
#include "shell/special_title_panel.h"

#include "animation/quillhaven_animations.h"
#include "util/text.h"

namespace qh::shell {

namespace QA = animation::QuillhavenAnimations;

SpecialTitlePanel::SpecialTitlePanel(platform::SceneObject& panel, platform::SceneObject& label, BookServices& services)
    : panel_(panel), label_(label), labelPosition_(label.localPosition), services_(services) {
  if (!label_.text) label_.AddText();
  panel_.SetActive(false);
}

void SpecialTitlePanel::Show(const std::string& text) {
  text_ = text;
  // The text renderer draws one line: the banner gets one text per line.
  const std::vector<std::string_view> lines = util::Split(text, "\n");
  const float step = label_.text->characterSize * 1.25f;
  label_.text->text = lines.empty() ? "" : std::string(lines[0]);
  // Raises the first line by half the block's extent: three lines with a step of 0.1 sit at +0.1,
  // 0 and -0.1. Starting from the saved position keeps repeated shows from creeping upward.
  label_.localPosition = {labelPosition_.x, labelPosition_.y + step * static_cast<float>(lines.size() > 1 ? lines.size() - 1 : 0) / 2,
                          labelPosition_.z};
  // Runs on past the text's last line so that lines left from a longer text are blanked.
  for (std::size_t i = 1; i < lines.size() || i <= moreLines_.size(); ++i) {
    if (i > moreLines_.size()) {
      platform::SceneObject& line = label_.AddChild("line" + std::to_string(i));
      platform::TextRenderer& t = line.AddText();
      t = *label_.text;
      moreLines_.push_back(&line);
    }
    platform::SceneObject& line = *moreLines_[i - 1];
    // Children are scaled with the label, so the step is divided by that scale to keep its size.
    line.localPosition = {0, -step * static_cast<float>(i) / (label_.localScale.y == 0 ? 1 : label_.localScale.y), 0};
    line.text->text = i < lines.size() ? std::string(lines[i]) : "";
  }
  // Read before the panel is activated, or the fade would never start.
  const bool wasShowing = IsShowing();
  panel_.SetActive(true);
  timer_.Start(kShowSeconds);
  // Fades in when it appears; told again while it shows, it just stays.
  if (!wasShowing) {
    auto& fade = QA::Reset(services_.animations, panel_, animation::AnimationBehavior::PlayAndStop);
    QA::AddRecursiveAlphaFade(fade, 0, 1, 0.3f);
  }
}

void SpecialTitlePanel::Update(float dt) {
  if (!IsShowing()) return;
  if (timer_.Update(dt) || timer_.IsDone()) {
    QA::Stop(panel_);
    panel_.SetActive(false);
  }
}

const std::string& SpecialTitlePanel::Text() const { return text_; }

}  // namespace qh::shell
