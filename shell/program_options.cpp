/*
 * Turns the command line into a ProgramOptions record, and in a second step turns the level and
 * arrangement texts of that record into a StartPage. Both steps stop at the first fault, put a
 * message into `error` if the caller gave one, and return nullopt. The first step keeps the two
 * texts unread, so a misspelt level passes it and is found out when ReadStartPage runs on the
 * result.
 */
#include "shell/program_options.h"

#include "util/text.h"

namespace qh::shell {

// One string literal, so the pointer stays valid for the whole run. Nothing ties it to the parser:
// an option added below has to be added here by hand.
const char* ProgramUsage() {
  return "usage: quillhaven [OPTIONS]\n"
         "  --data-dir DIR       where the stored progress and settings live\n"
         "                       (default $XDG_DATA_HOME/quillhaven, else ~/.local/share/quillhaven)\n"
         "  --windowed           play in a window instead of full screen\n"
         "  --size WxH           window size when windowed (default 1280x720)\n"
         "  --frames N           quit after N frames\n"
         "  --fixed-step         every frame advances time by exactly 1/60 s\n"
         "  --screenshot PATH    write the last frame as PNG\n"
         "  --input-script FILE  play synthetic input: lines 'FRAME move X Y', 'FRAME down', 'FRAME up',\n"
         "                       'FRAME rdown', 'FRAME rup', 'FRAME key NAME', 'FRAME clip TEXT',\n"
         "                       'FRAME shot PATH' (window pixels; clip puts TEXT on the clipboard,\n"
         "                       shot writes the window as that frame shows it)\n"
         "  --skip-cutscenes     cutscenes and page flips end in the frame they start\n"
         "  --renderer KIND      software, or auto: the graphics card's when there is one\n"
         "                       (default auto; software with --fixed-step)\n"
         "  --frame-report FILE  write a line per frame: work in microseconds, whether it drew,\n"
         "                       processor time used so far\n"
         "  --level ID           open the book on that level's page at once (e.g. Demo_FirstLove)\n"
         "  --arrangement TEXT   start the level's page with this arrangement, as Ctrl+C copies it\n"
         "                       ('Demo_FirstLove:Solitude,Marriage|Romeo,0,0') or without the level\n"
         "  --layout-out FILE    write where the book's points lie in window pixels ('NAME X Y' lines),\n"
         "                       again whenever they move while the book rests: a level page's\n"
         "                       frames, anchors, grips and tools (and, while they show, its pointing\n"
         "                       hints, message and dossier); titles, check marks and jester boxes\n"
         "                       of the contents; the jester; the arrows; the bookmark\n"
         "  --find-solutions     (developers) search the --level's arrangements at random for its\n"
         "                       goals while its page is open, 500 a frame, logging each goal found\n"
         "  --help               show this\n"
         "keys: Escape back from a level to its index page, R erase the progress (kept aside),\n"
         "      F2 the developer's list of every level, Ctrl+C / Ctrl+V copy and paste a level's story,\n"
         "      Ctrl+Z undo a change of a level's story, Ctrl+Y or Ctrl+Shift+Z redo it,\n"
         "      F3 the developer's rectangles (the page margins and the points --layout-out writes)\n";
}

// Expects the arguments without the program's own name, which would fail as an unknown option. An
// option given twice keeps its last value.
std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args, std::string* error) {
  ProgramOptions o;
  auto fail = [&](const std::string& why) -> std::optional<ProgramOptions> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own index on, so the value is not read again as an option. Whatever follows
    // is taken: "--level --windowed" asks for a level called "--windowed". Null when the option
    // was the last argument.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a wrong argument later in the line still makes the whole
      // call fail.
      o.help = true;
    } else if (a == "--windowed") {
      o.windowed = true;
    } else if (a == "--fixed-step") {
      o.fixedStep = true;
    } else if (a == "--skip-cutscenes") {
      o.skipCutscenes = true;
    } else if (a == "--find-solutions") {
      o.findSolutions = true;
    } else if (a == "--data-dir" || a == "--screenshot" || a == "--input-script" || a == "--frames" || a == "--size" ||
               a == "--renderer" || a == "--frame-report"||
               a == "--level" || a == "--arrangement" || a == "--layout-out") {
      const std::string* v = value();
      // An empty value is refused too, because an empty string in ProgramOptions stands for an
      // option that was not given.
      if (!v || v->empty()) return fail(a + " needs a value");
      if (a == "--data-dir") o.dataDir = *v;
      if (a == "--screenshot") o.screenshot = *v;
      if (a == "--input-script") o.inputScript = *v;
      if (a == "--frame-report") o.frameReport = *v;
      if (a == "--renderer") {
        if (*v != "software" && *v != "auto") return fail("--renderer needs software or auto, not " + *v);
        o.renderer = *v;
      }
      if (a == "--level") o.level = *v;
      if (a == "--arrangement") o.arrangement = *v;
      if (a == "--layout-out") o.layoutOut = *v;
      if (a == "--frames") {
        const auto n = util::ParseInt(*v);
        // Zero is refused because frames == 0 already means no limit.
        if (!n || *n < 1) return fail("--frames needs a positive number, not " + *v);
        o.frames = *n;
      }
      if (a == "--size") {
        // For "800x600" x is 3, w comes from "800" and h from "600". Without an 'x' both stay
        // empty, and the one test below refuses them together with sizes out of range; 64 and
        // 16384 themselves are allowed.
        const auto x = v->find('x');
        const auto w = x == std::string::npos ? std::nullopt : util::ParseInt(v->substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : util::ParseInt(v->substr(x + 1));
        if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384)
          return fail("--size needs WIDTHxHEIGHT between 64 and 16384, not " + *v);
        o.width = *w;
        o.height = *h;
      }
    } else {
      return fail("unknown option " + a);
    }
  }
  return o;
}

