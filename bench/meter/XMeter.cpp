// The meter that sees what a user sees: it starts programs itself and watches the X server.
//   x_meter startup [--runs N] [--hogs N] [--settle-ms MS] [--dir FOLDER] [--snapshots FOLDER] LABEL=COMMAND...
//     Launch to the first drawing that reaches the screen in a mapped window of the program
//     (XDamage); the program is stopped at that moment and its processor time (every thread)
//     and peak resident memory read (and the window saved as LABEL-ROUND.ppm in the snapshot
//     folder). Programs run in turn, round by round.
//   x_meter keys [--rounds N] [--presses N] [--zoom Z] [--hogs N] [--dir FOLDER] LABEL=COMMAND...
//     An arrow key pressed through XTEST, to the first drawing that reaches the screen where the
//     man (or the baseline's block) arrives, each press toward a place it can go.
//   x_meter cpu PID
//     The processor time the process has used so far, every thread it ever ran, in ms to the
//     nanosecond (for scripts: /proc counts in 10 ms ticks).
// The first LABEL=COMMAND is measured against each of the others (its baselines); a COMMAND is
// split at spaces. --hogs starts that many busy loops for the whole measurement. Each start
// gets an empty XDG_CONFIG_HOME. Run it on a display of its own without a window manager:
//   xvfb-run -n 95 -s "-screen 0 1024x768x24" build/bench/x_meter startup ...
#include "MeteredProcess.h"
#include "ProcessFigures.h"
#include "SampleStats.h"
#include "XWatch.h"
#include "face/Placement.h"
#include "lcd/Catalogue.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace quillfin;
using meter::MeteredProcess;
using meter::XWatch;
using Clock = std::chrono::steady_clock;

constexpr const char* kSplashTitle = "About Quillfin...";
// The splash's PLAY button, in the coordinates of the splash's client area at zoom 1.
constexpr int kPlayX = 134;
constexpr int kPlayY = 270;
constexpr int kFaceWidth = 611;
constexpr int kFaceHeight = 319;

struct Program {
    std::string label;
    std::vector<std::string> command;
};

struct Options {
    std::string mode;
    int runs = 21;
    int presses = 60;
    int zoom = 1;
    int hogs = 0;
    int settleMs = 0;
    std::string folder;
    std::string snapshots;
    std::vector<Program> programs;
};

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

