// Start-up as the author waits for it: from starting the program to its window mapped and
// painted on the X server, with the live preview closed (the preview's engine is loaded only
// when the pane is first shown). Each program given is started the same number of times,
// the programs taking turns, each start with a settings folder of its own (so no running
// window takes the start over and nothing is remembered between starts). Another build of
// the editor (one from before the preview, say) goes beside this one in the same run.
// Run: xvfb-run -a -s "-screen 0 1280x1024x24" build/editor_startup_bench build/orvane [OTHER]... [--runs N]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
  double mappedMs = 0;
  double paintedMs = 0;
};

double msSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The environment of the started program: this one, with its settings under `home`.
std::vector<std::string> environmentWithHome(const std::string& home) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0) continue;
    out.push_back(entry);
  }
  out.push_back("HOME=" + home);
  out.push_back("XDG_CONFIG_HOME=" + home + "/.config");
  return out;
}

// The first top-level window mapped since the root's substructure is watched.
std::optional<xcb_window_t> waitForMappedTopLevel(xcb_connection_t* x, xcb_window_t root, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(x), &std::free);
    if (!event) {
      if (xcb_connection_has_error(x)) return std::nullopt;
      usleep(200);
      continue;
    }
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
    const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
    if (map->event == root && !map->override_redirect) return map->window;
  }
  return std::nullopt;
}

// The pixel at (x, y) of `window` as the server has it (0 for black, the unpainted root
// showing through).
std::optional<uint32_t> pixelAt(xcb_connection_t* x, xcb_window_t window, int16_t px, int16_t py) {
  const xcb_get_image_cookie_t cookie = xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, px, py, 1, 1, ~0u);
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(xcb_get_image_reply(x, cookie, nullptr),
                                                                     &std::free);
  if (!reply || xcb_get_image_data_length(reply.get()) < 4) return std::nullopt;
  uint32_t value = 0;
  std::memcpy(&value, xcb_get_image_data(reply.get()), 4);
  return value & 0xffffff;
}

std::optional<Start> timeOneStart(xcb_connection_t* x, xcb_window_t root, const std::string& program) {
  char folder[] = "/tmp/orvane-startup-XXXXXX";
  if (!mkdtemp(folder)) return std::nullopt;
  const std::vector<std::string> environment = environmentWithHome(folder);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

  xcb_flush(x);
  const Clock::time_point started = Clock::now();
  // What the program prints would mix with the table.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &quiet, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return std::nullopt;
  std::optional<Start> result;
  if (const auto window = waitForMappedTopLevel(x, root, started + std::chrono::seconds(30))) {
    Start start;
    start.mappedMs = msSince(started);
    // The menu bar's corner: black until the program has drawn its window.
    while (msSince(started) < 30000) {
      const auto pixel = pixelAt(x, *window, 4, 4);
      if (pixel && *pixel != 0) {
        start.paintedMs = msSince(started);
        result = start;
        break;
      }
      usleep(500);
    }
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  std::filesystem::remove_all(folder);
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> programs;
  int runs = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else
      programs.emplace_back(argv[i]);
  }
  if (programs.empty()) {
    std::fprintf(stderr, "usage: %s ORVANE [OTHER_ORVANE]... [--runs N]   (under an X server)\n", argv[0]);
    return 2;
  }
  int screenNumber = 0;
  xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "needs an X server: xvfb-run -a %s ...\n", argv[0]);
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);

  std::vector<std::vector<double>> mapped(programs.size()), painted(programs.size());
  // One start of each first, not counted: the files come into the page cache.
  for (const std::string& program : programs) timeOneStart(x, root, program);
  for (int run = 0; run < runs; ++run) {
    for (size_t p = 0; p < programs.size(); ++p) {
      // The order turns every run, so neither program always goes first.
      const size_t which = (p + size_t(run)) % programs.size();
      const std::optional<Start> start = timeOneStart(x, root, programs[which]);
      if (!start) {
        std::fprintf(stderr, "%s: no window painted within 30 s\n", programs[which].c_str());
        return 1;
      }
      mapped[which].push_back(start->mappedMs);
      painted[which].push_back(start->paintedMs);
    }
  }
  std::printf("%-60s %12s %12s %12s\n", "program (empty start, preview closed)", "mapped ms", "painted ms", "worst ms");
  for (size_t p = 0; p < programs.size(); ++p)
    std::printf("%-60s %12.1f %12.1f %12.1f\n", programs[p].c_str(), median(mapped[p]), median(painted[p]),
                *std::max_element(painted[p].begin(), painted[p].end()));
  xcb_disconnect(x);
  return 0;
}
