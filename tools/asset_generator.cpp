// Draws the game's art: every picture of the picture catalogue (the ids the game can ask for,
// walked from the same tables the game composes them with) as a frame animation under
// OUT/sprites_768/swf (a description with pivots and markers, and one PNG per frame), plus the
// table and the book's still pictures. Deterministic: each file depends only on its id, so the
// threads that share the work cannot change a byte.
//
//   asset_generator OUT_DIR [--jobs N] [--only TEXT]   (--only: ids containing TEXT, for looking)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "levels/campaign.h"
#include "presentation/animation_format.h"
#include "presentation/picture_catalogue.h"
#include "tools/art/art.h"
#include "tools/art/png_writer.h"

namespace {

using namespace qh;
using presentation::AnimationDescription;
using presentation::FrameRecord;
using presentation::MarkerRecord;
using presentation::PictureRequest;
namespace fs = std::filesystem;

// Here the number only goes into the output folder's name; changing it moves the files but resizes
// no picture by itself.
constexpr int kPixelsPerUnit = 768;

// What the worker threads share. The mutex guards both lists and the byte count is atomic, so
// threads may report freely; main reads the lists without the lock, but only after every thread is
// joined.
struct Output {
  fs::path root;
  std::mutex mutex;
  std::vector<std::string> written;
  std::vector<std::string> problems;
  std::atomic<long long> bytes{0};

  // Call it once the file is complete on disk, as its size is measured here. A size that cannot be
  // read counts as 0, and the path is kept relative to the root so the manifest does not name
  // OUT_DIR.
  void Record(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    bytes += ec ? 0 : static_cast<long long>(size);
    std::lock_guard<std::mutex> lock(mutex);
    written.push_back(fs::relative(file, root).string());
  }
  void Problem(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    problems.push_back(text);
  }
};

// Turns a marker's angle in degrees, scales and position into six matrix numbers. An angle of 90
// with scaleX 2 and scaleY 3 gives a and d about 0, b 3 and c -2.
MarkerRecord ToRecord(const art::Marker& m) {
  const double a = m.angle * M_PI / 180.0;
  MarkerRecord r;
  r.name = m.name;
  r.a = static_cast<float>(std::cos(a) * m.scaleX);
  r.b = static_cast<float>(std::sin(a) * m.scaleY);
  r.c = static_cast<float>(-std::sin(a) * m.scaleX);
  r.d = static_cast<float>(std::cos(a) * m.scaleY);
  r.tx = static_cast<float>(m.x);
  r.ty = static_cast<float>(m.y);
  return r;
}

// Writes the frames first and the description last, so "pupil" with two frames gives pupil_0.png,
// pupil_1.png, then pupil.bytes. A failed frame ends the work with a recorded problem; earlier
// frames stay written and recorded, and no description follows.
bool WriteAnimation(Output& out, const fs::path& folder, const std::string& id, const art::Drawing& drawing) {
  AnimationDescription d;
  for (std::size_t i = 0; i < drawing.size(); ++i) {
    const art::Picture& p = drawing[i];
    const fs::path file = folder / (id + "_" + std::to_string(i) + ".png");
    if (!art::WritePalettePNG(p.surface(), file.string())) {
      out.Problem("cannot write " + file.string());
      return false;
    }
    out.Record(file);
    FrameRecord f;
    f.width = p.width();
    f.height = p.height();
    f.pivotX = static_cast<float>(p.pivotX());
    f.pivotY = static_cast<float>(p.pivotY());
    for (const art::Marker& m : p.markers) f.markers.push_back(ToRecord(m));
    d.frames.push_back(std::move(f));
  }
  const fs::path file = folder / (id + ".bytes");
  const std::vector<std::uint8_t> bytes = presentation::WriteAnimationDescription(d);
  std::ofstream stream(file, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One test covers both a failed open and a failed write, since writing to an unopened stream
  // also sets its error state.
  if (!stream) {
    out.Problem("cannot write " + file.string());
    return false;
  }
  // Closing flushes the buffer; without it Record could measure a file that is still short.
  stream.close();
  out.Record(file);
  return true;
}

// Needs a drawing with at least one picture, and writes only the first, without its pivot or
// markers.
bool WriteStill(Output& out, const fs::path& file, const art::Drawing& drawing) {
  if (!art::WritePalettePNG(drawing.front().surface(), file.string())) {
    out.Problem("cannot write " + file.string());
    return false;
  }
  out.Record(file);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: asset_generator OUT_DIR [--jobs N] [--only TEXT]\n");
    return 2;
  }
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::string only;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    // atoi gives 0 for text that is no number, so "--jobs x" and "--jobs -3" both mean one thread.
    if (flag == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[i + 1])));
    else if (flag == "--only") only = argv[i + 1];
    else {
      std::fprintf(stderr, "asset_generator: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  Output out;
  out.root = argv[1];
  const fs::path folder = out.root / ("sprites_" + std::to_string(kPixelsPerUnit));
  const fs::path swf = folder / "swf";
  // The folders must exist before the threads start, because neither writer creates them.
  fs::create_directories(swf);
  fs::create_directories(folder / "placeholders");

  levels::Campaign::LoadSpecs();
  std::vector<PictureRequest> requests =
      presentation::PictureCatalogue::All(presentation::PictureCatalogue::AgeingFigures(levels::Campaign::Data().levels));
  // The pupil is added by hand to the catalogue's list, before the filter, so --only applies to it
  // too.
  PictureRequest pupil;
  pupil.id = "pupil";
  pupil.kind = presentation::PictureKind::Pupil;
  requests.push_back(pupil);
  if (!only.empty())
    std::erase_if(requests, [&](const PictureRequest& r) { return r.id.find(only) == std::string::npos; });

  // Hands out each index once. With 3 requests and 2 threads, 0, 1 and 2 are drawn, and 3 and 4
  // end the two loops. The request list must not change meanwhile.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < requests.size(); i = next++) {
      std::string problem;
      const art::Drawing drawing = art::DrawPicture(requests[i], &problem);
      // A picture that fails is noted and skipped, so one run reports all such ids.
      if (drawing.empty()) {
        out.Problem(requests[i].id + ": " + (problem.empty() ? "nothing drawn" : problem));
        continue;
      }
      // The result can be dropped because a failure is already among the problems, which decide
      // the exit code.
      WriteAnimation(out, swf, requests[i].id, drawing);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();

  // The table and the book, as still pictures.
  for (const char* still : {"table", "book_cover", "book_cover_zh", "book_cover_en", "book_cover_inside", "page_paper"})
    if (only.empty() || std::string(still).find(only) != std::string::npos)
      WriteStill(out, folder / "placeholders" / (std::string(still) + ".png"), art::BookPicture(still));

  // Threads finish in varying order; sorting keeps the manifest the same from run to run.
  std::sort(out.written.begin(), out.written.end());
  std::ofstream manifest(out.root / "manifest.txt");
  for (const std::string& f : out.written) manifest << f << '\n';
  manifest.close();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::sort(out.problems.begin(), out.problems.end());
  for (const std::string& p : out.problems) std::fprintf(stderr, "asset_generator: %s\n", p.c_str());
  std::printf("asset_generator: %zu pictures, %zu files, %.1f MB under %s in %.1f s on %u threads\n", requests.size(),
              out.written.size(), static_cast<double>(out.bytes.load()) / 1e6, out.root.string().c_str(), seconds, jobs);
  return out.problems.empty() ? 0 : 1;
}