// --level is read first so that a prefix of the arrangement can be compared with it. An
// arrangement must end up with a level from one of the two.
std::optional<StartPage> ReadStartPage(const ProgramOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<StartPage> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Turns the name into an id and the id back into a name, and accepts it if both agree. Unknown
  // names, and the name "Invalid" itself, come out as Invalid.
  auto levelNamed = [](std::string_view name) {
    const story::LevelID id = util::ParseEnum(name, story::LevelID::Invalid);
    // Only a member's name counts: a number would name a level by its place in a list.
    return util::EnumNameView(id) == name ? id : story::LevelID::Invalid;
  };
  StartPage start;
  if (!options.level.empty()) {
    start.level = levelNamed(options.level);
    if (start.level == story::LevelID::Invalid) return fail("--level: no level is called " + options.level);
  }
  // The level may still be Invalid here; that is a good answer, meaning the book opens as usual.
  if (options.arrangement.empty()) return start;
  std::string_view text = options.arrangement;
  // The first colon ends the prefix: "Demo_FirstLove:Solitude,Marriage|Romeo,0,0" splits into the
  // level "Demo_FirstLove" and the arrangement after it. A text that starts with a colon has an
  // empty level name and is refused.
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    const std::string_view name = text.substr(0, colon);
    const story::LevelID named = levelNamed(name);
    if (named == story::LevelID::Invalid) return fail("--arrangement: no level is called " + std::string(name));
    // Giving the level twice is fine as long as both name the same one.
    if (start.level != story::LevelID::Invalid && named != start.level)
      return fail("--arrangement is for " + std::string(name) + ", not for --level " + options.level);
    start.level = named;
    text = text.substr(colon + 1);
  }
  if (start.level == story::LevelID::Invalid) return fail("--arrangement needs --level or a 'LEVEL:' prefix");
  // FromText reports bad text by throwing, and this turns a StoryTextError into the same nullopt
  // and message as the other faults. Exceptions of unrelated types pass through to the caller.
  try {
    start.arrangement = story::StoryConfig::FromText(text);
  } catch (const story::StoryTextError& e) {
    return fail(std::string("--arrangement: ") + e.what());
  }
  return start;
}

}  // namespace qh::shell