std::string loadAverage()
{
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Busy loops on every core they are given, as other jobs on a shared machine would be.
class CpuHogs {
public:
    explicit CpuHogs(int count)
    {
        for (int i = 0; i < count; ++i) {
            const pid_t p = fork();
            if (p == 0) {
                setpriority(PRIO_PROCESS, 0, MeteredProcess::normalNiceness());
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (p > 0)
                pids_.push_back(p);
        }
    }
    ~CpuHogs()
    {
        for (const pid_t p : pids_) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
    }
    CpuHogs(const CpuHogs&) = delete;
    CpuHogs& operator=(const CpuHogs&) = delete;

private:
    std::vector<pid_t> pids_;
};

// An empty configuration folder for one start, removed after it.
class ScratchConfig {
public:
    ScratchConfig()
    {
        char name[] = "/tmp/x_meter_config_XXXXXX";
        if (!mkdtemp(name))
            throw std::runtime_error("cannot make a configuration folder");
        path_ = name;
    }
    ~ScratchConfig()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchConfig(const ScratchConfig&) = delete;
    ScratchConfig& operator=(const ScratchConfig&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string describe(const std::vector<double>& v, const char* unit)
{
    if (v.empty())
        return "no samples";
    const bench::SampleStats s(v);
    char line[160];
    std::snprintf(line, sizeof line, "median %.1f %s (min %.1f, max %.1f, %zu)", s.median(), unit, s.min(), s.max(),
                  s.count());
    return line;
}

double medianOf(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : bench::SampleStats(v).median();
}

// ---- start-up ----

struct StartSample {
    double wallMs = 0, cpuMs = 0, peakMiB = 0, laterPeakMiB = 0;
};

std::optional<StartSample> measureStart(XWatch& watch, const Program& program, const Options& o, int round)
{
    ScratchConfig config;
    watch.forgetWindows();
    const int late = watch.windowsSeenLate();
    const auto launched = Clock::now();
    MeteredProcess process(program.command, o.folder, {{"XDG_CONFIG_HOME", config.path()}});
    auto frame = watch.nextDamage(process.pid(), launched + std::chrono::seconds(20));
    // A drawing that leaves the window one flat colour (a clear) is not yet the frame.
    while (frame) {
        process.stop();
        if (!watch.flatOnScreen(frame->window))
            break;
        process.resume();
        frame = watch.nextDamage(process.pid(), launched + std::chrono::seconds(20));
    }
    if (watch.windowsSeenLate() != late) {
        std::fprintf(stderr, "x_meter: %s drew in a window before the meter heard of it; round %d left out\n",
                     program.label.c_str(), round);
        return std::nullopt;
    }
    if (!frame) {
        std::fprintf(stderr, "x_meter: %s drew nothing on the screen within 20 s%s\n", program.label.c_str(),
                     process.alive() ? "" : " (it ended)");
        return std::nullopt;
    }
    // What the meter took for the first frame, to look at: the window as the screen shows it.
    if (!o.snapshots.empty())
        watch.saveWindow(frame->window, o.snapshots + "/" + program.label + "-" + std::to_string(round) + ".ppm");
    StartSample s;
    s.wallMs = msBetween(launched, frame->at);
    s.cpuMs = process.cpuMs();
    s.peakMiB = static_cast<double>(process.peakKiB()) / 1024.0;
    if (o.settleMs > 0) {
        process.resume();
        std::this_thread::sleep_for(std::chrono::milliseconds(o.settleMs));
        s.laterPeakMiB = static_cast<double>(process.peakKiB()) / 1024.0;
    }
    return s;
}

int runStartup(const Options& o)
{
    XWatch watch;
    const std::size_t n = o.programs.size();
    std::vector<std::vector<StartSample>> samples(n);
    // Per round, only rounds where every program drew: their ratios pair like with like.
    std::vector<std::vector<std::array<double, 3>>> ratios(n);
    const std::string loadBefore = loadAverage();
    {
        CpuHogs hogs(o.hogs);
        for (int round = 0; round < o.runs; ++round) {
            std::vector<std::optional<StartSample>> got(n);
            for (std::size_t i = 0; i < n; ++i) {
                got[i] = measureStart(watch, o.programs[i], o, round);
                if (got[i])
                    samples[i].push_back(*got[i]);
            }
            for (std::size_t i = 1; i < n; ++i) {
                if (got[0] && got[i])
                    ratios[i].push_back({got[0]->wallMs / got[i]->wallMs, got[0]->cpuMs / got[i]->cpuMs,
                                         got[0]->peakMiB / got[i]->peakMiB});
            }
        }
    }
    std::printf("start-up, launch to first drawing on the screen: %d rounds in turn, %d CPU hogs, load %s -> %s\n",
                o.runs, o.hogs, loadBefore.c_str(), loadAverage().c_str());
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<double> wall, cpu, peak, later;
        for (const StartSample& s : samples[i]) {
            wall.push_back(s.wallMs);
            cpu.push_back(s.cpuMs);
            peak.push_back(s.peakMiB);
            later.push_back(s.laterPeakMiB);
        }
        std::printf("%-12s wall %s\n", o.programs[i].label.c_str(), describe(wall, "ms").c_str());
        std::printf("%-12s cpu  %s\n", "", describe(cpu, "ms").c_str());
        std::printf("%-12s peak %s\n", "", describe(peak, "MiB").c_str());
        if (o.settleMs > 0)
            std::printf("%-12s peak %d ms later %s\n", "", o.settleMs, describe(later, "MiB").c_str());
    }
    for (std::size_t i = 1; i < n; ++i) {
        std::vector<double> w, c, p;
        for (const auto& r : ratios[i]) {
            w.push_back(r[0]);
            c.push_back(r[1]);
            p.push_back(r[2]);
        }
        std::printf("%s / %s, median of %zu same-round ratios: wall %.2fx, cpu %.2fx, peak %.2fx\n",
                    o.programs[0].label.c_str(), o.programs[i].label.c_str(), w.size(), medianOf(w), medianOf(c),
                    medianOf(p));
    }
    return samples[0].empty() ? 1 : 0;
}

// ---- keys ----

XWatch::Rect scaled(lcd::Element e, int zoom)
{
    const lcd::Rect& r = lcd::rectOf(e);
    return XWatch::Rect{r.left * zoom, r.top * zoom, r.width * zoom, r.height * zoom};
}

// The place (0..2) whose man is drawn, -1 when none stands out.
int placeShown(XWatch& watch, unsigned long window, const std::array<XWatch::Rect, 3>& places)
{
    std::array<double, 3> level{};
    for (std::size_t i = 0; i < 3; ++i)
        level[i] = watch.meanLevel(window, places[i]);
    const auto darkest = std::min_element(level.begin(), level.end());
    const double lightest = *std::max_element(level.begin(), level.end());
    return lightest - *darkest > 8.0 ? static_cast<int>(darkest - level.begin()) : -1;
}

std::vector<double> measureKeys(XWatch& watch, const Program& program, const Options& o, std::minstd_rand& random,
                                int& unanswered)
{
    ScratchConfig config;
    watch.forgetWindows();
    MeteredProcess process(program.command, o.folder, {{"XDG_CONFIG_HOME", config.path()}});
    const auto started = Clock::now();
    if (!watch.nextDamage(process.pid(), started + std::chrono::seconds(20)))
        throw std::runtime_error(program.label + " drew nothing within 20 s");
    unsigned long window = 0;  // none yet
    bool played = false;
    while (window == 0 && Clock::now() - started < std::chrono::seconds(20)) {
        if (!played) {
            if (const auto splash = watch.mappedWindow(process.pid(), kSplashTitle)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                const XWatch::Rect r = watch.onScreen(*splash);
                // The splash's client area is the window's lower part, under its own title bar
                // where it draws one.
                const face::Size client = face::Placement::kSplashClient;
                watch.click(r.x + (r.width - client.width * o.zoom) / 2 + kPlayX * o.zoom,
                            r.y + r.height - client.height * o.zoom + kPlayY * o.zoom);
                played = true;
            }
        }
        const auto found = watch.mappedWindow(process.pid(), "", kFaceWidth * o.zoom, kFaceHeight * o.zoom);
        // The device window waits off the screen until PLAY brings it in.
        if (found && watch.onScreen(*found).x >= 0 && watch.onScreen(*found).y >= 0)
            window = *found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (window == 0)
        throw std::runtime_error(program.label + " showed no " + std::to_string(kFaceWidth * o.zoom) + " x "
                                 + std::to_string(kFaceHeight * o.zoom) + " window");
    watch.focus(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const std::array<XWatch::Rect, 3> places{scaled(lcd::Element::Im_Man1, o.zoom),
                                             scaled(lcd::Element::Im_Man2, o.zoom),
                                             scaled(lcd::Element::Im_Man3, o.zoom)};
    std::vector<double> latencies;
    for (int attempt = 0; static_cast<int>(latencies.size()) < o.presses && attempt < o.presses * 4; ++attempt) {
        const int at = placeShown(watch, window, places);
        if (at < 0) {
            // No man: no game runs. A press starts one.
            watch.key("Left", true);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            watch.key("Left", false);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            continue;
        }
        const int to = at == 0 ? 1 : at == 2 ? 1 : (random() % 2 == 0 ? 0 : 2);
        const char* key = to < at ? "Left" : "Right";
        watch.drain();
        const auto pressed = Clock::now();
        watch.key(key, true);
        const auto deadline = pressed + std::chrono::milliseconds(400);
        std::optional<double> latency;
        while (!latency) {
            const auto d = watch.nextDamage(process.pid(), deadline);
            if (!d)
                break;
            if (d->window == window && d->area.intersects(places[static_cast<std::size_t>(to)])
                && placeShown(watch, window, places) == to)
                latency = msBetween(pressed, d->at);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        watch.key(key, false);
        if (latency)
            latencies.push_back(*latency);
        else
            ++unanswered;  // the game was between states (a catch, a miss, its end): not counted
        // The next press at a random moment of the game's tick.
        std::this_thread::sleep_for(std::chrono::milliseconds(60 + random() % 240));
    }
    return latencies;
}

int runKeys(const Options& o)
{
    XWatch watch;
    std::minstd_rand random(11);
    const std::size_t n = o.programs.size();
    std::vector<std::vector<double>> all(n);
    std::vector<int> unanswered(n, 0);
    const std::string loadBefore = loadAverage();
    {
        CpuHogs hogs(o.hogs);
        for (int round = 0; round < o.runs; ++round) {
            for (std::size_t i = 0; i < n; ++i) {
                const auto got = measureKeys(watch, o.programs[i], o, random, unanswered[i]);
                all[i].insert(all[i].end(), got.begin(), got.end());
            }
        }
    }
    std::printf("key press (XTEST) to the first drawing on the screen where the man arrives: %d rounds in turn, "
                "zoom %d, %d CPU hogs, load %s -> %s\n",
                o.runs, o.zoom, o.hogs, loadBefore.c_str(), loadAverage().c_str());
    for (std::size_t i = 0; i < n; ++i) {
        const bench::SampleStats s(all[i]);
        std::printf("%-12s %s, p90 %.1f, p99 %.1f ms; %d presses without a move, not counted\n",
                    o.programs[i].label.c_str(), describe(all[i], "ms").c_str(), s.percentile(90), s.percentile(99),
                    unanswered[i]);
    }
    for (std::size_t i = 1; i < n; ++i)
        std::printf("%s / %s: median %.2fx\n", o.programs[0].label.c_str(), o.programs[i].label.c_str(),
                    medianOf(all[0]) / std::max(1e-9, medianOf(all[i])));
    return all[0].empty() ? 1 : 0;
}

Program parseProgram(const std::string& arg)
{
    const auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::runtime_error("expected LABEL=COMMAND, got '" + arg + "'");
    Program p{arg.substr(0, eq), {}};
    std::istringstream words(arg.substr(eq + 1));
    for (std::string w; words >> w;)
        p.command.push_back(w);
    if (p.command.empty())
        throw std::runtime_error("no command after '" + p.label + "='");
    return p;
}

Options parse(int argc, char** argv)
{
    Options o;
    if (argc < 2)
        throw std::runtime_error("usage: x_meter startup|keys [options] LABEL=COMMAND...");
    o.mode = argv[1];
    if (o.mode == "keys")
        o.runs = 2;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&] {
            if (i + 1 >= argc)
                throw std::runtime_error(a + " needs a value");
            return std::string(argv[++i]);
        };
        if (a == "--runs" || a == "--rounds")
            o.runs = std::stoi(value());
        else if (a == "--presses")
            o.presses = std::stoi(value());
        else if (a == "--zoom")
            o.zoom = std::stoi(value());
        else if (a == "--hogs")
            o.hogs = std::stoi(value());
        else if (a == "--settle-ms")
            o.settleMs = std::stoi(value());
        else if (a == "--dir")
            o.folder = value();
        else if (a == "--snapshots")
            o.snapshots = value();
        else
            o.programs.push_back(parseProgram(a));
    }
    if (o.programs.empty())
        throw std::runtime_error("no program to measure");
    if (o.runs < 1 || o.zoom < 1 || o.hogs < 0)
        throw std::runtime_error("--runs and --zoom must be 1 or more, --hogs 0 or more");
    return o;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "cpu") {
        const long pid = std::atol(argv[2]);
        const double ms = pid > 0 ? bench::ProcessFigures::cpuMs(static_cast<pid_t>(pid)) : -1;
        if (ms < 0) {
            std::fprintf(stderr, "x_meter: cannot read the processor clock of process %s\n", argv[2]);
            return 2;
        }
        std::printf("%.3f\n", ms);
        return 0;
    }
    try {
        const Options o = parse(argc, argv);
        MeteredProcess::watchAheadOfOthers();
        if (o.mode == "startup")
            return runStartup(o);
        if (o.mode == "keys")
            return runKeys(o);
        throw std::runtime_error("unknown mode '" + o.mode + "': startup, keys or cpu");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "x_meter: %s\n", e.what());
        return 2;
    }
}
